/*
 * Checks which translation files are loaded for a locale and that they take effect. Copies of the
 * built files in a temporary folder fix the number of matches, and each table row sets the default
 * locale, loads, compares and cleans up.
 */
#include "appinstaller/ui/Application.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

using appinstaller::Application;

// Every file of the system language's pattern is installed; no other language is looked for.
TEST(Application, TranslationsFollowTheSystemLanguage)
{
    QTemporaryDir folder;
    const QString built = QString::fromStdString(keldratest::binaryDir()) + "/bin/translations/";
    ASSERT_TRUE(QFile::copy(built + "Editor_en.qm", folder.filePath("Editor_en.qm")));
    // The same content under another name makes two English files, so a loader that stops at the
    // first match fails the count.
    ASSERT_TRUE(QFile::copy(built + "Editor_en.qm", folder.filePath("Extra_en.qm")));
    ASSERT_TRUE(QFile::copy(built + "Editor_zh.qm", folder.filePath("Editor_zh.qm")));
    const auto textOf = [] { return QCoreApplication::translate("appinstaller::MaintainPage", "Repair"); };
    struct Row
    {
        QLocale locale;
        int files;
        QString repair;
    };
    // German and Japanese have no file in the folder and are expected to get both English ones;
    // Chinese gets only its own.
    const Row rows[] = {{QLocale(QLocale::German, QLocale::Germany), 2, "Repair"},
                        {QLocale(QLocale::Japanese, QLocale::Japan), 2, "Repair"},
                        {QLocale(QLocale::Chinese, QLocale::China), 1, QString::fromUtf8("修复")}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.locale.name().toStdString());
        QLocale::setDefault(row.locale);
        const QList<QTranslator *> translators = Application::loadTranslations(folder.path() + "/");
        EXPECT_EQ(translators.size(), row.files);
        EXPECT_EQ(textOf(), row.repair);
        for (QTranslator *translator : translators) {
            // The test frees the translators itself; one left installed could still answer textOf
            // in the next row.
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    // The last row left Chinese as the default locale, which would carry over into later tests in
    // this process.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(textOf(), QStringLiteral("Repair"));
}
