// A person builds a report in the editor and exports it: tool-bar buttons, a page from a template,
// typing into a text cell, the export dialog, then the documents read back by poppler and odfpy.
// Runs offscreen in the test command and on a real X display in the Xvfb session
// (report_editor_x11.sh); KELDRA_LOOK_SHOTS=<folder> saves screenshots of the editor.
#include "LanguageLook.h"
#include "support/ReportSamples.h"
#include "support/EnglishCatalogue.h"
#include "support/TestWorld.h"

#include "dovran/app/TServer.h"
#include "dovran/report/CoverTableDialog.h"
#include "dovran/report/ExportDocumentDialog.h"
#include "dovran/report/batch/BatchReportTexts.h"
#include "dovran/shell/dialogs/ProgressWidget.h"
#include "platform/zorvik/CIconTextProgressBar.h"
#include "support/ScreenContrast.h"
#include "dovran/report/ExportReportWidget.h"
#include "dovran/report/ReportEditView.h"
#include "dovran/report/ReportEditorToolBar.h"
#include "dovran/report/ReportGenerator.h"
#include "dovran/report/ReportTemplateV2.h"
#include "dovran/svc/model/graphicsItem/ContentPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/EditTextItem.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"
#include "dovran/svc/model/graphicsItem/TextUnitItemV2.h"
#include "platform/zorvik/CLineEdit.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/Controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHash>
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTranslator>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// On the X display (report_editor_x11.sh) the window manager maps and activates the editor; beside
// the rest of the test command it can take longer than QTest's five seconds.
constexpr int kWindowManagerMs = 60000;

// Renders the widget with its children into a picture and stores it as PNG. With KELDRA_LOOK_SHOTS
// unset or empty it returns before touching the disk, so a plain test run leaves no files.
void saveShot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("KELDRA_LOOK_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget->grab().save(folder + "/" + name + ".png");
}

// Fills the export dialog when it opens (format, name, folder) and confirms it, then confirms the
// success message that ends the export.
class ExportScript
{
public:
    // Polls for the active modal window every 20 ms instead of reacting to a signal, because a
    // modal dialog runs its own event loop inside the click that opened it; the timer still fires
    // there. Create the script before that click.
    ExportScript(const QString &folder, const QString &name, int format)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [=] {
            QWidget *modal = QApplication::activeModalWidget();
            // One dialog stays the active modal window over several ticks. Remembering it keeps it
            // from being filled, or its title recorded, a second time.
            if (!modal || modal == m_handled)
                return;
            if (auto *dialog = qobject_cast<ExportDocumentDialog *>(modal)) {
                m_handled = dialog;
                // The entry is looked up by the format stored in its user data, so neither the
                // order of the entries nor their translated texts matter here.
                dialog->pFormatComboBox->setCurrentIndex(dialog->pFormatComboBox->findData(format, Qt::UserRole));
                dialog->pDocNameLineEdit->setText(name);
                dialog->pFilePathLineEdit->setText(QDir::toNativeSeparators(folder));
                // Accepting is put off until this handler has returned to the event loop. With the
                // dialog as context, the call is dropped if the dialog is destroyed first.
                QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
            } else if (auto *message = qobject_cast<Zorvik::CModalTipDialog *>(modal)) {
                m_handled = message;
                messages << message->windowTitle();
                QTimer::singleShot(0, message, [message] { message->accept(); });
            }
        });
        m_timer.start();
    }
    // Titles of the message dialogs confirmed so far, in the order they appeared; the test
    // compares the whole list, so an additional message fails it too.
    QStringList messages;

private:
    // A QPointer becomes null when its dialog is destroyed, so a later dialog that happens to get
    // the same address is not mistaken for the handled one.
    QPointer<QWidget> m_handled;
    // Declared last and so destroyed first: no tick can reach the other members once they are
    // gone.
    QTimer m_timer;
};

