// The main window's dialogs in English and in Chinese, under the program's style sheet and font:
// translated, whole and readable. Set $KELDRA_SHOT_DIR to keep the pictures.
#include "support/LanguageCatalogue.h"
#include "support/ReadableWindow.h"
#include "support/ShellTestSupport.h"

#include "dovran/mainframe/DialogUnit.h"
#include "dovran/mainframe/FeedbackDialog.h"
#include "dovran/mainframe/GasLossCalcDialog.h"
#include "dovran/shell/LanguageChangedHintDialog.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Orlune;

namespace {

// The application object has set the program's style sheet and font.
struct MainDialogsLook : ::testing::TestWithParam<const char *>
{
    // Loaded while the fixture is constructed, which googletest allows because the parameter is
    // set by then. A failed load is reported in SetUp, since a fatal assertion cannot be used in a
    // constructor.
    keldratest::LanguageCatalogue language{GetParam()};

    void SetUp() override { ASSERT_TRUE(language.loaded()); }
};

// A name for the picture and a way to build the dialog. It holds a function and not a dialog, so
// that the dialog is built after the language is loaded and the parent window is up.
struct ShownDialog
{
    const char *name;
    std::function<std::unique_ptr<QWidget>(QWidget *parent, bool chinese)> make;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Languages, MainDialogsLook, ::testing::Values("en", "zh"));

TEST_P(MainDialogsLook, EveryDialogReadsWhole)
{
    const ShownDialog dialogs[] = {
        {"loss_calculation", [](QWidget *parent, bool) { return std::make_unique<GasLossCalcDialog>(parent); }},
        {"units", [](QWidget *parent, bool) { return std::make_unique<DialogUnit>(parent); }},
        {"feedback", [](QWidget *parent, bool) { return std::make_unique<FeedbackDialog>(parent); }},
        {"language_hint",
         [](QWidget *parent, bool chinese) {
             // The hint is given the language that the run itself is in, so its texts can be
             // judged in that language.
             return chinese ? std::make_unique<LanguageChangedHintDialog>(parent, QLocale::Chinese,
                                                                          QLocale::SimplifiedHanScript)
                            : std::make_unique<LanguageChangedHintDialog>(parent, QLocale::English, 0);
         }},
    };
    QWidget window;
    window.resize(1280, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const ShownDialog &shown : dialogs) {
        const QString name = QString("%1_%2").arg(shown.name, GetParam());
        // Destroyed at the end of each turn, so the dialogs do not cover one another, and before
        // the window that is its parent.
        std::unique_ptr<QWidget> dialog = shown.make(&window, language.chinese());
        dialog->show();
        shelltest::screenshot(dialog.get(), name);
        keldratest::expectReadable(dialog.get(), name);
    }
}
