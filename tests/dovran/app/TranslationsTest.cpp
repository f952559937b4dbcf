/*
 * Follows a language from the suffix of its translation file to the texts on screen.
 * LanguageTables supplies the offered languages; TranslationFolder then lists a folder, makes one
 * action per Editor file, settles the stored language and installs the matching translators.
 * loadLanguages has to run before installTranslators, because the second step works with the
 * language and tables the first one leaves behind. Scene bundles a temporary folder with these
 * objects for one case. The last tests check the fixed texts handed to the control library and the
 * wording of confirming buttons in the catalogues.
 */
#include "AppTestSupport.h"

#include "dovran/app/language/ControlLibraryTexts.h"
#include "dovran/app/language/LanguageTables.h"
#include "dovran/app/language/TranslationFolder.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "platform/zorvik/CBaseDialog.h"
#include "platform/zorvik/CBeginEndCalendarWidget.h"
#include "platform/zorvik/CCalendarTimeWidget.h"
#include "platform/zorvik/CCalendarWidget.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/CMonthTimeEditPopup.h"
#include "platform/zorvik/RangeDateTimeEdit.h"
#include "support/CatalogueEntries.h"
#include "support/TestWorld.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSet>
#include <QTranslator>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

using Orlune::InternationalSetting;
using Orlune::LanguageTables;
using Orlune::TranslationFolder;

// Small translation files made by lrelease from tests/dovran/app/data/translations.
QString testTranslation(const char *name)
{
    // The macro has to expand to a string literal, since it is joined with the slash at compile
    // time.
    return QStringLiteral(KELDRA_TEST_TRANSLATIONS "/") + QLatin1String(name);
}

QString programTranslation(const char *name)
{
    // An empty name gives the folder itself with its closing slash, the form in which
    // TranslationFolder gets its path in these tests.
    return QString::fromStdString(keldratest::binaryDir()) + QStringLiteral("/bin/translations/") + QLatin1String(name);
}

// A value copy of what matters in a QAction, so whole menus can be compared as vectors and still
// be printed after the actions are gone.
struct ActionState
{
    QString text;
    int language;
    bool checked;
    bool operator==(const ActionState &other) const
    {
        return text == other.text && language == other.language && checked == other.checked;
    }
};

// GoogleTest finds this through the namespace of ActionState, so it has to stay beside the type;
// otherwise a failure would not show the fields in readable form.
void PrintTo(const ActionState &state, std::ostream *os)
{
    *os << '{' << state.text.toStdString() << ", " << state.language << ", " << (state.checked ? "checked" : "-")
        << '}';
}

