// What the editor's page shows is what the documents hold: the place of a paragraph's text after
// the alignment commands, in the page the scene renders and in the PDF (where poppler finds each
// word) and the OpenDocument text (the paragraph's alignment as python3-odf reads it); and pages
// made by hand, read by poppler from the PDF and from the OpenDocument text as LibreOffice lays it
// out, sheet by sheet beside the editor's pages.
#include "support/ReportSamples.h"
#include "support/EnglishCatalogue.h"
#include "support/LanguageCatalogue.h"
#include "support/TestWorld.h"

#include "dovran/report/ExportReportWidget.h"
#include "dovran/report/ReportEditView.h"
#include "dovran/report/ReportGenerator.h"
#include "dovran/report/ReportTemplateV2.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/LossTexts.h"
#include "dovran/report/batch/BatchPageFiller.h"
#include "dovran/report/batch/BatchTemplateLayout.h"
#include "dovran/report/batch/BatchTemplates.h"
#include "dovran/report/batch/LDReportStatistics.h"
#include "dovran/report/batch/LeakReportUnits.h"
#include "dovran/report/ReportEditorToolBar.h"
#include "support/ModalScript.h"
#include "support/SamplePictures.h"
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include "dovran/svc/model/graphicsItem/ContentPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/CoverEntryItem.h"
#include "dovran/svc/model/graphicsItem/CoverPageItemObj.h"
#include "dovran/svc/model/graphicsItem/CustomCellItem.h"
#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
#include "dovran/svc/model/graphicsItem/CustomTableItemPrivate.h"
#include "dovran/svc/model/graphicsItem/CustomTextItem.h"
#include "dovran/svc/model/graphicsItem/PictureUnitItemV2.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"
#include "platform/zorvik/CModalTipDialog.h"

#include <QApplication>
#include <QDir>
#include <QUrl>
#include <QMultiMap>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <tuple>

using namespace Orlune;
using reporttest::run;