// A template "Inspection": a title line and an empty text cell under it.
void saveInspectionTemplate(const QString &folder)
{
    // The file's base name becomes the template's name in the chooser. ASSERT_TRUE needs a
    // function returning void and leaves only this helper, not the test that called it.
    ContentPageItemObj page;
    auto *title = new TextUnitItem(40, 1, 4);
    title->setText("Compressor hall");
    page.lineAt(0)->appendCell(title);
    page.lineAt(1)->appendCell(new TextUnitItem(40, 1, 4));
    ASSERT_TRUE(ReportTemplateV2().save(&page, (folder + "/Inspection.art").toStdString()));
}

// Gives these tests a suite name of their own; the parameter is the language code, which also ends
// the names of the screenshots.
class ReportEditorLook : public reporttest::LanguageLook
{
};

} // namespace

// Runs each TEST_P of the suite once per language, including those defined further down, since
// googletest combines tests and values only when it starts.
INSTANTIATE_TEST_SUITE_P(Languages, ReportEditorLook, ::testing::Values("en", "zh"));

TEST_P(ReportEditorLook, EveryTextIsTranslatedAndFits)
{
    // Declared before the editor and so destroyed after it: the template folder exists for as long
    // as the editor does.
    QTemporaryDir templates;
    saveInspectionTemplate(templates.path());
    ExportReportWidget editor;
    editor.init(templates.path() + "/");
    editor.resize(1280, 800);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor, kWindowManagerMs));
    editor.onAddCoverPage();
    editor.addContentPageFromTemplate(QStringLiteral("Inspection"));
    editor.onAddSummaryPage();
    editor.onAddAppendixPage();
    QApplication::processEvents();
    // The navigator's captions are whole under their pictures.
    for (EntryItem *entry : editor.navigator()->entryItems())
        EXPECT_EQ(entry->shownCaption(), entry->title());
    // Matches a text made of letters alone in which a small letter is followed by a capital, the
    // shape of a message id. "NewPage" would match; "New page" does not because of the space, nor
    // "PDF", which has no small letter.
    const QRegularExpression id(QStringLiteral("^[A-Za-z]+[a-z][A-Z][A-Za-z]*$"));
    // At the default width and at the main window's smallest (998 pixels): the tool bar's buttons
    // keep their whole texts and nothing in the strip overlaps.
    for (int width : {1280, 998}) {
        SCOPED_TRACE(width);
        editor.resize(width, 800);
        QApplication::processEvents();
        for (QAbstractButton *button : editor.findChildren<QAbstractButton *>()) {
            // Hidden buttons may never have been laid out and icon-only ones have no text to clip,
            // so neither is measured.
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            EXPECT_FALSE(id.match(button->text()).hasMatch()) << "untranslated: " << button->text().toStdString();
            // The size hint is the width the style asks for to show the whole text with its
            // margins; a narrower button means the layout squeezed it.
            EXPECT_GE(button->width(), button->sizeHint().width()) << "clipped: " << button->text().toStdString();
        }
        // Only direct children are compared: their geometries share the strip's coordinates, while
        // a nested widget would naturally lie over its own parent.
        const QList<QWidget *> strip = editor.findChild<QWidget *>("m_pToolBarWidget")->findChildren<QWidget *>(
            QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *a : strip)
            for (QWidget *b : strip)
                if (a != b && a->isVisible() && b->isVisible()) {
                    // Neighbours may touch: a widget at x 0 with width 10 covers pixels 0 to 9 and
                    // does not intersect one starting at 10. Each pair is visited in both orders,
                    // so one overlap is reported twice.
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << a->objectName().toStdString() << " overlaps " << b->objectName().toStdString();
                }
    }
    // The loop above ended at 998 pixels, so the labels are measured at the narrow width.
    for (QLabel *label : editor.findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
            << "clipped: " << label->text().toStdString();
    }
    saveShot(&editor, QStringLiteral("report_editor_look_") + GetParam());
    // The flag is not part of this editor and outlives it. It is cleared here so that quitting
    // finds no unsaved changes from the pages added above.
    reportModified = false;
    editor.onQuitReportExportWidget();
    editor.onShowEmptyPageGuidePage();
    saveShot(&editor, QStringLiteral("report_editor_guide_") + GetParam());
}

