#include "dovran/annotation/NotationTemplateFiles.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList g_warnings;

void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

// Collects the warnings logged while it lives.
struct WarningLog
{
    WarningLog()
    {
        g_warnings.clear();
        m_previous = qInstallMessageHandler(recordWarning);
    }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    QtMessageHandler m_previous;
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

const QByteArray kTemplate = R"({"name":"Valve","fields":[{"title":"Site","options":["A","B"],"checked":[0]}]})";

} // namespace

TEST(NotationTemplateCheck, AcceptsEmptyFilesAndTextStartingWithAJsonValue)
{
    QTemporaryDir dir;
    struct Row { const char *name; QByteArray bytes; bool accepted; };
    const Row rows[] = {
        {"empty.json", "", true},
        {"object.json", kTemplate, true},
        {"bom.json", "\xEF\xBB\xBF" + kTemplate, true},
        {"trailing.json", kTemplate + " trailing words", true},
        {"unicode.json", u8"{\"name\":\"阀门\"}", true},
        {"broken.json", R"({"name": "Valve", "fields": [)", false},
        {"blank.json", "   \n", false},
        {"words.json", "not a template", false},
    };
    for (const Row &row : rows) {
        const QString path = dir.filePath(row.name);
        writeFile(path, row.bytes);
        EXPECT_EQ(Orlune::checkIsNotationTempCanInput(path), row.accepted) << row.name;
    }
    EXPECT_TRUE(Orlune::checkIsNotationTempCanInput(dir.filePath("missing.json")));
    EXPECT_FALSE(Orlune::checkIsNotationTempCanInput(dir.path())) << "a folder is not a template";
}

TEST(NotationTemplateFirstUse, CopiesTheValidDefaultsIntoANewFolderOnly)
{
    QTemporaryDir dir;
    const QString defaults = dir.filePath("DefaultNotationTemplate/");
    ASSERT_TRUE(QDir().mkpath(defaults));
    writeFile(defaults + "Valve.json", kTemplate);
    writeFile(defaults + "Pipe.json", R"({"name":"Pipe"})");
    writeFile(defaults + "Empty.json", "");
    writeFile(defaults + "Broken.json", "{\"name\":");
    writeFile(defaults + "notes.txt", "not a template");

    const QString folder = dir.filePath("users/Keldra/TextRemarkTemplate/");
    {
        WarningLog log;
        Orlune::fillNotationTemplateFolder(folder, defaults);
        EXPECT_EQ(filesIn(folder), QStringList({"Empty.json", "Pipe.json", "Valve.json"}));
        EXPECT_EQ(g_warnings, QStringList({"checkAndCopyNotationTemplate checkIsNotationTempCanInput failed !!"}));
    }
    QFile copied(folder + "Valve.json");
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), kTemplate);

    // The user's deletions stand: an existing folder is never filled again.
    for (const QString &name : filesIn(folder))
        QFile::remove(folder + name);
    WarningLog log;
    Orlune::fillNotationTemplateFolder(folder, defaults);
    EXPECT_TRUE(filesIn(folder).isEmpty());
    EXPECT_TRUE(g_warnings.isEmpty());
}

TEST(NotationTemplateFirstUse, MissingDefaultsLeaveAnEmptyFolderAndAWarning)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("TextRemarkTemplate/");
    WarningLog log;
    Orlune::fillNotationTemplateFolder(folder, dir.filePath("DefaultNotationTemplate/"));
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(g_warnings, QStringList({"DefaultNotationTemplate dose not exist!!"}));
}

TEST(NotationTemplateFirstUse, AFolderThatCannotBeMadeIsReportedAndNothingIsCopied)
{
    QTemporaryDir dir;
    const QString defaults = dir.filePath("DefaultNotationTemplate/");
    ASSERT_TRUE(QDir().mkpath(defaults));
    writeFile(defaults + "Valve.json", kTemplate);
    writeFile(dir.filePath("file"), "a file where a folder should be");

    WarningLog log;
    Orlune::fillNotationTemplateFolder(dir.filePath("file/TextRemarkTemplate/"), defaults);
    EXPECT_EQ(g_warnings, QStringList({"TextAnnotationTempWidget create text notation dir false !!!",
                                       "Valve.json DefaultNotationTemplate copy failed !!!"}));
}