TEST(LanguageTables, OfferedLanguagesAreKeyedByFileSuffix)
{
    struct Row
    {
        const char *suffix;
        const char *name;
        QLocale::Language language;
    };
    // Keep the rows sorted by suffix, because the position in this array is also compared with the
    // position in languageList.
    const Row expected[] = {
        {"cz.qm", "Čeština", QLocale::Czech},        {"da.qm", "Dansk", QLocale::Danish},
        {"du.qm", "Nederland", QLocale::Dutch},      {"en.qm", "English", QLocale::English},
        {"fi.qm", "Suomi", QLocale::Finnish},        {"fr.qm", "Français", QLocale::French},
        {"gm.qm", "Deutsch", QLocale::German},       {"hant.qm", "繁體中文", QLocale::Chinese},
        {"it.qm", "Italiano", QLocale::Italian},     {"ja.qm", "日本語", QLocale::Japanese},
        {"ko.qm", "한국어", QLocale::Korean},        {"nw.qm", "Norsk", QLocale::NorwegianBokmal},
        {"po.qm", "Polski", QLocale::Polish},        {"pt.qm", "Português", QLocale::Portuguese},
        {"ru.qm", "русский язык", QLocale::Russian}, {"se.qm", "Svenska", QLocale::Swedish},
        {"sl.qm", "Slovenčina", QLocale::Slovak},    {"sp.qm", "Español", QLocale::Spanish},
        {"tu.qm", "Türkçe", QLocale::Turkish},       {"zh.qm", "简体中文", QLocale::Chinese},
    };
    // Declared before the tables so that it is destroyed after them. The action group is a member
    // of the tables and also a child of this object; in the opposite order the owner would delete
    // a member it did not allocate.
    QObject owner;
    LanguageTables tables(&owner);
    tables.fill();

    ASSERT_EQ(tables.languageTable.size(), 20);
    ASSERT_EQ(tables.languageList.size(), 20);
    int index = 0;
    for (const Row &row : expected) {
        SCOPED_TRACE(row.suffix);
        // A suffix that is not in the table gives a default item, so it shows up as a wrong name
        // and not as a crash.
        const Orlune::LanguageItem item = tables.languageTable.value(QString::fromLatin1(row.suffix));
        EXPECT_EQ(item.name, QString::fromUtf8(row.name));
        EXPECT_EQ(item.language, row.language);
        // The list follows the suffixes' order.
        EXPECT_EQ(tables.languageList[index].name, QString::fromUtf8(row.name));
        EXPECT_EQ(tables.languageList[index].language, row.language);
        ++index;
    }

    // Chinese has two suffixes; the later one in suffix order stays.
    EXPECT_EQ(tables.suffixTable.size(), 19);
    EXPECT_EQ(tables.suffixTable.value(QLocale::Chinese), "zh.qm");
    EXPECT_EQ(tables.suffixTable.value(QLocale::German), "gm.qm");
    EXPECT_EQ(tables.suffixTable.value(QLocale::NorwegianBokmal), "nw.qm");
    // Filling the tables makes no actions; they appear once loadLanguages has found files.
    EXPECT_TRUE(tables.actionGroup.actions().isEmpty());
    EXPECT_EQ(tables.actionGroup.parent(), &owner);
}

TEST(LanguageTables, LanguageSuffixTellsChineseApartByScript)
{
    struct Case
    {
        int language;
        int script;
        const char *suffix;
    };
    // The script matters just for Chinese: the simplified one gives "_zh.qm", while the
    // traditional one and AnyScript give "_hant.qm". English keeps "_en.qm" even with a Chinese
    // script. A language that is not offered leaves the bare underscore.
    const Case cases[] = {
        {QLocale::Chinese, QLocale::SimplifiedHanScript, "_zh.qm"},
        {QLocale::Chinese, QLocale::TraditionalHanScript, "_hant.qm"},
        {QLocale::Chinese, QLocale::AnyScript, "_hant.qm"},
        {QLocale::German, QLocale::AnyScript, "_gm.qm"},
        {QLocale::English, QLocale::SimplifiedHanScript, "_en.qm"},
        {QLocale::Swahili, QLocale::AnyScript, "_"},
        {QLocale::C, QLocale::AnyScript, "_"},
    };
    QObject owner;
    LanguageTables tables(&owner);
    tables.fill();
    for (const Case &c : cases)
        EXPECT_EQ(tables.languageSuffix(c.language, c.script), c.suffix) << c.language << " / " << c.script;
}

// A translations folder with its tables, actions and translators, all gone with the scene.
struct Scene
{
    // The closing slash lets callers append a file name directly.
    QString path() const { return folder.path() + QLatin1Char('/'); }

    // Each file is a copy of the source, under the given name.
    void place(const QStringList &names, const QString &source = testTranslation("Editor_gm.qm")) const
    {
        // The name decides the language here, not the content, so one valid German file can serve
        // under many names. QFile::copy does not overwrite, so a name placed twice fails the
        // check.
        for (const QString &name : names)
            EXPECT_TRUE(QFile::copy(source, path() + name)) << name.toStdString();
    }

