/*
 * Runs the export dialog with English and Chinese texts and measures what is on screen: label
 * widths, caret positions and pixels of a grabbed picture. The test names combine with the
 * language parameter, and that same parameter ends the names of the saved shots. The tests first
 * fill in the title, then show the dialog and wait until its window is exposed, because geometry
 * and pictures mean nothing before the layout has run. The folder test also goes through the user
 * record, which it sets before building the dialog and writes back after its loop.
 */
#include "LanguageLook.h"

#include "dovran/app/record/UserDataRecord.h"
#include "dovran/report/ExportDocumentDialog.h"
#include "platform/zorvik/Controls.h"
#include "support/EnglishCatalogue.h"
#include "support/TestWorld.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QPushButton>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// The dialog under the program's style sheet in both languages. Shots go to $KELDRA_LOOK_SHOTS when
// that is set.
class ExportDialogLook : public reporttest::LanguageLook
{
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Languages, ExportDialogLook, ::testing::Values("en", "zh"));

TEST_P(ExportDialogLook, EveryTextIsTranslatedAndFitsItsLabel)
{
    ExportDocumentDialog dialog(nullptr, nullptr);
    dialog.setTitleAndDefaultName(QCoreApplication::translate("Orlune::ExportDocumentDialog", "ExportDocumentDialog"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A text without a translation comes back from translate() as the id itself, so a label or
    // button that shows one of these ids has not been translated.
    const QStringList ids{"LOGO", "Report FormatName", "TheFileName", "LocationName", "AddPictureButton",
                          "Confirm", "UndoMerge", "CElLgftGZHfZCkKcPt", "AHbBcAzq", "SavingPath"};
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        EXPECT_FALSE(ids.contains(label->text())) << label->text().toStdString();
        if (label->isVisible() && !label->text().isEmpty()) {
            // Measured with the label's own font, since the style sheet may give labels different
            // fonts. Hidden labels are passed over because the layout gives them no meaningful
            // width.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                << "clipped: " << label->text().toStdString();
        }
    }
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        EXPECT_FALSE(ids.contains(button->text())) << button->text().toStdString();
    // Looks for a fragment instead of comparing whole texts, so an id embedded in a longer item
    // text is caught too.
    for (int i = 0; i < dialog.pFormatComboBox->count(); ++i)
        EXPECT_FALSE(dialog.pFormatComboBox->itemText(i).contains("CElLgft"));
    if (qEnvironmentVariableIsSet("KELDRA_LOOK_SHOTS")) {
        const QString folder = qEnvironmentVariable("KELDRA_LOOK_SHOTS");
        dialog.grab().save(folder + "/export_dialog_" + GetParam() + ".png");
        dialog.logoCombox->showPopup();
        QTest::qWait(30);
        // The drop-down list is a top-level window of its own and would be missing from a grab of
        // the dialog. The short wait before it lets the event loop paint the list.
        dialog.logoCombox->view()->window()->grab().save(folder + "/export_dialog_logos_" + GetParam() + ".png");
        dialog.logoCombox->hidePopup();
    }
}

// The proposed file name and the folder show whole in both languages: with the cursor at the end,
// the text has not scrolled, so its start is still in view. A folder no screen holds shows whole in
// its tool tip.
TEST_P(ExportDialogLook, TheFileNameAndTheFolderShowWhole)
{
    const QString kept = Orlune::UserDataRecord().exportReportPath();
    // The first folder has 46 characters and must fit its field. The second has 401, so for it
    // just the tool tip, the window width and the name field are checked.
    const QString folders[] = {"/srv/reports/Keldra/Compressor hall north/2026", "/" + QString(400, 'f')};
    for (const QString &folder : folders) {
        SCOPED_TRACE(folder.left(40).toStdString());
        Orlune::UserDataRecord().setValue(Orlune::UserDataRecord::kExportReportPath, folder);
        ExportDocumentDialog dialog(nullptr, nullptr);
        dialog.setTitleAndDefaultName(
            QCoreApplication::translate("Orlune::ExportDocumentDialog", "ExportDocumentDialog") + " of the north hall");
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.pFilePathLineEdit->toolTip(), QDir::toNativeSeparators(folder));
        EXPECT_LE(dialog.frameGeometry().width(), dialog.screen()->availableGeometry().width());
        const bool fitsTheScreen = folder.size() < 100;
        for (QLineEdit *field : {static_cast<QLineEdit *>(dialog.pDocNameLineEdit),
                                 static_cast<QLineEdit *>(dialog.pFilePathLineEdit)}) {
            if (field == dialog.pFilePathLineEdit && !fitsTheScreen)
                continue;
            field->setCursorPosition(0);
            // The caret's distance between the first and last position equals the text's width
            // only if nothing scrolled. A 500 pixel text in a 300 pixel field would leave the
            // caret near 300 at the end, well short of 500. Two pixels are allowed for rounding.
            const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            field->setCursorPosition(field->text().size());
            const int end = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            EXPECT_NEAR(end - start, field->fontMetrics().horizontalAdvance(field->text()), 2)
                << "scrolled, so cut: " << field->objectName().toStdString();
            EXPECT_LT(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().right(), field->width() - field->textMargins().right());
        }
        if (qEnvironmentVariableIsSet("KELDRA_LOOK_SHOTS") && fitsTheScreen)
            dialog.grab().save(qEnvironmentVariable("KELDRA_LOOK_SHOTS") + "/export_dialog_long_" + GetParam() + ".png");
    }
    Orlune::UserDataRecord().setValue(Orlune::UserDataRecord::kExportReportPath, kept);
}

// The Add button stands beside the logo choice it adds to: its frame starts and ends on the same
// rows as the combo's, both 32 pixels high.
TEST_P(ExportDialogLook, AddButtonLinesUpWithTheLogoChoice)
{
    ExportDocumentDialog dialog(nullptr, nullptr);
    dialog.setTitleAndDefaultName(QStringLiteral("Report"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage shot = dialog.grab().toImage();
    // The rows a widget's frame covers in its middle column: where the colour leaves the dialog's
    // background, above and below the widget's middle.
    const auto frameRows = [&](QWidget *widget) {
        const QRect area(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
        const int x = area.center().x();
        // The background is sampled six pixels above the widget, so that gap must show plain
        // dialog colour. With a widget on rows 100 to 131 the sample is row 94, the scan starts at
        // row 115 and ends at 100 and 131.
        const QRgb background = shot.pixel(x, area.top() - 6);
        int top = area.center().y();
        while (top > area.top() - 6 && shot.pixel(x, top - 1) != background)
            --top;
        int bottom = area.center().y();
        while (bottom < area.bottom() + 6 && shot.pixel(x, bottom + 1) != background)
            ++bottom;
        return std::make_pair(top, bottom);
    };
    const auto combo = frameRows(dialog.logoCombox);
    const auto add = frameRows(dialog.addLogoBtn);
    EXPECT_EQ(add.first, combo.first) << "top";
    EXPECT_EQ(add.second, combo.second) << "bottom";
    // Both rows belong to the frame, hence the one added: rows 100 to 131 give 32.
    EXPECT_GE(combo.second - combo.first + 1, 32) << "the fields are 32 pixels high";
}