// The export's overlay early in an export (its text over the dark track) and its cancel button read
// clearly; the cover dialog before a batch report shows every label translated, beside its field.
TEST_P(ReportEditorLook, TheExportOverlayAndTheCoverDialogReadClearly)
{
    QTemporaryDir templates;
    ExportReportWidget editor;
    editor.init(templates.path() + "/");
    editor.resize(1280, 800);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor, kWindowManagerMs));
    ProgressWidget *overlay = editor.progressWidget();
    overlay->begin(QCoreApplication::translate("ExportReportWidget", "GenerateTheDocumentBtpqqgKTQw"), 10);
    overlay->setCancelVisible(true);
    // No export runs here, so the count is set by hand: 1 against the 10 given to begin leaves the
    // bar nearly empty, with its text over the unfilled part.
    overlay->m_nCurrentCount = 1;
    overlay->updateProgress();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay, kWindowManagerMs));
    QTest::qWait(50);
    // The whole overlay is grabbed, not each part alone, so the parts are judged against what is
    // really painted behind them. Their rectangles must therefore be mapped into the overlay's
    // coordinates below.
    const QImage shot = overlay->grab().toImage();
    const QRegularExpression id(QStringLiteral("^[A-Za-z]+[a-z][A-Z][A-Za-z]*$"));
    for (QWidget *part : {static_cast<QWidget *>(overlay->pProgressBar), static_cast<QWidget *>(overlay->cancelButton())}) {
        SCOPED_TRACE(part->objectName().toStdString());
        EXPECT_GE(keldratest::textContrast(shot, QRect(part->mapTo(overlay, QPoint()), part->size())), 4.5);
    }
    EXPECT_FALSE(id.match(overlay->cancelButton()->text()).hasMatch()) << overlay->cancelButton()->text().toStdString();
    saveShot(overlay, QStringLiteral("export_overlay_") + GetParam());
    overlay->setCancelVisible(false);
    overlay->resetAndHide();

    TextPairs rows;
    // Rows that already have a value are left out; the dialog asks only for the empty ones, six of
    // them as checked below.
    for (const TextPair &row : BatchReportTexts::coverRows(QDateTime::currentDateTime()))
        if (row.second.isEmpty())
            rows.push_back(row);
    // The editor is the parent, yet the dialog lives on the stack: declared later, it is destroyed
    // first and leaves the editor's children before the editor deletes them. It is shown without
    // exec, which would block the test.
    CoverTableDialog cover(&editor, rows);
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover, kWindowManagerMs));
    QApplication::processEvents();
    ASSERT_EQ(cover.valueFields().size(), 6);
    for (QAbstractButton *button : cover.findChildren<QAbstractButton *>())
        if (button->isVisible() && !button->text().isEmpty()) {
            EXPECT_FALSE(id.match(button->text()).hasMatch()) << "untranslated: " << button->text().toStdString();
        }
    for (QLabel *label : cover.findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        EXPECT_FALSE(id.match(label->text()).hasMatch()) << "untranslated: " << label->text().toStdString();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
            << "clipped: " << label->text().toStdString();
    }
    // Fields may sit in nested containers, so each position is mapped to the dialog before
    // checking that the whole field lies inside it.
    for (Zorvik::CLineEdit *field : cover.valueFields())
        EXPECT_TRUE(cover.rect().contains(QRect(field->mapTo(&cover, QPoint()), field->size())));
    saveShot(&cover, QStringLiteral("cover_dialog_") + GetParam());
}