    // Each step builds its own TranslationFolder, so what the first one finds reaches the second
    // through the tables and the settings, not through the folder object.
    bool loadLanguages() { return TranslationFolder(path()).loadLanguages(tables); }
    void installTranslators() { TranslationFolder(path()).installTranslators(tables, &owner); }

    // Also checks that every action is checkable and belongs to the owner, which is what removes
    // the actions together with the scene.
    std::vector<ActionState> actions() const
    {
        std::vector<ActionState> states;
        for (const QAction *action : tables.actionGroup.actions()) {
            EXPECT_EQ(action->parent(), &owner);
            EXPECT_TRUE(action->isCheckable());
            states.push_back({action->text(), action->data().toInt(), action->isChecked()});
        }
        return states;
    }

    QList<QTranslator *> translators() const
    {
        // The actions are children of the same owner, so the type filter picks out the
        // translators. They come in the order in which they were added.
        return owner.findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly);
    }

    QStringList installedFiles() const
    {
        QStringList files;
        // A translator that has loaded nothing has no file path and shows up as an empty string,
        // which keeps its place in the list.
        for (const QTranslator *translator : translators())
            files << QFileInfo(translator->filePath()).fileName();
        return files;
    }

    // The order of these members counts, as they are destroyed from the bottom up: first the
    // tables, whose action group is a child of the owner, then the owner with its translators, and
    // last the folder their files came from.
    QTemporaryDir folder;
    QObject owner;
    LanguageTables tables{&owner};
};

void makeBrokenFile(const QString &path)
{
    QFile file(path);
    // A failed assertion leaves just this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a translation file");
}

void storeLanguage(int language, int script)
{
    // Plays the part of a language chosen in an earlier run, which loadLanguages then finds in the
    // settings.
    InternationalSetting().setLanguage(language, script);
}

class TranslationFolderTest : public apptest::FreshStoreTest
{
};

