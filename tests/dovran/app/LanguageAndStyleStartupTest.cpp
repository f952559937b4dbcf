#include "AppTestSupport.h"

#include "dovran/app/TServer.h"
#include "dovran/base/settings/AppearanceSetting.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/Setup.h"
#include "support/TestWorld.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStyle>
#include <QTextCodec>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

namespace {

using Orlune::TServer;

QString sourceFile(const char *path)
{
    QFile file(QString::fromStdString(keldratest::sourceDir()) + QLatin1Char('/') + QLatin1String(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return QString::fromUtf8(file.readAll());
}

// The test program starts in the C locale, whose language has no translations: start-up took
// English from the program's translations folder (English and simplified Chinese).
TEST(LanguageStartup, LanguageWithoutTranslationsFellBackToEnglish)
{
    EXPECT_FALSE(TServer::instance->languageLoaded());

    const QActionGroup *group = TServer::instance->languageActionGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    const QList<QAction *> actions = group->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "English");
    EXPECT_EQ(actions[0]->data(), QVariant(QLocale::English));
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_EQ(actions[1]->text(), QString::fromUtf8("简体中文"));
    EXPECT_EQ(actions[1]->data(), QVariant(QLocale::Chinese));
    EXPECT_FALSE(actions[1]->isChecked());
    for (const QAction *action : actions)
        EXPECT_EQ(action->parent(), TServer::instance);

    // The control library got its texts through the English translation.
    EXPECT_EQ(Zorvik::CModalTipDialog::constStrings().value(4), "Error");
}

TEST(LanguageStartup, LanguageListIsInSuffixOrder)
{
    const QStringList expected =
        QString::fromUtf8("Čeština|Dansk|Nederland|English|Suomi|Français|Deutsch|繁體中文|Italiano|日本語|한국어|Norsk|"
                          "Polski|Português|русский язык|Svenska|Slovenčina|Español|Türkçe|简体中文")
            .split(QLatin1Char('|'));
    QStringList names;
    for (const Orlune::LanguageItem &item : TServer::instance->languageList())
        names << item.name;
    EXPECT_EQ(names, expected);
}

// The build's program folder holds the style plug-in and the control library's resource file.
TEST(StyleStartup, WorkstationStyleAndStyleSheetsAreApplied)
{
    TServer::instance->LoadStyle();

    const QString styleSheet = qApp->styleSheet();
    EXPECT_EQ(styleSheet, sourceFile("platform/zorvik/rcc/Qss/Dark.qss")
                              + sourceFile("resources/Ombrask/Qss/Editor/MainFrame.qss")
                              + sourceFile("resources/Ombrask/Qss/Editor/MainDockWidget.qss")
                              + sourceFile("resources/Ombrask/Qss/Editor/SettingDialog.qss"));
    // The application's style sheets draw on every window, also on those of libraries not loaded
    // yet: each image they name must come with the application's own resources.
    const QRegularExpression url(QStringLiteral("url\\((:[^)]+)\\)"));
    for (auto it = url.globalMatch(styleSheet); it.hasNext();) {
        const QString image = it.next().captured(1);
        EXPECT_TRUE(QFile::exists(image)) << image.toStdString();
    }
    // While a style sheet is set, the application's style is Qt's style-sheet style over ours.
    qApp->setStyleSheet(QString());
    EXPECT_EQ(QApplication::style()->objectName(), "ctarnstyle");
    EXPECT_TRUE(QApplication::style()->inherits("TarnStyleToolkit::CTarnStyle"));
    qApp->setStyleSheet(styleSheet);
}

TEST(StyleStartup, ControlLibraryResourceFileThatDoesNotExistLeavesTheStyleSheetAlone)
{
    QString styleSheet = QStringLiteral("kept {}");
    EXPECT_FALSE(Zorvik::InitResource(QStringLiteral("/nonexistent/guiresourceDark.rcc"), styleSheet, false));
    EXPECT_EQ(styleSheet, "kept {}");
}

class FontStartup : public apptest::FreshStoreTest
{
};

TEST_F(FontStartup, ApplicationFontComesFromTheAppearanceSettings)
{
    struct Case
    {
        const char *name;
        int language;
        // A default QFont would follow the application font of the moment, so "nothing stored" is
        // said without one.
        std::optional<QFont> stored;
        QString family;
        int pointSize;
    };
    const Case cases[] = {
        {"nothing stored", QLocale::English, std::nullopt, "Arial", 9},
        {"nothing stored, Chinese pending", QLocale::Chinese, std::nullopt, "Microsoft YaHei", 9},
        {"a stored font", QLocale::Chinese, QFont(QStringLiteral("DejaVu Serif"), 14), "DejaVu Serif", 14},
    };
    // The tests after this one keep the application font they started with.
    const QFont applicationFont = QApplication::font();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Orlune::InternationalSetting().setLanguage(c.language, QLocale::AnyScript);
        if (c.stored)
            Orlune::AppearanceSetting().setValue(Orlune::SettingKeys::kFont, *c.stored);

        TServer::instance->applyFont();
        EXPECT_EQ(QApplication::font().family(), c.family);
        EXPECT_EQ(QApplication::font().pointSize(), c.pointSize);
        // A widget made from now on takes it.
        const QWidget widget;
        EXPECT_EQ(widget.font().family(), c.family);
    }
    QApplication::setFont(applicationFont);
}

TEST(LocaleStartup, ControlLibraryGetsTheDefaultLocaleAndItsCodec)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
    TServer::instance->initControlLibraryLocale();
    EXPECT_EQ(Zorvik::guiLocale(), QLocale(QLocale::German, QLocale::Switzerland));
    EXPECT_EQ(Zorvik::guiTextCodec(), QTextCodec::codecForLocale());
    QLocale::setDefault(before);
    TServer::instance->initControlLibraryLocale();
}

} // namespace