TEST(ReportEditorSession, TextParagraphsGoOnTheCurrentPageOneLineEach)
{
    // Installed before the editor is built, so that texts set during construction are already
    // English.
    keldratest::EnglishCatalogue english;
    QTemporaryDir templates;
    ExportReportWidget editor;
    editor.init(templates.path() + "/");
    auto *toolBar = editor.findChild<ReportEditorToolBar *>();
    ASSERT_NE(toolBar, nullptr);
    QPushButton *text = toolBar->button("pTextCellBtn");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Text");
    // click() needs no visible window, which is why this test does not show the editor.
    text->click();
    EXPECT_TRUE(editor.navigator()->entryItems().isEmpty()) << "nothing without a page";

    toolBar->button("pNewPageBtn")->click();
    ReportPageItemObj *page = editor.currentEntry()->pageItem();
    ASSERT_EQ(page->lines().size(), 1);
    // Adding the page may have set the flag; clearing it makes the final check speak for the text
    // clicks alone.
    reportModified = false;
    text->click();
    text->click();
    ASSERT_EQ(page->lines().size(), 2) << "the empty line first, then a new one";
    const QList<ReportCellItem *> cells = page->cellsOfType(TextUnitItemV2Type);
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(page->lineIndexOf(cells.at(0)), 0);
    EXPECT_EQ(page->lineIndexOf(cells.at(1)), 1);
    EXPECT_TRUE(cells.at(1)->isSelected());
    EXPECT_FALSE(cells.at(0)->isSelected());
    EXPECT_TRUE(reportModified);
}

// The page templates that ship with the workstation are chosen by what they make, not by their
// file names.
TEST_P(ReportEditorLook, TheTemplateChooserNamesTheShippedTemplates)
{
    QTemporaryDir templates;
    saveInspectionTemplate(templates.path());
    for (const char *name : {"cover", "ld", "ldsum", "pd"}) {
        ContentPageItemObj page;
        page.lineAt(0)->appendCell(new TextUnitItem(40, 1, 4));
        ASSERT_TRUE(ReportTemplateV2().save(&page, (templates.path() + "/" + name + ".art").toStdString()));
    }
    ExportReportWidget editor;
    editor.init(templates.path() + "/");
    QComboBox *chooser = editor.findChild<ReportEditorToolBar *>()->templateChooser();
    const bool chinese = QString(GetParam()) == "zh";
    const QHash<QString, QString> shown{
        {"cover", chinese ? "封面页" : "Cover page"},
        {"ld", chinese ? "泄漏页" : "Leak page"},
        {"ldsum", chinese ? "泄漏汇总页" : "Leak summary page"},
        {"pd", chinese ? "局部放电页" : "Partial discharge page"},
        {"Inspection", "Inspection"},
    };
    // Equal counts catch a missing or extra row. The order of the rows is left open, as each one
    // is looked up by its stored name.
    ASSERT_EQ(chooser->count(), shown.size());
    for (int row = 0; row < chooser->count(); ++row) {
        // The row's data holds the file's base name, the same in both languages; only the row's
        // text is translated. "Inspection" has no translation and shows its own name.
        const QString name = chooser->itemData(row).toString();
        ASSERT_TRUE(shown.contains(name)) << name.toStdString();
        EXPECT_EQ(chooser->itemText(row), shown.value(name)) << name.toStdString();
    }
    chooser->setCurrentIndex(chooser->findData(QStringLiteral("ldsum")));
    QTest::mouseClick(editor.findChild<ReportEditorToolBar *>()->button("pTemplatePageBtn"), Qt::LeftButton);
    ASSERT_EQ(editor.navigator()->entryItems().size(), 1);
    EXPECT_EQ(editor.navigator()->entryItems().first()->title(), shown.value("ldsum")) << "its page entry too";
    reportModified = false;
}