// Runs both steps for each case and checks the return value, the stored language, the actions and
// the installed files. With its own Editor file the stored language is kept. Without it English is
// taken, and failing that the language of the first Editor file.
TEST_F(TranslationFolderTest, StoredLanguageFilesAreInstalledOrEnglishIsTaken)
{
    const QString english = QString::fromUtf8("English");
    const QString simplified = QString::fromUtf8("简体中文");
    const QString traditional = QString::fromUtf8("繁體中文");
    // The cases are filled by position, so the order of these fields has to match the tables
    // below. The stored values are those expected after loading, not those set before it.
    struct Case
    {
        const char *name;
        QStringList files;
        int language;
        int script;
        bool loaded;
        int storedLanguage;
        int storedScript;
        std::vector<ActionState> actions;
        QStringList installed;
    };
    // Placed out of alphabetical order on purpose of the check: the expected actions are English,
    // traditional, simplified, which is the order of the sorted file names.
    const QStringList chineseFiles = {"Editor_zh.qm", "Editor_hant.qm", "Editor_en.qm", "Zorvik_zh.qm"};
    // Only Editor files decide the language. With Editor_it, Editor_fr and Zorvik_en, a stored
    // German turns into French, the first Editor file by name, although an English control library
    // file exists. Installing then takes the files with the settled suffix: "_zh.qm" matches both
    // Editor_zh and Zorvik_zh, while "_hant.qm" matches Editor_hant alone and does not borrow
    // Zorvik_zh. With no Editor file at all, loading reports true and leaves the setting as it
    // was.
    const Case cases[] = {
        {"simplified Chinese",
         chineseFiles,
         QLocale::Chinese,
         QLocale::SimplifiedHanScript,
         true,
         QLocale::Chinese,
         QLocale::SimplifiedHanScript,
         {{english, QLocale::English, false}, {traditional, QLocale::Chinese, false}, {simplified, QLocale::Chinese, true}},
         {"Editor_zh.qm", "Zorvik_zh.qm"}},
        {"traditional Chinese",
         chineseFiles,
         QLocale::Chinese,
         QLocale::TraditionalHanScript,
         true,
         QLocale::Chinese,
         QLocale::TraditionalHanScript,
         {{english, QLocale::English, false}, {traditional, QLocale::Chinese, true}, {simplified, QLocale::Chinese, false}},
         {"Editor_hant.qm"}},
        {"German with its files",
         {"Editor_en.qm", "Editor_gm.qm", "Zorvik_gm.qm", "Zorvik_en.qm"},
         QLocale::German,
         QLocale::AnyScript,
         true,
         QLocale::German,
         QLocale::AnyScript,
         {{english, QLocale::English, false}, {"Deutsch", QLocale::German, true}},
         {"Editor_gm.qm", "Zorvik_gm.qm"}},
        {"German without its files",
         {"Editor_en.qm", "Editor_fr.qm", "Zorvik_en.qm"},
         QLocale::German,
         QLocale::AnyScript,
         false,
         QLocale::English,
         QLocale::AnyScript,
         {{english, QLocale::English, true}, {QString::fromUtf8("Français"), QLocale::French, false}},
         {"Editor_en.qm", "Zorvik_en.qm"}},
        {"a language that is not offered",
         {"Editor_en.qm", "Editor_gm.qm"},
         QLocale::Swahili,
         QLocale::AnyScript,
         false,
         QLocale::English,
         QLocale::AnyScript,
         {{english, QLocale::English, true}, {"Deutsch", QLocale::German, false}},
         {"Editor_en.qm"}},
        {"traditional Chinese without its files",
         {"Editor_zh.qm", "Editor_en.qm"},
         QLocale::Chinese,
         QLocale::TraditionalHanScript,
         false,
         QLocale::English,
         QLocale::AnyScript,
         {{english, QLocale::English, true}, {simplified, QLocale::Chinese, false}},
         {"Editor_en.qm"}},
        {"neither the language nor English: the first file's language",
         {"Editor_it.qm", "Editor_fr.qm", "Zorvik_en.qm"},
         QLocale::German,
         QLocale::AnyScript,
         false,
         QLocale::French,
         QLocale::AnyScript,
         {{QString::fromUtf8("Français"), QLocale::French, true}, {"Italiano", QLocale::Italian, false}},
         {"Editor_fr.qm"}},
        {"English only as the control library's file; listing ignores case",
         {"editor_gm.qm", "Zorvik_en.qm"},
         QLocale::Danish,
         QLocale::AnyScript,
         false,
         QLocale::German,
         QLocale::AnyScript,
         {{"Deutsch", QLocale::German, true}},
         {"editor_gm.qm"}},
        {"no workstation file: nothing changes",
         {"Zorvik_gm.qm", "Zorvik_en.qm"},
         QLocale::German,
         QLocale::AnyScript,
         true,
         QLocale::German,
         QLocale::AnyScript,
         {},
         {"Zorvik_gm.qm"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and new tables for each case, so files, actions and translators of one case
        // cannot show up in the next.
        Scene scene;
        scene.place(c.files);
        storeLanguage(c.language, c.script);

        // False means the stored language could not be used and another one was stored in its
        // place.
        EXPECT_EQ(scene.loadLanguages(), c.loaded);
        {
            // Opened after loading, so it reads what loadLanguages left behind, and closed again
            // before the translators are installed.
            const InternationalSetting international;
            EXPECT_EQ(international.newLanguage(), c.storedLanguage);
            EXPECT_EQ(international.oldLanguage(), c.storedLanguage);
            EXPECT_EQ(international.script(), c.storedScript);
        }
        EXPECT_EQ(scene.actions(), c.actions);
        // In an exclusive group checking one language unchecks the one before, so the menu cannot
        // show two at a time.
        EXPECT_TRUE(scene.tables.actionGroup.isExclusive());
        EXPECT_EQ(scene.tables.languageList.size(), 20);

        // Works from the settled language: where German fell back to English, the English files
        // are expected here.
        scene.installTranslators();
        EXPECT_EQ(scene.installedFiles(), c.installed);
    }
}

TEST_F(TranslationFolderTest, WithoutFolderOrWorkstationFilesNoActionIsMadeAndNothingIsStored)
{
    for (const bool folderExists : {false, true}) {
        SCOPED_TRACE(folderExists ? "only the control library's files" : "no folder");
        Scene scene;
        if (folderExists)
            scene.place({"Zorvik_gm.qm", "Zorvik_en.qm"});
        else
            scene.folder.remove();
        // German is not the fallback language, so finding it unchanged afterwards shows that no
        // fallback was stored.
        storeLanguage(QLocale::German, QLocale::AnyScript);

        // Having nothing to choose from counts as success, just like finding the stored language.
        EXPECT_TRUE(scene.loadLanguages());
        EXPECT_EQ(InternationalSetting().newLanguage(), QLocale::German);
        EXPECT_TRUE(scene.actions().empty());
        // The offered languages are known all the same.
        EXPECT_EQ(scene.tables.languageList.size(), 20);
        scene.installTranslators();
        // The control library's file is installed even though no action was made, because
        // installing goes by the stored language and not by the actions.
        EXPECT_EQ(scene.installedFiles(), folderExists ? QStringList{"Zorvik_gm.qm"} : QStringList());
    }
}

TEST_F(TranslationFolderTest, FileOfALanguageNotOfferedGetsAnEmptyActionThatIsNeverChecked)
{
    Scene scene;
    // The suffix "xx" is not among the offered ones. Its file still gets an action, with an empty
    // text and language 0, and the checked one remains English.
    scene.place({"Editor_en.qm", "Editor_xx.qm"});
    storeLanguage(QLocale::English, QLocale::AnyScript);

    EXPECT_TRUE(scene.loadLanguages());
    EXPECT_EQ(scene.actions(), (std::vector<ActionState>{{"English", QLocale::English, true}, {"", 0, false}}));
    // Asked for first, because value() would give the same empty item for a suffix that is not in
    // the table.
    ASSERT_TRUE(scene.tables.languageTable.contains("xx.qm"));
    EXPECT_EQ(scene.tables.languageTable.value("xx.qm").name, QString());
    EXPECT_EQ(scene.tables.languageTable.value("xx.qm").language, 0);
    // The offered list stays as it was.
    EXPECT_EQ(scene.tables.languageList.size(), 20);
}

TEST_F(TranslationFolderTest, InstalledTranslatorsTranslateAndOneThatDoesNotLoadIsInstalledAllTheSame)
{
    Scene scene;
    scene.place({"Editor_gm.qm"});
    scene.place({"Zorvik_gm.qm"}, testTranslation("Zorvik_gm.qm"));
    // Sorts before the two valid files, so its translator is the first one installed. It carries
    // the German suffix, as otherwise it would not be picked up.
    makeBrokenFile(scene.path() + QStringLiteral("Broken_gm.qm"));
    storeLanguage(QLocale::German, QLocale::AnyScript);
    ASSERT_TRUE(scene.loadLanguages());
    scene.installTranslators();

    EXPECT_EQ(scene.installedFiles(), (QStringList{"", "Editor_gm.qm", "Zorvik_gm.qm"}));
    // The translator made for the broken file exists but holds no texts, and lookups pass on to
    // the others.
    EXPECT_TRUE(scene.translators().first()->isEmpty());
    EXPECT_EQ(QCoreApplication::translate("Orlune::TServer", "Confirm"), QString::fromUtf8("Bestätigen"));
    // The bracketed word marks this text as coming from the control library's file; the Editor
    // file translates the calendar button as plain "Heute".
    EXPECT_EQ(QCoreApplication::translate("Zorvik::CCalendarWidget", "Today"), "Heute (Kalender)");

    // Translators go with their owner, and with them their texts.
    qDeleteAll(scene.translators());
    EXPECT_EQ(QCoreApplication::translate("Zorvik::CCalendarWidget", "Today"), "Today");
}

// The program's own folder in Chinese also translates Qt's standard dialogs (the import and save
// dialogs are Qt's file dialog), and leaves them in English for English.
TEST_F(TranslationFolderTest, ProgramFolderTranslatesQtsOwnDialogsInChinese)
{
    struct Case
    {
        int language;
        int script;
        QString lookIn;
        QString cancel;
    };
    const Case cases[] = {
        {QLocale::Chinese, QLocale::SimplifiedHanScript, QString::fromUtf8("查找范围："), QString::fromUtf8("取消")},
        {QLocale::English, QLocale::AnyScript, QStringLiteral("Look in:"), QStringLiteral("Cancel")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        storeLanguage(c.language, c.script);
        // Lives for one pass and takes its translators with it, so the Chinese texts are gone
        // before the English case starts.
        QObject owner;
        LanguageTables tables{&owner};
        const TranslationFolder folder(programTranslation(""));
        ASSERT_TRUE(folder.loadLanguages(tables));
        folder.installTranslators(tables, &owner);
        // Created after the translators are installed, since the dialog fetches its texts while it
        // builds its widgets.
        QFileDialog dialog;
        // A native dialog has no Qt child widgets to look into, so the label and the button box
        // could not be found.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // This is the object name Qt itself gives the label inside its file dialog.
        const auto *lookIn = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
        const auto *buttons = dialog.findChild<QDialogButtonBox *>();
        // Both pointers are used right below, so a dialog built differently has to stop the test
        // here.
        ASSERT_TRUE(lookIn && buttons);
        EXPECT_EQ(lookIn->text(), c.lookIn);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), c.cancel);
    }
}

// One column for each list the control library keeps. The lists are compared as a whole, so the
// position of a text matters as much as its wording.
struct HandedTexts
{
    QString translation; // empty: only what start-up installed (English)
    // Passed on its own to the function under test, and has to agree with the translation file
    // above.
    int language;
    QStringList tipDialog;
    QStringList placeholders;
    QStringList calendarButtons;
    QStringList calendarTitles;
    QStringList calendarErrors;
    // Empty in the English and German cases; Chinese puts 年 here.
    QString yearFormat;
    QStringList months;
    QStringList titleBarToolTips;
};

TEST(ControlLibraryTexts, FixedTextsAreHandedOverTranslatedInTheApplicationObjectsContext)
{
    // Lists split at spaces work where no single text contains one. German texts such as "Diese
    // Woche" do, so those lists are written out item by item.
    const HandedTexts cases[] = {
        {QString(),
         QLocale::English,
         {"OK", "Undo", "Close", "Succeeded", "Error", "Caution", "Information"},
         {"All", "All"},
         {"OK", "Today", "This week"},
         {"Start time", "End time"},
         {"The current time is not valid.", "The end time shall not be earlier than the start time."},
         QString(),
         {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
         {"Close", "Minimize", "Maximize", "Restore"}},
        {programTranslation("Editor_zh.qm"),
         QLocale::Chinese,
         QString::fromUtf8("确定 撤销 关闭 成功 错误 注意 提示").split(' '),
         QString::fromUtf8("全部 全部").split(' '),
         QString::fromUtf8("确定 今天 本周").split(' '),
         QString::fromUtf8("开始时间 结束时间").split(' '),
         QString::fromUtf8("当前时间无效。 结束时间不能早于开始时间。").split(' '),
         QString::fromUtf8("年"),
         QString::fromUtf8("1月 2月 3月 4月 5月 6月 7月 8月 9月 10月 11月 12月").split(' '),
         QString::fromUtf8("关闭 最小化 最大化 还原").split(' ')},
        {testTranslation("Editor_gm.qm"),
         QLocale::German,
         QString::fromUtf8("Bestätigen Rückgängig Schließen Erfolgreich Fehler Achtung Hinweis").split(' '),
         {"Alle", "Alle"},
         {QString::fromUtf8("Bestätigen"), "Heute", "Diese Woche"},
         {"Beginn", "Ende"},
         {QString::fromUtf8("Die aktuelle Zeit ist ungültig."), "Das Ende darf nicht vor dem Beginn liegen."},
         QString(),
         QString::fromUtf8("Jan. Feb. März Apr. Mai Juni Juli Aug. Sep. Okt. Nov. Dez.").split(' '),
         {QString::fromUtf8("Schließen"), "Minimieren", "Maximieren", "Wiederherstellen"}},
    };
    for (const HandedTexts &c : cases) {
        SCOPED_TRACE(c.language);
        // Belongs to one pass and removes itself from the application when it is destroyed, so the
        // next case starts from the start-up texts again.
        QTranslator translator;
        if (!c.translation.isEmpty()) {
            ASSERT_TRUE(translator.load(c.translation)) << c.translation.toStdString();
            // Qt asks the translator installed last first, so this file takes precedence over the
            // English one from start-up.
            QCoreApplication::installTranslator(&translator);
        }
        // Has to follow the installation, because the texts are translated during this call and
        // then kept by the control library. They are static there and outlast the pass, which is
        // why English is handed over again after the loop.
        Orlune::handFixedTextsToControlLibrary(c.language);
        EXPECT_EQ(Zorvik::CModalTipDialog::constStrings(), c.tipDialog);
        EXPECT_EQ(Zorvik::RangeDateTimeEdit::defaultPlaceholderTexts(), c.placeholders);
        EXPECT_EQ(Zorvik::CCalendarTimeWidget::buttonTexts(), c.calendarButtons);
        EXPECT_EQ(Zorvik::CBeginEndCalendarWidget::titleTexts(), c.calendarTitles);
        EXPECT_EQ(Zorvik::CBeginEndCalendarWidget::errorTexts(), c.calendarErrors);
        EXPECT_EQ(Zorvik::CCalendarWidget::yearFormat(), c.yearFormat);
        EXPECT_EQ(Zorvik::CMonthTimeEditPopup::monthFormat(), c.months);
        EXPECT_EQ(Zorvik::CBaseDialog::toolTipStrings(), c.titleBarToolTips);
    }
    // Back to what start-up handed over.
    Orlune::handFixedTextsToControlLibrary(QLocale::English);
}

} // namespace

// One word for one act: every confirming button of every dialog and message reads "OK" in English
// and 确定 in Chinese, so no flow mixes "OK" with "Confirm".
TEST(Catalogues, EveryConfirmingButtonSaysTheSameWord)
{
    // Source ids used for confirming buttons. A button with a new id is checked once that id is
    // added here.
    const QSet<QString> confirmingIds = {"Confirm", "ConfirmButton", "ConfirmEBjopEoo", "ConfirmVRJ8P15E"};
    // Pairs each catalogue with the one word expected in it; another language needs a row of its
    // own.
    const struct
    {
        const char *file;
        QString word;
    } catalogues[] = {{"Editor_en.ts", "OK"}, {"Editor_zh.ts", QString::fromUtf8("确定")}};
    for (const auto &catalogue : catalogues) {
        // Counts the matching entries, since the loop alone would also pass if no id were found.
        int buttons = 0;
        for (const keldratest::CatalogueEntry &entry : keldratest::catalogueEntries(catalogue.file)) {
            if (!confirmingIds.contains(entry.source))
                continue;
            ++buttons;
            EXPECT_EQ(entry.translation, catalogue.word)
                << catalogue.file << " " << entry.context.toStdString() << " " << entry.source.toStdString();
        }
        // A floor, not an exact number: new buttons may be added freely, but a catalogue that
        // cannot be read or ids that have been renamed make the test fail.
        EXPECT_GE(buttons, 10) << catalogue.file;
    }
}