namespace {

constexpr double kPageWidthScene = 2100;
constexpr double kPageHeightScene = 2970;

// A word of the PDF: its page (from 0) and its box as fractions of the page's width and height.
struct Word
{
    int page = 0;
    QRectF box;
};

QMultiMap<QString, Word> wordsOf(const QString &pdf)
{
    const QString html = QString::fromUtf8(run("pdftotext", {"-bbox", pdf, "-"}).out);
    static const QRegularExpression pageTag(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    static const QRegularExpression wordTag(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QMultiMap<QString, Word> words;
    const QStringList pages = html.split(QStringLiteral("</page>"));
    for (int n = 0; n < pages.size(); ++n) {
        const QRegularExpressionMatch size = pageTag.match(pages[n]);
        if (!size.hasMatch())
            continue;
        const double width = size.captured(1).toDouble(), height = size.captured(2).toDouble();
        for (auto it = wordTag.globalMatch(pages[n]); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QRectF box(QPointF(m.captured(1).toDouble() / width, m.captured(2).toDouble() / height),
                             QPointF(m.captured(3).toDouble() / width, m.captured(4).toDouble() / height));
            words.insert(m.captured(5), {n, box});
        }
    }
    return words;
}

int pageCount(const QString &pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(run("pdfinfo", {pdf}).out));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The horizontal extent of the dark pixels in the area, in the image's pixels; empty when none.
QPair<int, int> inkColumns(const QImage &image, const QRect &area)
{
    int first = -1, last = -1;
    const QRect clipped = area.intersected(image.rect());
    for (int x = clipped.left(); x <= clipped.right(); ++x)
        for (int y = clipped.top(); y <= clipped.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The vertical extent of the dark pixels in the area, in the image's pixels; empty when none.
QPair<int, int> inkRows(const QImage &image, const QRect &area)
{
    const QImage turned = image.transformed(QTransform(0, 1, 1, 0, 0, 0));
    return inkColumns(turned, QRect(area.y(), area.x(), area.height(), area.width()));
}

// The share of 12-pixel blocks that have ink in both pictures or in neither: coarse enough that
// font smoothing and a shift by a pixel or two do not count.
double blocksAlike(const QImage &one, const QImage &other)
{
    const int block = 12;
    const auto inked = [block](const QImage &image, int bx, int by) {
        for (int y = by; y < qMin(by + block, image.height()); ++y)
            for (int x = bx; x < qMin(bx + block, image.width()); ++x)
                if (qGray(image.pixel(x, y)) < 160)
                    return true;
        return false;
    };
    int same = 0, all = 0;
    for (int by = 0; by < one.height(); by += block)
        for (int bx = 0; bx < one.width(); bx += block) {
            ++all;
            same += inked(one, bx, by) == inked(other, bx, by);
        }
    return all ? double(same) / all : 0.0;
}

// A drawn piece of a document as poppler finds it: a word, or a picture (no text), with its box in
// millimetres from the sheet's top left corner.
struct Piece
{
    int sheet = 0;
    QRectF box;
    QString text;
};

QList<Piece> piecesOf(const QString &pdf)
{
    QList<Piece> pieces;
    const QMultiMap<QString, Word> words = wordsOf(pdf);
    for (auto it = words.cbegin(); it != words.cend(); ++it) {
        const QRectF &share = it.value().box;
        pieces.append({it.value().page, QRectF(share.left() * 210, share.top() * 297, share.width() * 210, share.height() * 297),
                       it.key()});
    }
    // pdftohtml places the pictures (at zoom 1, in points); the one that lies at the same place on
    // every sheet is the OpenDocument text's watermark, behind everything.
    const QString xml = QString::fromUtf8(run("pdftohtml", {"-xml", "-stdout", "-zoom", "1", "-q", pdf}).out);
    static const QRegularExpression pageTag(QStringLiteral("<page number=\"(\\d+)\""));
    static const QRegularExpression imageTag(
        QStringLiteral("<image top=\"([-0-9.]+)\" left=\"([-0-9.]+)\" width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    QList<QPair<QString, Piece>> pictures;
    QMap<QString, int> sheetsAtPlace;
    int sheet = -1;
    for (const QString &line : xml.split('\n')) {
        if (const QRegularExpressionMatch page = pageTag.match(line); page.hasMatch())
            sheet = page.captured(1).toInt() - 1;
        const QRegularExpressionMatch image = imageTag.match(line);
        if (!image.hasMatch())
            continue;
        const double mm = 25.4 / 72;
        pictures.append({image.captured(0), {sheet, QRectF(image.captured(2).toDouble() * mm, image.captured(1).toDouble() * mm,
                                                           image.captured(3).toDouble() * mm, image.captured(4).toDouble() * mm)}});
        ++sheetsAtPlace[image.captured(0)];
    }
    const int sheets = pageCount(pdf);
    for (const auto &[place, picture] : pictures)
        if (sheets < 2 || sheetsAtPlace.value(place) < sheets)
            pieces.append(picture);
    return pieces;
}

// The box of the dark pixels in the area of the editor's page (scene pixels, tenths of a
// millimetre), in millimetres; empty when there are none.
QRectF inkBox(const QImage &page, const QRectF &area, int darkerThan = 128)
{
    const QRect clipped = area.toAlignedRect().intersected(page.rect());
    QRect ink;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (qGray(page.pixel(x, y)) < darkerThan)
                ink |= QRect(x, y, 1, 1);
    return ink.isEmpty() ? QRectF() : QRectF(ink.x() / 10.0, ink.y() / 10.0, ink.width() / 10.0, ink.height() / 10.0);
}

// The PDF that LibreOffice lays out of an OpenDocument text, written into folder with a profile of
// its own there; empty when the conversion failed.
QString libreOfficePdf(const QString &odt, const QTemporaryDir &folder)
{
    const reporttest::Command convert =
        run("soffice", {"-env:UserInstallation=" + QUrl::fromLocalFile(folder.path()).toString(), "--headless",
                        "--convert-to", "pdf", "--outdir", folder.filePath("lo"), odt},
            180000);
    EXPECT_EQ(convert.exitCode, 0) << convert.err.constData();
    return convert.exitCode == 0 ? folder.filePath("lo/" + QFileInfo(odt).completeBaseName() + ".pdf") : QString();
}

class PageFidelity : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(english.loaded());
        ASSERT_TRUE(saveShippedTemplate(QStringLiteral("ld")));
        editor.init(templates.path() + "/");
        editor.resize(1280, 900);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }
    // A blank page, shown.
    void addBlankPage()
    {
        m_entry = new ContentPageEntryItem(new ContentPageItemObj(true));
        editor.navigator()->appendEntryItem(m_entry);
        editor.navigator()->scene()->clearSelection();
        m_entry->setSelected(true);
        QApplication::processEvents();
    }
    // The template as the build writes it for the program's template folder.
    bool saveShippedTemplate(const QString &name)
    {
        std::unique_ptr<ContentPageItemObj> shipped = BatchTemplates::buildPage(name);
        ReportScene layout;
        layout.setCurrentPage(shipped.get());
        QApplication::processEvents();
        const bool saved = ReportTemplateV2().save(shipped.get(), (templates.path() + "/" + name + ".art").toStdString());
        layout.setCurrentPage(nullptr);
        return saved;
    }
    // Shows the navigator's entry at index in the editor.
    void showEntry(int index)
    {
        editor.navigator()->scene()->clearSelection();
        editor.navigator()->entryItems().at(index)->setSelected(true);
        QApplication::processEvents();
    }
    ContentPageItemObj *page() const { return static_cast<ContentPageItemObj *>(m_entry->pageItem()); }
    ReportScene *scene() const { return editor.form().pWorkPreview->reportScene(); }

    // The page as the scene renders it, at the page's own scene pixels.
    QImage renderPage()
    {
        scene()->destroyPromptItem();
        QApplication::processEvents();
        QImage image(int(kPageWidthScene), int(kPageHeightScene), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene()->render(&painter, QRectF(image.rect()), QRectF(0, 0, kPageWidthScene, kPageHeightScene));
        return image;
    }

    // Exports the editor's pages and answers the closing message; true when it succeeded.
    bool exportTo(const QString &path)
    {
        QSignalSpy end(editor.generator(), &ReportGenerator::signalEndGenerateReport);
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto *tip = qobject_cast<Zorvik::CModalTipDialog *>(QApplication::activeModalWidget()))
                tip->accept();
        });
        answer.start();
        editor.onExportDocument(path);
        if (!end.wait(120000))
            return false;
        QTest::qWait(100);
        return end.first().at(0).toBool();
    }

    // The editor's pages exported under stem into the output folder as PDF and as OpenDocument text:
    // the PDF, and the PDF that LibreOffice lays out of the text (its profile in profile); empty
    // paths when an export or the conversion failed.
    std::pair<QString, QString> exportBoth(const QString &stem, const QTemporaryDir &profile)
    {
        const QString pdf = output.filePath(stem + ".pdf");
        const QString odt = output.filePath(stem + ".odt");
        if (!exportTo(pdf) || !exportTo(odt))
            return {};
        return {pdf, libreOfficePdf(odt, profile)};
    }

    void click(const char *button)
    {
        auto *found = editor.findChild<QPushButton *>(QString::fromLatin1(button));
        ASSERT_NE(found, nullptr) << button;
        QTest::mouseClick(found, Qt::LeftButton);
    }

    // The paragraph's alignment in the OpenDocument text, by its text.
    QMap<QString, QString> odtAlignments(const QString &odt)
    {
        const reporttest::Command look = run(
            "/usr/bin/python3", {QString::fromStdString(keldratest::sourceDir()) + "/tests/dovran/report/writer/odt_look.py", odt});
        EXPECT_EQ(look.exitCode, 0) << look.err.constData();
        QMap<QString, QString> alignments;
        for (const QString &line : QString::fromUtf8(look.out).split('\n', Qt::SkipEmptyParts))
            alignments.insert(line.section('|', 1, 1), line.section('|', 2, 2));
        return alignments;
    }

    keldratest::EnglishCatalogue english;
    QTemporaryDir templates;
    QTemporaryDir output;
    ExportReportWidget editor;
    ContentPageEntryItem *m_entry = nullptr;
};

} // namespace

// A paragraph as wide as its line: each alignment button moves its text to the left edge, the
// middle or the right edge of the line on the page, and the documents put it at the same place
// of the sheet. With a paragraph selected, only that one moves.
TEST_F(PageFidelity, AlignmentMovesAFullWidthParagraphOnThePageAndInTheDocuments)
{
    addBlankPage();
    auto *upper = new TextUnitItem(64, 1, 4);
    upper->setText(QStringLiteral("Druckluftleitung"));
    auto *lower = new TextUnitItem(64, 1, 4);
    lower->setText(QStringLiteral("Kesselhaus"));
    // A line narrower than the page: the page moves the line itself.
    auto *narrow = new TextUnitItem(20, 1, 4);
    narrow->setText(QStringLiteral("Pumpe"));
    page()->lineAt(0)->appendCell(upper);
    page()->appendLine()->appendCell(lower);
    page()->appendLine()->appendCell(narrow);
    QApplication::processEvents();

    struct Case
    {
        const char *button;
        bool onlyLower;
        // Where each text stands in its line: 0 at its left edge, 0.5 in its middle, 1 at its right edge.
        double upperPlace;
        double lowerPlace;
        const char *upperOdt;
        const char *lowerOdt;
        // Where the narrow line stands on the sheet: the share of the page's width at its text's middle.
        double narrowMiddle;
    };
    const Case cases[] = {{"pAlignCenterBtn", false, 0.5, 0.5, "center", "center", 0.5},
                          {"pAlignRightBtn", true, 0.5, 1.0, "center", "end", 0.5},
                          {"pAlignLeftBtn", false, 0.0, 0.0, "start", "start", 0.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        scene()->clearSelection();
        if (c.onlyLower)
            lower->setSelected(true);
        click(c.button);
        scene()->clearSelection();
        const QImage shot = renderPage();
        const QString pdf = output.filePath(QStringLiteral("%1.pdf").arg(c.button));
        const QString odt = output.filePath(QStringLiteral("%1.odt").arg(c.button));
        ASSERT_TRUE(exportTo(pdf));
        ASSERT_TRUE(exportTo(odt));
        const QMultiMap<QString, Word> words = wordsOf(pdf);
        const QMap<QString, QString> odtAlign = odtAlignments(odt);
        for (const auto &[cell, word, place, odtPlace] :
             {std::make_tuple(upper, "Druckluftleitung", c.upperPlace, c.upperOdt),
              std::make_tuple(lower, "Kesselhaus", c.lowerPlace, c.lowerOdt)}) {
            SCOPED_TRACE(word);
            const QRect line = cell->mapRectToScene(cell->rect()).toRect();
            const QPair<int, int> ink = inkColumns(shot, line);
            ASSERT_GE(ink.first, 0) << "no text on the page";
            ASSERT_TRUE(words.contains(word));
            const QRectF printed = words.value(word).box;
            // The edge the alignment holds (left, middle or right of text and line), as a share of
            // the sheet's width; give or take the cell's text margin.
            const auto held = [place](double left, double right) { return left + place * (right - left); };
            const double shown = held(ink.first, ink.second) / kPageWidthScene;
            EXPECT_NEAR(shown, held(line.left(), line.right()) / kPageWidthScene, 0.02) << "on the page";
            EXPECT_NEAR(held(printed.left(), printed.right()), shown, 0.015) << "in the PDF, where the page shows it";
            EXPECT_EQ(odtAlign.value(word), QString::fromLatin1(odtPlace)) << "the OpenDocument paragraph";
        }
        // The narrow line's text stands where the page shows it, in the middle of the sheet or at
        // the left edge of its text area.
        const QPair<int, int> narrowInk = inkColumns(shot, narrow->mapRectToScene(narrow->rect()).toRect());
        const double narrowShown = (narrowInk.first + narrowInk.second) / 2.0 / kPageWidthScene;
        if (c.narrowMiddle > 0) {
            EXPECT_NEAR(narrowShown, c.narrowMiddle, 0.02) << "the narrow line on the page";
        }
        ASSERT_TRUE(words.contains(QStringLiteral("Pumpe")));
        EXPECT_NEAR(words.value(QStringLiteral("Pumpe")).box.center().x(), narrowShown, 0.015)
            << "the narrow line in the PDF, where the page shows it";
    }
}

// A report made by hand: a cover whose table is filled, and a page with a centred title, a picture
// made taller by its handle with a text beside it, a table grown by a row, and a paragraph that
// reaches down as far as the page holds. The editor keeps every cell clear of the others. The PDF,
// and the OpenDocument text as LibreOffice lays it out, are two sheets: each text stands where the
// page shows it (as shares of the sheet), and a coarse picture of each sheet has ink where the
// editor's page has.
TEST_F(PageFidelity, AReportMadeByHandIsExportedAsItLooks)
{
    addBlankPage();
    QImage ramp(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x)
            ramp.setPixel(x, y, qRgb(x * 255 / ramp.width(), y * 255 / ramp.height(), 128));
    const QString picturePath = output.filePath("ramp.png");
    ASSERT_TRUE(ramp.save(picturePath));

    auto *title = new TextUnitItem(64, 1, 4);
    title->setText(QStringLiteral("Inspektionsbericht"));
    page()->lineAt(0)->appendCell(title);
    auto *picture = new PictureUnitItemV2;
    page()->appendLine()->appendCell(picture);
    picture->setPicturePath(picturePath);
    picture->setRect(QRectF(picture->rect().topLeft(), QSizeF(26 * 30, 58 * 9)), true);
    auto *beside = new TextUnitItem(30, 1, 4);
    page()->lineAt(1)->appendCell(beside);
    beside->setText(QStringLiteral("Befund an der Zuleitung, Flansch undicht, Austausch empfohlen"));
    auto *table = new CustomTableItem(2, 1);
    page()->appendLine()->appendCell(table);
    table->setRowCount(3);
    table->setRowCount(table->rowCount() + 1);
    for (int row = 0; row < table->rowCount(); ++row) {
        table->setCellProperty(row, 0, QStringLiteral("Ventil%1").arg(row + 1), 0);
        table->setCellProperty(row, 1, QStringLiteral("Wert%1").arg(row + 1), 0);
    }
    auto *paragraph = new TextUnitItem(64, 1, 4);
    page()->appendLine()->appendCell(paragraph);
    // As many words as the page holds without growing beyond A4.
    QStringList words;
    const auto pageHeight = [this] { return page()->effectiveSizeHint(Qt::PreferredSize, QSizeF(kPageWidthScene, -1)).height(); };
    while (true) {
        words << QStringLiteral("Wort%1").arg(words.size() + 1);
        paragraph->setText(words.join(' '));
        QApplication::processEvents();
        if (pageHeight() > kPageHeightScene) {
            words.removeLast();
            paragraph->setText(words.join(' '));
            QApplication::processEvents();
            break;
        }
    }
    ASSERT_GE(words.size(), 8);
    ASSERT_LE(pageHeight(), kPageHeightScene);
    scene()->clearSelection();
    title->setSelected(true);
    click("pAlignCenterBtn");
    scene()->clearSelection();
    const QImage shown = renderPage();

    const auto shownRect = [](const ReportCellItem *cell) { return cell->parentItem()->mapRectToScene(cell->rect()); };
    const QList<ReportCellItem *> cells = page()->cellsOfType(-1);
    for (ReportCellItem *a : cells)
        for (ReportCellItem *b : cells)
            if (a != b) {
                EXPECT_FALSE(shownRect(a).intersects(shownRect(b))) << a->type() << " overlaps " << b->type();
            }

    // The cover, filled by hand, goes before the page.
    auto *coverPage = new CoverPageItemObj;
    ASSERT_TRUE(editor.navigator()->insertEntryItem(0, new CoverEntryItem(coverPage)));
    auto *coverTable = static_cast<CustomTableItem *>(coverPage->lineAt(2)->cellItems().first());
    const QStringList coverValues = {QStringLiteral("Kesselhaus"), QStringLiteral("Nordwerk"), QStringLiteral("Mayer")};
    coverTable->setRowCount(int(coverValues.size()));
    for (int row = 0; row < coverValues.size(); ++row) {
        coverTable->setCellProperty(row, 0, QStringLiteral("Feld%1").arg(row + 1), 0);
        coverTable->setCellProperty(row, 1, coverValues.at(row), 0);
    }
    showEntry(0);
    const QImage shownCover = renderPage();
    showEntry(1);

    // Each document, as poppler reads the PDF and as LibreOffice lays out the OpenDocument text.
    QTemporaryDir profile;
    const auto [pdf, odtPdf] = exportBoth(QStringLiteral("by hand"), profile);
    ASSERT_FALSE(pdf.isEmpty() || odtPdf.isEmpty());

    // The PDF is laid out by the workstation, line by line as tall as on the page: its texts and
    // pictures stand within 4 mm of the page's. LibreOffice lays the OpenDocument text out with
    // lines as tall as their contents: its texts stand within 9 mm of the page's.
    struct Document
    {
        QString name;
        QString sheets;
        double slackAbove; // share of the sheet's height
        double slackBelow;
        double blocks;     // share of blocks alike
        int inkSlack;      // pixels at 40 dpi; < 0: not compared
    };
    const Document documents[] = {{QStringLiteral("PDF"), pdf, 0.01, 0.015, 0.85, 6},
                                  {QStringLiteral("ODT"), odtPdf, 0.03, 0.03, 0.8, -1}};
    for (const auto &[document, sheets, slackAbove, slackBelow, blocksWanted, inkSlack] : documents) {
        SCOPED_TRACE(document.toStdString());
        EXPECT_EQ(pageCount(sheets), 2) << "a cover and the page; the paragraph at the page's foot stays on it";
        const QMultiMap<QString, Word> printed = wordsOf(sheets);
        const QList<QPair<QString, const ReportCellItem *>> texts = {
            {QStringLiteral("Inspektionsbericht"), title}, {QStringLiteral("Befund"), beside},
            {QStringLiteral("Ventil1"), table},            {QStringLiteral("Ventil4"), table},
            {QStringLiteral("Wort1"), paragraph},          {words.last(), paragraph}};
        for (const auto &[word, cell] : texts) {
            SCOPED_TRACE(word.toStdString());
            ASSERT_TRUE(printed.contains(word));
            const QRectF box = printed.value(word).box;
            EXPECT_EQ(printed.value(word).page, 1);
            // Each text stands within the rows its cell covers on the page, give or take the slacks.
            const QRectF place = shownRect(cell);
            EXPECT_GE(box.top(), place.top() / kPageHeightScene - slackAbove);
            EXPECT_LE(box.bottom(), place.bottom() / kPageHeightScene + slackBelow);
            EXPECT_GE(box.left(), place.left() / kPageWidthScene - 0.015);
            EXPECT_LE(box.right(), place.right() / kPageWidthScene + 0.015);
        }
        const QPair<int, int> titleInk = inkColumns(shown, shownRect(title).toRect());
        EXPECT_NEAR(printed.value(QStringLiteral("Inspektionsbericht")).box.center().x(),
                    (titleInk.first + titleInk.second) / 2.0 / kPageWidthScene, 0.015)
            << "the centred title stands where the page shows it";
        for (const QString &value : coverValues) {
            EXPECT_TRUE(printed.contains(value)) << value.toStdString();
            EXPECT_EQ(printed.value(value).page, 0) << value.toStdString();
        }

        // The sheets as poppler draws them beside the editor's pages, compared block by block.
        const QString prefix = output.filePath("sheet" + document);
        ASSERT_EQ(run("pdftoppm", {"-r", "40", "-png", "-f", "1", "-l", "2", sheets, prefix}).exitCode, 0);
        for (const auto &[index, onScreen] : {std::make_pair(1, &shownCover), std::make_pair(2, &shown)}) {
            SCOPED_TRACE(index);
            const QImage sheet(QStringLiteral("%1-%2.png").arg(prefix).arg(index));
            ASSERT_FALSE(sheet.isNull());
            const QImage page = onScreen->scaled(sheet.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            EXPECT_GE(blocksAlike(sheet, page), blocksWanted);
            // On the page's sheet, the ink of each text and picture starts and ends where the
            // editor's does: at 40 dpi, 6 pixels are 3.8 mm. (The table's grid is drawn lighter on
            // screen.)
            const double scale = double(sheet.width()) / kPageWidthScene;
            const QList<const ReportCellItem *> inked = {title, picture, beside, paragraph};
            for (const ReportCellItem *cell : index == 2 && inkSlack >= 0 ? inked : QList<const ReportCellItem *>()) {
                SCOPED_TRACE(cell->type());
                const QRectF place = shownRect(cell);
                const QRect area(QPointF(place.topLeft() * scale).toPoint(), QPointF(place.bottomRight() * scale).toPoint());
                const QPair<int, int> sheetRows = inkRows(sheet, area), pageRows = inkRows(page, area);
                const QPair<int, int> sheetColumns = inkColumns(sheet, area), pageColumns = inkColumns(page, area);
                EXPECT_NEAR(sheetRows.first, pageRows.first, inkSlack);
                EXPECT_NEAR(sheetRows.second, pageRows.second, inkSlack);
                EXPECT_NEAR(sheetColumns.first, pageColumns.first, inkSlack);
                EXPECT_NEAR(sheetColumns.second, pageColumns.second, inkSlack);
            }
            if (const QString shots = qEnvironmentVariable("KELDRA_LOOK_SHOTS"); !shots.isEmpty()) {
                QDir().mkpath(shots);
                page.save(QStringLiteral("%1/by_hand_%2_editor.png").arg(shots).arg(index));
                sheet.save(QStringLiteral("%1/by_hand_%2_%3.png").arg(shots).arg(index).arg(document));
            }
        }
    }
}

// A report made by hand as a person makes it: a cover with its table filled, then the shipped
// leak page, its picture cell taken by a double click on a gas-leak picture and made larger by
// its handle, the lower table grown by a row and a column, a Tab typed into a cell, a centred
// paragraph of 10 points added below the page's empty lines (so the page grows below its
// margin); and the same with the picture moved below the grown table. Both documents (the PDF,
// and the OpenDocument text as LibreOffice lays it out) are read by poppler as a person reads
// them beside the editor: as many sheets as pages, every text and picture within a few
// millimetres of where the editor shows it, and no two drawn pieces over each other.
TEST_F(PageFidelity, APageMadeByHandStandsOnItsSheetAsTheEditorShowsIt)
{
    keldratest::SamplePictureOptions leak;
    leak.detectMode = 1;
    const keldratest::Bytes sample = keldratest::samplePictureFile(leak);
    const QString samplePath = output.filePath("gas leak.jpg");
    {
        QFile file(samplePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(reinterpret_cast<const char *>(sample.data()), qint64(sample.size())), qint64(sample.size()));
    }

    // A text of a cell, in the editor and in the documents: all its words, taken together.
    struct Probe
    {
        int page;
        QRectF cell; // on the editor's page
        QString text;
    };
    for (const bool pictureBelowTable : {false, true}) {
        SCOPED_TRACE(pictureBelowTable ? "the picture below the grown table" : "the picture in its place");
        editor.navigator()->clear();
        QApplication::processEvents();

        click("pCoverPageBtn");
        auto *cover = static_cast<CoverPageItemObj *>(editor.currentEntry()->pageItem());
        auto *coverTitle = static_cast<TextUnitItem *>(cover->lineAt(1)->cellItems().first());
        coverTitle->setText(QStringLiteral("Leckortung Halle"));
        auto *coverTable = static_cast<CustomTableItem *>(cover->lineAt(2)->cellItems().first());
        const QStringList coverCells = {QStringLiteral("Company"), QStringLiteral("Nordwerk"), QStringLiteral("Inspector"),
                                        QStringLiteral("Mayer")};
        coverTable->setRowCount(2);
        for (int n = 0; n < coverCells.size(); ++n)
            coverTable->setCellProperty(n / 2, n % 2, coverCells.at(n), 0);

        QComboBox *chooser = editor.findChild<ReportEditorToolBar *>()->templateChooser();
        chooser->setCurrentIndex(chooser->findData(QStringLiteral("ld")));
        click("pTemplatePageBtn");
        auto *page = static_cast<ContentPageItemObj *>(editor.currentEntry()->pageItem());
        ASSERT_EQ(page->cellsOfType(PictureUnitItemV2Type).size(), 1);
        auto *picture = static_cast<PictureUnitItemV2 *>(page->cellsOfType(PictureUnitItemV2Type).first());
        QGraphicsView *view = editor.form().pWorkPreview;
        const auto doubleClick = [view](const QGraphicsItem *item, const QRectF &rect) {
            view->ensureVisible(item);
            QApplication::processEvents();
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(item->mapToScene(rect.center())));
        };
        {
            ModalScript answers({[samplePath](QWidget *modal) {
                auto *dialog = qobject_cast<QFileDialog *>(modal);
                ASSERT_NE(dialog, nullptr);
                dialog->selectFile(samplePath);
                QTimer::singleShot(0, dialog, &QDialog::accept);
            }});
            doubleClick(picture->parentItem(), picture->mapRectToParent(picture->rect()));
            QTRY_VERIFY(picture->hasPicture());
        }
        // Its corner handle dragged a fifth further out.
        picture->setRect(QRectF(picture->rect().topLeft(), picture->rect().size() * 1.2), true);
        auto *grown = static_cast<CustomTableItem *>(page->lineAt(3)->cellItems().first());
        grown->setRowCount(grown->rowCount() + 1);
        grown->setColumnCount(grown->columnCount() + 1);
        const int lastRow = grown->rowCount() - 1;
        for (int column = 0; column < grown->columnCount(); ++column)
            grown->setCellProperty(lastRow, column, QStringLiteral("Zeile%1").arg(column + 1), 0);
        if (pictureBelowTable) {
            ASSERT_TRUE(page->dropCells({picture}, 0, 4));
        }
        // A Tab between two words of a cell of the other table.
        auto *tabbed = static_cast<CustomTableItem *>(page->lineAt(2)->cellItems().first());
        CustomCellItem *tabCell = tabbed->grid()->cell(1, 1);
        view->ensureVisible(tabCell);
        QApplication::setActiveWindow(&editor);
        view->setFocus();
        tabCell->editor()->startEditing();
        QApplication::processEvents();
        // (Tab itself moves the focus on in a scene: the text comes with its Tab from a
        // spreadsheet, pasted.)
        QApplication::clipboard()->setText(QStringLiteral("DN50\tVentil"));
        QTest::keyClick(view->viewport(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(view->viewport(), Qt::Key_Return);
        ASSERT_EQ(tabbed->cellProperty(1, 1, 0).toString(), QStringLiteral("DN50\tVentil"));

        click("pTextCellBtn");
        auto *paragraph = static_cast<TextUnitItem *>(page->lines().last()->cellItems().first());
        paragraph->setText(QStringLiteral("Der Flansch der Zuleitung ist an der unteren Schraube undicht. Dichtung tauschen "
                                          "und die Schrauben gleichmässig anziehen."));
        auto *sizes = editor.findChild<QComboBox *>(QStringLiteral("pCellFontSizeComboBox"));
        ASSERT_NE(sizes, nullptr);
        sizes->setCurrentIndex(sizes->findText(QStringLiteral("10"), Qt::MatchStartsWith));
        emit sizes->activated(sizes->currentIndex());
        click("pAlignCenterBtn");
        scene()->clearSelection();
        QApplication::processEvents();
        ASSERT_GT(page->geometry().height(), kPageHeightScene - 200) << "the paragraph takes the page's foot";

        QList<QImage> shown;
        for (int index = 0; index < 2; ++index) {
            showEntry(index);
            shown.append(renderPage());
        }
        const QRectF pictureShown = picture->parentItem()->mapRectToScene(picture->rect());
        const auto cellOf = [](CustomTableItem *table, int row, int column) {
            const CustomCellItem *cell = table->grid()->cell(row, column);
            return cell->mapRectToScene(QRectF(0, 0, cell->width(), cell->height()));
        };
        const auto placeOf = [](const ReportCellItem *cell) { return cell->parentItem()->mapRectToScene(cell->rect()); };
        const QList<Probe> probes = {
            {0, placeOf(coverTitle), coverTitle->text()},
            {0, cellOf(coverTable, 0, 0), coverCells.at(0)},
            {0, cellOf(coverTable, 0, 1), coverCells.at(1)},
            {0, cellOf(coverTable, 1, 0), coverCells.at(2)},
            {1, cellOf(tabbed, 1, 1), QStringLiteral("DN50 Ventil")},
            {1, cellOf(grown, lastRow, 0), QStringLiteral("Zeile1")},
            {1, cellOf(grown, lastRow, 2), QStringLiteral("Zeile3")},
            {1, placeOf(paragraph), paragraph->text()},
        };

        QTemporaryDir profile;
        const auto [pdf, odtPdf] = exportBoth(QStringLiteral("hand%1").arg(pictureBelowTable), profile);
        ASSERT_FALSE(pdf.isEmpty() || odtPdf.isEmpty());

        // A few millimetres: LibreOffice sets a table's text at the top of its row, the editor in
        // its middle.
        constexpr double kSlackMm = 3.5;
        for (const auto &[document, sheets] : {std::make_pair("PDF", pdf),
                                               std::make_pair("ODT", odtPdf)}) {
            SCOPED_TRACE(document);
            EXPECT_EQ(pageCount(sheets), 2) << "a sheet for each of the editor's pages";
            const QList<Piece> pieces = piecesOf(sheets);
            for (const Probe &probe : probes) {
                SCOPED_TRACE(probe.text.toStdString());
                QRectF printed;
                int sheet = -1;
                for (const QString &word : probe.text.split(QRegularExpression(QStringLiteral("\\s+"))))
                    for (const Piece &piece : pieces)
                        if (piece.text == word) {
                            printed |= piece.box;
                            sheet = piece.sheet;
                        }
                ASSERT_FALSE(printed.isEmpty()) << "not in the document";
                EXPECT_EQ(sheet, probe.page);
                // Inside the cell's grid lines.
                const QRectF ink = inkBox(shown.at(probe.page), probe.cell.adjusted(6, 6, -6, -6));
                ASSERT_FALSE(ink.isEmpty()) << "not on the editor's page";
                EXPECT_NEAR(printed.left(), ink.left(), kSlackMm);
                EXPECT_NEAR(printed.right(), ink.right(), kSlackMm);
                // poppler's box holds the font's whole height, the ink only the letters': their
                // middles are compared.
                EXPECT_NEAR(printed.center().y(), ink.center().y(), kSlackMm);
            }
            // The gas-leak picture: the largest on the page's sheet (the logo is the other).
            QRectF printedPicture;
            for (const Piece &piece : pieces)
                if (piece.text.isEmpty() && piece.sheet == 1 && piece.box.width() * piece.box.height() > printedPicture.width() * printedPicture.height())
                    printedPicture = piece.box;
            const QRectF place(pictureShown.topLeft() / 10, pictureShown.size() / 10);
            EXPECT_NEAR(printedPicture.left(), place.left(), kSlackMm);
            EXPECT_NEAR(printedPicture.top(), place.top(), kSlackMm);
            EXPECT_NEAR(printedPicture.right(), place.right(), kSlackMm);
            EXPECT_NEAR(printedPicture.bottom(), place.bottom(), kSlackMm);
            // Nothing drawn over anything else (touching edges do not count).
            for (int a = 0; a < pieces.size(); ++a)
                for (int b = a + 1; b < pieces.size(); ++b) {
                    const Piece &one = pieces.at(a), &other = pieces.at(b);
                    if (one.sheet != other.sheet)
                        continue;
                    const QRectF overlap = one.box.adjusted(0.3, 0.3, -0.3, -0.3) & other.box.adjusted(0.3, 0.3, -0.3, -0.3);
                    EXPECT_TRUE(overlap.isEmpty()) << "\"" << one.text.toStdString() << "\" and \"" << other.text.toStdString()
                                                   << "\" on sheet " << one.sheet + 1;
                }
        }
    }
}

// The leak summary's level table with the longest figures a person meets: a level of two digits,
// thousands of leaks, the largest leak rates in each rate unit and a loss just under a hundred
// million a period at the widest currency code and period word. On the editor's page, in the PDF and in
// the OpenDocument text as LibreOffice lays it out, in English and in Chinese, each cell keeps its
// text on one line (poppler finds it whole on a line of the sheet), and each column starts where
// the page shows it.
TEST_F(PageFidelity, TheLevelTableKeepsTheLongestFiguresOnOneLineAsThePageShowsThem)
{
    InternationalSetting settings;
    const auto widest = [](const UnitItemList &items, const std::function<QString(int)> &text) {
        const QFontMetricsF metrics(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
        int chosen = items.first().id;
        for (const UnitItem &item : items)
            if (metrics.horizontalAdvance(text(item.id)) > metrics.horizontalAdvance(text(chosen)))
                chosen = item.id;
        return chosen;
    };
    for (const char *language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        keldratest::LanguageCatalogue catalogue{QString::fromLatin1(language)};
        ASSERT_TRUE(catalogue.loaded());
        settings.setValue(SettingKeys::kCurrencyUnit,
                          widest(InternationalSetting::currencyList(), &InternationalSetting::currencySymbol));
        settings.setValue(SettingKeys::kCalcPeriod,
                          widest(InternationalSetting::calcPeriodList(), &InternationalSetting::calcPeriodText));
        AudioReportInfo info;
        LDReportStatistics().finish(info);
        // Costs per minute that make 99,999,999.9 a period and less.
        const double minutes = perMinuteToCalcPeriod(1.0);
        info.levelRows = {{costPerPeriodText(99999999.9 / minutes), leakAmountText(999999900, 0), 9999, 10},
                          {costPerPeriodText(9999999.9 / minutes), leakAmountText(999999900, 1), 999, 9},
                          {costPerPeriodText(999999.9 / minutes), leakAmountText(999999900, 2), 99, 8}};

        editor.navigator()->clear();
        auto *summary = new ContentPageEntryItem(BatchTemplates::buildPage(QStringLiteral("ldsum")).release());
        editor.navigator()->appendEntryItem(summary);
        showEntry(0);
        BatchPageFiller::fillLDSumPage(info, 1, summary->pageItem());
        QApplication::processEvents();
        CustomTableItem *levels = nullptr;
        for (ReportCellItem *cell : summary->pageItem()->cellsOfType(CustomTableItemType))
            if (cell->lineIndex() == BatchTemplateLayout::LeakSummary::kLevelsLine)
                levels = static_cast<CustomTableItem *>(cell);
        ASSERT_NE(levels, nullptr);
        ASSERT_EQ(levels->rowCount(), 4);

        QStringList texts;
        for (int row = 0; row < levels->rowCount(); ++row)
            for (int column = 0; column < levels->columnCount(); ++column) {
                const CustomCellItem *cell = levels->grid()->cell(row, column);
                texts << cell->text();
                EXPECT_EQ(cell->editor()->document()->firstBlock().layout()->lineCount(), 1)
                    << "on the page: " << cell->text().toStdString();
            }

        QTemporaryDir profile;
        const auto [pdf, odtPdf] = exportBoth(QStringLiteral("levels_%1").arg(language), profile);
        ASSERT_FALSE(pdf.isEmpty() || odtPdf.isEmpty());
        if (const QString shots = qEnvironmentVariable("KELDRA_LOOK_SHOTS"); !shots.isEmpty()) {
            QDir().mkpath(shots);
            renderPage().save(QStringLiteral("%1/levels_%2_editor.png").arg(shots, language));
            for (const auto &[document, sheets] : {std::make_pair("PDF", pdf), std::make_pair("ODT", odtPdf)})
                run("pdftoppm", {"-r", "60", "-png", "-singlefile", sheets,
                                 QStringLiteral("%1/levels_%2_%3").arg(shots, language, document)});
        }
        for (const auto &[document, sheets] : {std::make_pair("PDF", pdf), std::make_pair("ODT", odtPdf)}) {
            SCOPED_TRACE(document);
            const QString layout = QString::fromUtf8(run("pdftotext", {"-layout", sheets, "-"}).out);
            for (const QString &text : texts)
                EXPECT_TRUE(layout.contains(text)) << "on one line: " << text.toStdString() << "\n" << layout.toStdString();
            // Each column's header starts where the page shows it (the word nearest to its place,
            // in millimetres), give or take the cells' text margins.
            const QList<Piece> pieces = piecesOf(sheets);
            for (int column = 0; column < levels->columnCount(); ++column) {
                const CustomCellItem *header = levels->grid()->cell(0, column);
                const QString first = header->text().section(QLatin1Char(' '), 0, 0);
                const QPointF shown = header->mapToScene(QPointF(0, 0)) / 10;
                const auto distance = [shown](const Piece &piece) { return QLineF(piece.box.topLeft(), shown).length(); };
                const Piece *printed = nullptr;
                for (const Piece &piece : pieces)
                    if (piece.text == first && piece.sheet == 0 && (!printed || distance(piece) < distance(*printed)))
                        printed = &piece;
                ASSERT_NE(printed, nullptr) << first.toStdString();
                EXPECT_NEAR(printed->box.left(), shown.x(), 2.5) << first.toStdString();
            }
        }
    }
}