TEST(ReportEditorSession, BuildAReportByHandAndExportItAsPdfAndOdt)
{
    keldratest::EnglishCatalogue english;
    QTemporaryDir templates, output;
    saveInspectionTemplate(templates.path());
    ExportReportWidget editor;
    editor.init(templates.path() + "/");
    auto *toolBar = editor.findChild<ReportEditorToolBar *>();
    ASSERT_NE(toolBar, nullptr);
    editor.resize(1280, 800);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor, kWindowManagerMs));
    editor.activateWindow();
    // Key presses reach a text item in the scene only while it has focus, and that takes an active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor, kWindowManagerMs)) << "typing needs the active window";
    saveShot(&editor, "report_editor_empty");

    QTest::mouseClick(toolBar->button("pCoverPageBtn"), Qt::LeftButton);
    ASSERT_EQ(toolBar->templateChooser()->currentText(), "Inspection");
    QTest::mouseClick(toolBar->button("pTemplatePageBtn"), Qt::LeftButton);
    ASSERT_EQ(editor.navigator()->entryItems().size(), 2);
    auto *entry = editor.navigator()->entryItems().last();
    EXPECT_EQ(entry->title(), "Inspection");
    EXPECT_TRUE(entry->isSelected());
    EXPECT_EQ(editor.form().pWorkPreview->reportScene()->currentPage(), entry->pageItem());

    // A double click on the empty text cell of the second line starts editing; typing fills it and
    // a click beside the page ends the editing.
    const QList<ReportCellItem *> texts = entry->pageItem()->cellsOfType(TextUnitItemV2Type);
    ASSERT_EQ(texts.size(), 2) << "template text cells read back as the second text kind";
    // The cells come in line order, so index 1 is the empty cell below the title. The cast relies
    // on the second text kind deriving from TextUnitItem.
    auto *remark = static_cast<TextUnitItem *>(texts.at(1));
    ReportEditView *view = editor.form().pWorkPreview;
    // Scrolls first, because the click position computed below would otherwise fall outside the
    // viewport if the cell were out of sight.
    view->ensureVisible(remark);
    QApplication::processEvents();
    // Goes from the text item's coordinates to the scene's and then to the viewport's; the click
    // is sent to the viewport, which is where a graphics view receives its mouse events.
    const QPoint at = view->mapFromScene(remark->editor()->mapToScene(remark->editor()->boundingRect().center()));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(remark->editor()->isEditing());
    QTest::keyClicks(view->viewport(), "Valve 7 leaks");
    saveShot(&editor, "report_editor_typing");
    // Taking the focus away ends the editing; the cell's text is compared after that.
    remark->editor()->clearFocus();
    EXPECT_EQ(remark->text(), "Valve 7 leaks");
    saveShot(&editor, "report_editor_page");

    for (int format : {ExportDocumentDialog::PdfFormat, ExportDocumentDialog::OdtFormat}) {
        ExportScript script(output.path(), "Hall report", format);
        // The spy must exist before the click, since the export can already end while the click is
        // still being handled.
        QSignalSpy end(editor.generator(), &ReportGenerator::signalEndGenerateReport);
        QTest::mouseClick(toolBar->button("pExportBtn"), Qt::LeftButton);
        // wait() reacts only to a new signal. If the end has already come, the count is 1 and
        // waiting would merely run into the timeout.
        ASSERT_TRUE(end.count() == 1 || end.wait(60000));
        EXPECT_TRUE(end.first().at(0).toBool());
        // The success message may be confirmed after the end signal, so the list is polled. The
        // script is new in each round, so exactly one title is expected.
        QTRY_COMPARE_WITH_TIMEOUT(script.messages, QStringList{"Succeeded"}, 60000);
    }
    const QString pdf = output.filePath("Hall report.pdf");
    const QString pdfText = QString::fromUtf8(reporttest::run("pdftotext", {pdf, "-"}).out);
    EXPECT_TRUE(pdfText.contains("Compressor hall") && pdfText.contains("Valve 7 leaks")) << qPrintable(pdfText);
    // One cover page and one template page make 2. The line break in the pattern keeps 20 or more
    // pages from passing as 2.
    EXPECT_TRUE(QString::fromUtf8(reporttest::run("pdfinfo", {pdf}).out).contains(QRegularExpression("Pages:\\s+2\\n")));
    // Prints the text of each paragraph on its own line, including text nested in spans. The error
    // output is added to the failure message, which shows for instance a failed import of odfpy.
    const reporttest::Command odt = reporttest::run(
        "/usr/bin/python3",
        {"-c", "import sys\nfrom odf.opendocument import load\nfrom odf import text, teletype\n"
               "print('\\n'.join(teletype.extractText(p) for p in load(sys.argv[1]).getElementsByType(text.P)))",
         output.filePath("Hall report.odt")});
    const QString odtText = QString::fromUtf8(odt.out);
    EXPECT_TRUE(odtText.contains("Compressor hall") && odtText.contains("Valve 7 leaks"))
        << qPrintable(odtText) << odt.err.constData();
}
