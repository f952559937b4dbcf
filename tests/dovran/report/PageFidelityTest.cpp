// What the editor's page shows is what the documents hold: the place of a paragraph's text after
// the alignment commands, in the page the scene renders and in the PDF (where poppler finds each
// word) and the OpenDocument text (the paragraph's alignment as python3-odf reads it).
#include "support/ReportSamples.h"
#include "support/EnglishCatalogue.h"
#include "support/TestWorld.h"

#include "dovran/report/ExportReportWidget.h"
#include "dovran/report/ReportEditView.h"
#include "dovran/report/ReportGenerator.h"
#include "dovran/svc/model/graphicsItem/ContentPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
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
#include <QTimer>
#include <gtest/gtest.h>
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

class PageFidelity : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(english.loaded());
        editor.init(templates.path() + "/");
        editor.resize(1280, 900);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        m_entry = new ContentPageEntryItem(new ContentPageItemObj(true));
        editor.navigator()->appendEntryItem(m_entry);
        editor.navigator()->scene()->clearSelection();
        m_entry->setSelected(true);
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
    auto *upper = new TextUnitItem(64, 1, 4);
    upper->setText(QStringLiteral("Druckluftleitung"));
    auto *lower = new TextUnitItem(64, 1, 4);
    lower->setText(QStringLiteral("Kesselhaus"));
    page()->lineAt(0)->appendCell(upper);
    page()->appendLine()->appendCell(lower);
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
    };
    const Case cases[] = {{"pAlignCenterBtn", false, 0.5, 0.5, "center", "center"},
                          {"pAlignRightBtn", true, 0.5, 1.0, "center", "end"},
                          {"pAlignLeftBtn", false, 0.0, 0.0, "start", "start"}};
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
    }
}

// A page made by hand: a centred title, a picture made taller by its handle with a text beside it, a table
// grown by a row, and a paragraph that reaches down as far as the page holds. The editor keeps every
// cell clear of the others; the PDF is one page with each text where the page shows it (as shares
// of the sheet's height), and a coarse picture of its page has ink where the editor's page has; the
// OpenDocument text, as LibreOffice lays it out, is one page as well.
TEST_F(PageFidelity, APageMadeByHandIsExportedAsItLooks)
{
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

    const QString pdf = output.filePath("by hand.pdf");
    ASSERT_TRUE(exportTo(pdf));
    EXPECT_EQ(pageCount(pdf), 1) << "the paragraph at the page's bottom spills onto a page of its own";
    const QMultiMap<QString, Word> printed = wordsOf(pdf);
    const QList<QPair<QString, const ReportCellItem *>> texts = {
        {QStringLiteral("Inspektionsbericht"), title}, {QStringLiteral("Befund"), beside},
        {QStringLiteral("Ventil1"), table},            {QStringLiteral("Wort1"), paragraph},
        {words.last(), paragraph}};
    for (const auto &[word, cell] : texts) {
        SCOPED_TRACE(word.toStdString());
        ASSERT_TRUE(printed.contains(word));
        const QRectF box = printed.value(word).box;
        EXPECT_EQ(printed.value(word).page, 0);
        const QRectF place = shownRect(cell);
        // Each text stands by the rows its cell covers on the page. The document's lines stand
        // closer together than the page's (no spacing between them, slightly lower text lines), so
        // by the foot of the page a text sits up to 1.8 cm higher.
        EXPECT_GE(box.top(), place.top() / kPageHeightScene - 0.06);
        EXPECT_LE(box.bottom(), place.bottom() / kPageHeightScene + 0.02);
        EXPECT_GE(box.left(), place.left() / kPageWidthScene - 0.02);
        EXPECT_LE(box.right(), place.right() / kPageWidthScene + 0.02);
    }

    const QPair<int, int> titleInk = inkColumns(shown, shownRect(title).toRect());
    EXPECT_NEAR(printed.value(QStringLiteral("Inspektionsbericht")).box.center().x(),
                (titleInk.first + titleInk.second) / 2.0 / kPageWidthScene, 0.015)
        << "the centred title stands where the page shows it";

    // The sheet as poppler draws it beside the editor's page, both at 40 dpi, compared block by block.
    const QString prefix = output.filePath("sheet");
    ASSERT_EQ(run("pdftoppm", {"-r", "40", "-png", "-f", "1", "-l", "1", pdf, prefix}).exitCode, 0);
    const QImage sheet(prefix + "-1.png");
    ASSERT_FALSE(sheet.isNull());
    const QImage page = shown.scaled(sheet.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int block = 12;
    int same = 0, all = 0;
    const auto inked = [block](const QImage &image, int bx, int by) {
        for (int y = by; y < qMin(by + block, image.height()); ++y)
            for (int x = bx; x < qMin(bx + block, image.width()); ++x)
                if (qGray(image.pixel(x, y)) < 160)
                    return true;
        return false;
    };
    for (int by = 0; by < sheet.height(); by += block)
        for (int bx = 0; bx < sheet.width(); bx += block) {
            ++all;
            same += inked(sheet, bx, by) == inked(page, bx, by);
        }
    EXPECT_GE(double(same) / all, 0.7) << same << " of " << all << " blocks alike";
    if (const QString shots = qEnvironmentVariable("KELDRA_LOOK_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        page.save(shots + "/page_by_hand_editor.png");
        sheet.save(shots + "/page_by_hand_pdf.png");
    }

    const QString odt = output.filePath("by hand.odt");
    ASSERT_TRUE(exportTo(odt));
    QTemporaryDir profile;
    const reporttest::Command convert =
        run("soffice", {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--headless",
                        "--convert-to", "pdf", "--outdir", profile.filePath("lo"), odt},
            180000);
    ASSERT_EQ(convert.exitCode, 0) << convert.err.constData();
    EXPECT_EQ(pageCount(profile.filePath("lo/by hand.pdf")), 1) << "LibreOffice's layout of the OpenDocument text";
}
