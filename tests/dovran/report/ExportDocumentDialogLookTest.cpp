#include "LanguageLook.h"

#include "dovran/report/ExportDocumentDialog.h"
#include "platform/zorvik/Controls.h"
#include "support/EnglishCatalogue.h"
#include "support/TestWorld.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLabel>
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
    const QStringList ids{"LOGO", "Report FormatName", "TheFileName", "LocationName", "AddPictureButton",
                          "Confirm", "UndoMerge", "CElLgftGZHfZCkKcPt", "AHbBcAzq", "SavingPath"};
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        EXPECT_FALSE(ids.contains(label->text())) << label->text().toStdString();
        if (label->isVisible() && !label->text().isEmpty()) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                << "clipped: " << label->text().toStdString();
        }
    }
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        EXPECT_FALSE(ids.contains(button->text())) << button->text().toStdString();
    for (int i = 0; i < dialog.pFormatComboBox->count(); ++i)
        EXPECT_FALSE(dialog.pFormatComboBox->itemText(i).contains("CElLgft"));
    if (qEnvironmentVariableIsSet("KELDRA_LOOK_SHOTS")) {
        const QString folder = qEnvironmentVariable("KELDRA_LOOK_SHOTS");
        dialog.grab().save(folder + "/export_dialog_" + GetParam() + ".png");
        dialog.logoCombox->showPopup();
        QTest::qWait(30);
        dialog.logoCombox->view()->window()->grab().save(folder + "/export_dialog_logos_" + GetParam() + ".png");
        dialog.logoCombox->hidePopup();
    }
}
