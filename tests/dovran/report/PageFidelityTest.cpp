// What the editor's page shows is what the documents hold: the place of a paragraph's text after
// the alignment commands, in the page the scene renders and in the PDF (where poppler finds each
// word) and the OpenDocument text (the paragraph's alignment as python3-odf reads it).
#include "ReportSamples.h"
#include "support/EnglishCatalogue.h"
#include "support/TestWorld.h"

#include "dovran/report/ExportReportWidget.h"
#include "dovran/report/ReportEditView.h"
#include "dovran/report/ReportGenerator.h"
#include "dovran/svc/model/graphicsItem/ContentPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"
#include "platform/zorvik/CModalTipDialog.h"

#include <QApplication>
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
        m_entry = new ContentPageEntryItem(new ContentPageItemObj(false));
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
            "/usr/bin/python3", {QString::fromStdString(keldratest::sourceDir()) + "/tests/dovran/report/odt_look.py", odt});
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
    page()->lineAt(1)->appendCell(lower);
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
