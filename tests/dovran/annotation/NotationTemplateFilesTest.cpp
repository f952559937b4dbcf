/*
 * Checks which files pass as annotation templates, how a folder of them is listed, and how a new
 * folder is filled from the defaults on first use. Each test arranges real files in its own
 * temporary directory, mostly through writeFile(), and then looks at the returned records, the
 * files on disk or the warnings caught by WarningLog. The warnings are compared as exact text, so
 * rewording one in the program breaks a test. The last test reaches the code through the stored
 * settings instead of arguments, and so has to put the earlier values back.
 */
#include "dovran/annotation/NotationTemplateFiles.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "support/QtPrinters.h"
#include "support/WarningLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using keldratest::WarningLog;

namespace {

// Replaces an existing file's content. A failed ASSERT leaves only this helper, so the calling
// test goes on with the failure recorded. The bytes reach the disk when file is destroyed at the
// end.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Sorted by name and without folders, so the result can be compared with a literal list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

const QByteArray kTemplate = R"({"Version":0,"Fields":[{"Key":"Site","CheckType":"single","Values":["A","B"],"IndexesOfChecked":[1]}]})";

// Must run after the content is written, because writing sets the time anew. Qt needs the file
// open to change its time, and ReadWrite does that without emptying it as WriteOnly would.
void setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

} // namespace

TEST(NotationTemplateCheck, AcceptsEmptyFilesAndTextStartingWithAJsonValue)
{
    QTemporaryDir dir;
    struct Row { const char *name; QByteArray bytes; bool accepted; };
    // Zero bytes are accepted, yet a file of blanks alone is not. Otherwise the text must start
    // with a complete JSON value of any kind, with or without a byte order mark, and words after
    // it do no harm.
    const Row rows[] = {
        {"empty.json", "", true},
        {"object.json", kTemplate, true},
        {"bom.json", "\xEF\xBB\xBF" + kTemplate, true},
        {"trailing.json", kTemplate + " trailing words", true},
        {"unicode.json", u8"{\"Fields\":[{\"Key\":\"阀门\"}]}", true},
        {"number.json", "5", true},
        {"broken.json", R"({"Fields": [)", false},
        {"blank.json", "   \n", false},
        {"words.json", "not a template", false},
    };
    for (const Row &row : rows) {
        const QString path = dir.filePath(row.name);
        writeFile(path, row.bytes);
        EXPECT_EQ(Orlune::checkIsNotationTempCanInput(path), row.accepted) << row.name;
    }
    // A missing file passes this check, so acceptance does not prove that the file exists;
    // readFromFile() does fail for one.
    EXPECT_TRUE(Orlune::checkIsNotationTempCanInput(dir.filePath("missing.json")));
    EXPECT_FALSE(Orlune::checkIsNotationTempCanInput(dir.path())) << "a folder is not a template";
}

TEST(NotationTemplateCheck, RefusesPipesAndOversizedFiles)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.json");
    // Opening a pipe for reading waits for a writer, so it has to be refused by its kind, before
    // any attempt to read it.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_FALSE(Orlune::checkIsNotationTempCanInput(fifo)) << "copying a pipe would hang";

    // A valid JSON value padded past the cap: refused before it is parsed.
    QByteArray huge = "[" + QByteArray(Orlune::kMaxNotationTemplateBytes, ' ') + "]";
    // The two brackets put the file two bytes over the cap. As JSON it is a plain empty array, so
    // size is the one reason to refuse it.
    writeFile(dir.filePath("huge.json"), huge);
    EXPECT_FALSE(Orlune::checkIsNotationTempCanInput(dir.filePath("huge.json")));
    Orlune::NotationTemplateInfo info;
    // Reading refuses both files by itself and does not depend on the check having been called
    // first.
    EXPECT_FALSE(info.readFromFile(dir.filePath("huge.json")));
    EXPECT_FALSE(info.readFromFile(fifo));
}

