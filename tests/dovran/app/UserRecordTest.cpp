/*
 * Checks what the record objects leave on disk: which file a value goes to, the group and key it
 * is stored under, when the file is written at all, and who may read it. Tests that write do so
 * from a record in an inner block, so the object is destroyed before the file is examined. Shared
 * values and cover page cells live in two different files.
 */
#include "AppTestSupport.h"

#include "dovran/app/record/CoverPageTableRecord.h"
#include "dovran/app/record/UserDataRecord.h"
#include "dovran/base/text/SharedConstants.h"
#include "platform/os/PublicFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

using namespace Orlune;

namespace {

class UserRecord : public apptest::FreshStoreTest
{
};

// Groups come back as nested objects keyed by group name. Reading goes past the record classes, so
// a mistake that their writer and reader share still shows.
QJsonObject storedRecord() { return apptest::readIniWithPython(userRecordFilePath()); }

} // namespace

TEST_F(UserRecord, LivesAtTheFixedPublicPath)
{
    EXPECT_EQ(userRecordFilePath(), platform::usersRoot() + "Public/Keldra/UserRecord.ini");
}

TEST_F(UserRecord, FirstConstructionWritesOnlyTheHeader)
{
    { BaseRecord record; }
    const QJsonObject stored = storedRecord();
    EXPECT_EQ(stored.keys(), QStringList{"BaseRecord"});
    const QJsonObject header = stored["BaseRecord"].toObject();
    // QJsonObject returns its keys sorted, so this list is alphabetical and says nothing about the
    // order in the file.
    EXPECT_EQ(header.keys(), (QStringList{"Application", "Organization", "RecordVersion"}));
    EXPECT_EQ(header["RecordVersion"].toString(), "V1.1.0");
    EXPECT_EQ(header["Organization"].toString(), "Brenholt");
    EXPECT_EQ(header["Application"].toString(), "Keldra");
}

// The header is stamped by every record object; a file that already holds it is not written
// again (a rewrite replaces the file, so its inode would change), sparing a disk wait per start.
TEST_F(UserRecord, AnUnchangedRecordIsNotRewritten)
{
    { BaseRecord record; }
    struct stat first {};
    ASSERT_EQ(stat(QFile::encodeName(userRecordFilePath()).constData(), &first), 0);
    { UserDataRecord record; }
    { BaseRecord record; }
    struct stat again {};
    ASSERT_EQ(stat(QFile::encodeName(userRecordFilePath()).constData(), &again), 0);
    EXPECT_EQ(again.st_ino, first.st_ino);
    { UserDataRecord record; record.setValue(UserDataRecord::kReportFormat, 1); }
    ASSERT_EQ(stat(QFile::encodeName(userRecordFilePath()).constData(), &again), 0);
    EXPECT_NE(again.st_ino, first.st_ino) << "a real change is written";
}

TEST_F(UserRecord, MissingFileReadsAsDefaults)
{
    UserDataRecord record;
    EXPECT_EQ(record.reportFormat(), 0);
    EXPECT_EQ(record.exportReportPath(), QString());
}

TEST_F(UserRecord, ExportValuesAreReadBackByAnotherRecord)
{
    {
        UserDataRecord record;
        // An unquoted semicolon starts a comment in many INI dialects, so this name shows whether
        // the text survives in full.
        record.setValue(UserDataRecord::kReportName, "Plant 4; north hall");
        record.setValue(UserDataRecord::kReportFormat, 2);
        record.setValue(UserDataRecord::kExportReportPath, "/srv/reports/");
    }
    UserDataRecord again;
    EXPECT_EQ(again.reportFormat(), 2);
    EXPECT_EQ(again.exportReportPath(), "/srv/reports/");
    const QJsonObject group = storedRecord()["UserDataRecord"].toObject();
    EXPECT_EQ(group["ReportName"].toString(), "Plant 4; north hall");
    // The file holds text only, so the number 2 comes back as a string.
    EXPECT_EQ(group["ReportFormat"].toString(), "2");
}

TEST_F(UserRecord, CoverTableCellsAreKeyedByRowAndColumnRunTogether)
{
    {
        CoverPageTableRecord record;
        // Text and number differ by position, so swapped indexes would show: row 1, column 0
        // stores r1c0 and 10, while row 0, column 1 stores r0c1 and 1.
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column)
                record.setCoverPageTableCell(QStringLiteral("r%1c%2").arg(row).arg(column),
                                             row == column, row * 10 + column, row, column);
        }
        // A two-digit column: row 1 and column 12 give keys ending in 112, with no separator.
        record.setCoverPageTableCell("wide", false, "prop", 1, 12);
    }
    const QJsonObject group = apptest::readIniWithPython(personalRecordFilePath())["UserDataRecord"].toObject();
    QStringList expectedKeys;
    for (const char *cell : {"00", "01", "10", "11", "112"}) {
        for (const char *part : {"CoverPageTableCellDocPropertyID", "CoverPageTableCellRelevanyType",
                                 "CoverPageTableCellText"})
            expectedKeys << QStringLiteral("%1\\%2").arg(part, cell);
    }
    // Five cells with three keys each make 15 entries, sorted to match the order in which
    // QJsonObject lists its keys. Comparing whole lists also catches an extra key.
    expectedKeys.sort();
    EXPECT_EQ(group.keys(), expectedKeys);
    EXPECT_EQ(group["CoverPageTableCellText\\10"].toString(), "r1c0");
    EXPECT_EQ(group["CoverPageTableCellRelevanyType\\11"].toString(), "true");
    EXPECT_EQ(group["CoverPageTableCellRelevanyType\\01"].toString(), "false");
    EXPECT_EQ(group["CoverPageTableCellDocPropertyID\\11"].toString(), "11");
    EXPECT_EQ(group["CoverPageTableCellText\\112"].toString(), "wide");
}

TEST_F(UserRecord, CoverTableCellsStayPrivateToTheUser)
{
    struct stat status {};
    const QByteArray path = QFile::encodeName(personalRecordFilePath());
    const QByteArray folder = QFile::encodeName(QFileInfo(personalRecordFilePath()).absolutePath());
    // Without the folder the record has to create it, which lets the test check the mode of a new
    // folder as well as of a new file.
    QDir(QString::fromLocal8Bit(folder)).removeRecursively();
    {
        CoverPageTableRecord record;
        record.setCoverPageTableCell("Northern Chemicals, +49 30 1234567", false, QString(), 0, 1);
    }
    ASSERT_EQ(::stat(path.constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder.constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u) << "a folder made for the record";
    EXPECT_FALSE(QFile::exists(userRecordFilePath())) << "nothing of it in the public record";

    // Opened to all readers on purpose, to see that the next write restores 0600 on a file that
    // already exists.
    ASSERT_EQ(::chmod(path.constData(), 0644), 0);
    {
        CoverPageTableRecord record;
        record.setCoverPageTableCell("changed", false, QString(), 0, 1);
    }
    ASSERT_EQ(::stat(path.constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "a record made readable by others is taken back";
    // Shows that the second write also stored its value and did not merely reset the mode.
    EXPECT_EQ(apptest::readIniWithPython(personalRecordFilePath())["UserDataRecord"].toObject()
                  ["CoverPageTableCellText\\01"].toString(),
              "changed");
}