TEST(NotationTemplateListing, ListsReadableTemplatesOldestFirstWithTiesInNameOrder)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("templates/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDateTime older = QDateTime::fromMSecsSinceEpoch(1700000000123);
    // One millisecond apart, within the same second, so the order has to come from the full file
    // time.
    const QDateTime newer = older.addMSecs(1);
    struct Row { const char *name; QByteArray bytes; QDateTime time; };
    // The two files with blank or cut content drop out because they do not parse, and notes.txt
    // drops out for its suffix although its content is a valid template.
    const Row rows[] = {
        {"b.json", kTemplate, newer},
        {"Zeta.json", kTemplate, older},
        {"alpha.json", "", older},
        {"number.json", "5", newer},
        {"blank.json", "   ", older},
        {"broken.json", "{", older},
        {"notes.txt", kTemplate, older},
    };
    for (const Row &row : rows) {
        writeFile(folder + row.name, row.bytes);
        setModified(folder + row.name, row.time);
    }
    // A folder whose name ends in .json must not be taken for a template.
    ASSERT_TRUE(QDir().mkpath(folder + "x.json"));

    const auto listing = Orlune::loadNotationTemplates(folder);
    QStringList names;
    for (const Orlune::NotationTemplateInfo &info : listing)
        names << info.name;
    // Zeta and alpha share the older time and b and number the newer one. Within a tie capitals
    // sort first, so Zeta stands before alpha.
    EXPECT_EQ(names, QStringList({"Zeta.json", "alpha.json", "b.json", "number.json"}));
    // The key is the file time in milliseconds; a key cut to whole seconds would lose the 123 and
    // fail here.
    EXPECT_EQ(listing.firstKey(), older.toMSecsSinceEpoch());
    const Orlune::NotationTemplateInfo zeta = listing.first();
    ASSERT_EQ(zeta.data.Fields.size(), 1u);
    EXPECT_EQ(zeta.data.Fields[0].Key, "Site");
    EXPECT_EQ(zeta.lastModified, older);
    EXPECT_TRUE(listing.last().data.Fields.empty()) << "a JSON number is an empty template";
}

TEST(NotationTemplateListing, AMissingFolderIsCreatedAndListsNothing)
{
    QTemporaryDir dir;
    // Given without a closing slash, unlike the other tests, so both spellings of a folder are
    // covered.
    const QString folder = dir.filePath("TextRemarkTemplate");
    EXPECT_TRUE(Orlune::loadNotationTemplates(folder).isEmpty());
    EXPECT_TRUE(QDir(folder).exists());
}

TEST(NotationTemplateListing, ReadingAFileKeepsTheRecordWhenItFails)
{
    QTemporaryDir dir;
    Orlune::NotationTemplateInfo info;
    writeFile(dir.filePath("ok.json"), kTemplate);
    ASSERT_TRUE(info.readFromFile(dir.filePath("ok.json")));
    // A name that no file here has, so a failed read that still touched the record would show.
    info.name = "kept";
    writeFile(dir.filePath("bad.json"), "{");
    EXPECT_FALSE(info.readFromFile(dir.filePath("bad.json")));
    EXPECT_FALSE(info.readFromFile(dir.filePath("missing.json")));
    EXPECT_EQ(info.name, QString("kept"));
    ASSERT_EQ(info.data.Fields.size(), 1u);

    // An empty file is an empty template whose data the record keeps.
    writeFile(dir.filePath("empty.json"), "");
    // The read succeeds and still leaves the old category in place. A caller that wants an empty
    // template from an empty file has to start with a fresh record.
    EXPECT_TRUE(info.readFromFile(dir.filePath("empty.json")));
    EXPECT_EQ(info.data.Fields.size(), 1u);
}

TEST(NotationTemplateTime, FormatsWithDotsAndSeconds)
{
    // Single digits in every part show that each is padded to two places.
    EXPECT_EQ(Orlune::formatNotationTemplateTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
              QString("2026.03.04 05:06:07"));
}

TEST(NotationTemplateFirstUse, CopiesTheValidDefaultsIntoANewFolderOnly)
{
    QTemporaryDir dir;
    const QString defaults = dir.filePath("DefaultNotationTemplate/");
    ASSERT_TRUE(QDir().mkpath(defaults));
    writeFile(defaults + "Valve.json", kTemplate);
    writeFile(defaults + "Pipe.json", R"({"Fields":[]})");
    writeFile(defaults + "Empty.json", "");
    writeFile(defaults + "Broken.json", "{\"name\":");
    writeFile(defaults + "notes.txt", "not a template");

    // Several levels are missing here, so the parents have to be made along with the folder
    // itself.
    const QString folder = dir.filePath("users/Keldra/TextRemarkTemplate/");
    {
        // The inner scope ends this log before the second run starts its own.
        WarningLog log;
        Orlune::fillNotationTemplateFolder(folder, defaults);
        EXPECT_EQ(filesIn(folder), QStringList({"Empty.json", "Pipe.json", "Valve.json"}));
        // One warning, for Broken.json alone; notes.txt is passed over without a word.
        EXPECT_EQ(log.lines(), QStringList({"checkAndCopyNotationTemplate checkIsNotationTempCanInput failed !!"}));
    }
    QFile copied(folder + "Valve.json");
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    // The copy is byte for byte, not a template that was read and printed again.
    EXPECT_EQ(copied.readAll(), kTemplate);

    // The user's deletions stand: an existing folder is never filled again.
    for (const QString &name : filesIn(folder))
        QFile::remove(folder + name);
    WarningLog log;
    Orlune::fillNotationTemplateFolder(folder, defaults);
    EXPECT_TRUE(filesIn(folder).isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(NotationTemplateFirstUse, MissingDefaultsLeaveAnEmptyFolderAndAWarning)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("TextRemarkTemplate/");
    WarningLog log;
    Orlune::fillNotationTemplateFolder(folder, dir.filePath("DefaultNotationTemplate/"));
    // The folder is made even though there is nothing to put in it, so the next start finds it and
    // does not try to fill it again.
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(log.lines(), QStringList({"DefaultNotationTemplate dose not exist!!"}));
}

TEST(NotationTemplateFirstUse, AFolderThatCannotBeMadeIsReportedAndNothingIsCopied)
{
    QTemporaryDir dir;
    const QString defaults = dir.filePath("DefaultNotationTemplate/");
    ASSERT_TRUE(QDir().mkpath(defaults));
    writeFile(defaults + "Valve.json", kTemplate);
    // A plain file in the place of the parent makes creating the folder fail on any account,
    // whatever its permissions.
    writeFile(dir.filePath("file"), "a file where a folder should be");

    WarningLog log;
    Orlune::fillNotationTemplateFolder(dir.filePath("file/TextRemarkTemplate/"), defaults);
    // Copying is still tried after the folder could not be made, so each valid default adds its
    // own warning; here there is one.
    EXPECT_EQ(log.lines(), QStringList({"TextAnnotationTempWidget create text notation dir false !!!",
                                       "Valve.json DefaultNotationTemplate copy failed !!!"}));
}

// The templates that ship beside the program: a first start in Chinese gets Chinese names,
// categories and options (the built-in severity keeps its names, which are shown translated); any
// other language the English ones. Every shipped template passes the check a copy makes.
TEST(NotationTemplateFirstUse, AChineseFirstStartGetsChineseTemplates)
{
    // Both settings outlive the temporary objects used to reach them, so they are remembered here
    // and written back at the end.
    const QString previousFolder = Orlune::LocationsSetting().textNotationTemplatePath();
    const int previousLanguage = Orlune::InternationalSetting().newLanguage();
    struct Case { QLocale::Language language; QStringList names; bool chinese; };
    const Case cases[] = {
        {QLocale::English, {"Gas leak inspection.json", "Partial discharge inspection.json", "Quick note.json"}, false},
        {QLocale::Chinese, {QString::fromUtf8("局部放电巡检.json"), QString::fromUtf8("快速记录.json"),
                            QString::fromUtf8("气体泄漏巡检.json")}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QLocale::languageToString(c.language).toStdString());
        // A new directory for each language, because a folder that already exists is not filled.
        QTemporaryDir dir;
        const QString folder = dir.filePath("TextRemarkTemplate/");
        Orlune::LocationsSetting().setValue(Orlune::SettingKeys::kTextNotationTemplatePath, folder);
        Orlune::InternationalSetting().setValue(Orlune::SettingKeys::kNewLang, int(c.language));
        WarningLog log;
        Orlune::checkAndCopyNotationTemplate();
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
        ASSERT_EQ(filesIn(folder), c.names);
        for (const QString &name : c.names) {
            QFile file(folder + name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QJsonArray fields = QJsonDocument::fromJson(file.readAll()).object().value("Fields").toArray();
            // Without this check an unreadable or empty template would skip the loop below and
            // pass unseen.
            ASSERT_FALSE(fields.isEmpty()) << name.toStdString();
            for (const QJsonValue &field : fields) {
                if (field.toObject().value("FiledType").toString() == "builtin")
                    continue;
                QString words = field.toObject().value("Key").toString();
                for (const QJsonValue &option : field.toObject().value("Values").toArray())
                    words += option.toString();
                // Works in both directions: an English category must contain a Latin letter, and a
                // Chinese one must contain none in its name or options. A single option such as
                // CO2 in a Chinese template would fail.
                EXPECT_EQ(words.contains(QRegularExpression("[A-Za-z]")), !c.chinese) << words.toStdString();
            }
        }
    }
    Orlune::InternationalSetting().setValue(Orlune::SettingKeys::kNewLang, previousLanguage);
    Orlune::LocationsSetting().setValue(Orlune::SettingKeys::kTextNotationTemplatePath, previousFolder);
}
