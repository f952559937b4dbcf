/*
 * Exercises report template packages, ZIP archives whose manifest lists the entries by id, media
 * type and path, on real files in a temporary folder. For reading, a package is opened, then its
 * reader, and only then can entries be taken by path. For writing, a package is started, given a
 * writer, filled with pictures and content, given its manifest and finished, which puts the file
 * in place. Archives for the reading tests come from Qt's own ZIP writer, so they do not depend on
 * the package's writing side. Manifests can also be parsed straight from bytes, without an
 * archive.
 */
#include "support/ReportSamples.h"
#include "support/QtPrinters.h"

#include "dovran/svc/model/graphicsItem/ReportTemplatePackage.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtGui/private/qzipwriter_p.h>
#include <gtest/gtest.h>

using namespace Orlune;
using reporttest::Command;
using reporttest::run;

namespace {

// A ZIP archive of the given entries, written by Qt's writer with the compression chosen.
void writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries, QZipWriter::CompressionPolicy policy)
{
    QZipWriter zip(path);
    // The policy applies to the files added after it, so it has to be set first.
    zip.setCompressionPolicy(policy);
    for (const auto &entry : entries)
        zip.addFile(entry.first, entry.second);
    // Writes the central directory; until then the file is not a complete archive.
    zip.close();
}

// Wraps the given entries in a manifest root. The manifest: prefix is not declared here, so the
// parser has to cope with a prefix that has no namespace.
QByteArray manifest(const QString &children)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest manifest-version=\"1.0\">%1</manifest>\n")
        .arg(children)
        .toUtf8();
}

std::vector<char> bytesOf(const QByteArray &data) { return std::vector<char>(data.begin(), data.end()); }

class TemplatePackage : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(TemplatePackage, ManifestReadsBothEntryNamesAndSkipsIncompleteEntries)
{
    ReportTemplatePackage package;
    // b1 is listed before a1 to show the sorting. "IMG/PNG" differs from "img/png" in case only,
    // and c1 therefore falls back to Content.
    ASSERT_TRUE(package.parseManifest(manifest(
        "<manifest:file-entry media-type=\"img/png\" id=\"b1\" full-path=\"picture/b1.png\"/>"
        "<manifest:file-entry media-type=\"text/xml\" id=\"a1\" full-path=\"content.xml\"/>"
        "<manifest:file-entry media-type=\"IMG/PNG\" id=\"c1\" full-path=\"picture/c1.png\"/>"
        "<manifest:file-entry media-type=\"img/png\" id=\"d1\"/>")));
    const std::vector<ManifestEntry> written = package.entries();
    ASSERT_EQ(written.size(), 3u) << "the entry without full-path is skipped";
    EXPECT_EQ(written[0].id, "a1") << "ascending id order";
    EXPECT_EQ(written[1].kind, ManifestEntry::PngPicture);
    EXPECT_EQ(written[2].kind, ManifestEntry::Content) << "media types are compared exactly";

    ReportTemplatePackage handMade;
    ASSERT_TRUE(handMade.parseManifest(manifest(
        "<file-entry media-type=\"thumbnail/png\" id=\"t\" full-path=\"thumbnail/thumbnail.png\"/>"
        "<manifest:file-entry media-type=\"img/png\" id=\"p\" full-path=\"picture/p.png\"/>")));
    ASSERT_EQ(handMade.entries().size(), 1u) << "with both, only file-entry counts";
    EXPECT_EQ(handMade.entry("t").kind, ManifestEntry::Thumbnail);
    // An unknown id gives an entry with an empty id, which callers can test for.
    EXPECT_TRUE(handMade.entry("unknown").id.empty());

    for (const QByteArray &bad : {QByteArray(), QByteArray("<manifest"), QByteArray("not xml at all")})
        EXPECT_FALSE(ReportTemplatePackage().parseManifest(bad)) << bad.constData();
}

TEST_F(TemplatePackage, ReadFileTakesTheExactPathOfStoredAndDeflatedEntries)
{
    // 5000 equal bytes compress well, so the deflated archive really differs from the stored one.
    const QByteArray content(5000, 'c');
    for (const auto policy : {QZipWriter::NeverCompress, QZipWriter::AlwaysCompress}) {
        const QString archive = path(policy == QZipWriter::NeverCompress ? "stored.art" : "deflated.art");
        // The archive has no manifest.xml, and open() still succeeds; readFile goes by the path in
        // the archive, not by the manifest.
        writeZip(archive, {{"picture/", QByteArray()}, {"content.xml", content}, {"Pictures/x.png", "png"}}, policy);
        ReportTemplatePackage package;
        ASSERT_TRUE(package.open(archive.toStdString()));
        std::vector<char> bytes;
        EXPECT_FALSE(package.readFile("content.xml", bytes)) << "no reader open";
        package.openReader();
        ASSERT_TRUE(package.readFile("content.xml", bytes));
        EXPECT_EQ(bytes, bytesOf(content));
        EXPECT_FALSE(package.readFile("Content.xml", bytes)) << "paths are compared exactly";
        EXPECT_FALSE(package.readFile("picture/", bytes)) << "folders are not files";
        EXPECT_FALSE(package.readFile("missing", bytes));
        package.closeReader();
    }
    // An outside tool confirms the method: defN marks a deflated entry, so the second round did
    // test inflating.
    const Command listing = run("zipinfo", {path("deflated.art")});
    EXPECT_TRUE(listing.out.contains("defN")) << listing.out.constData();
}

TEST_F(TemplatePackage, IdsAreSixteenCharactersOfTheAlphabetAndDiffer)
{
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString id = QString::fromStdString(ReportTemplatePackage::newId());
        EXPECT_TRUE(QRegularExpression("^[0-9a-z]{16}$").match(id).hasMatch()) << qPrintable(id);
        // A set drops duplicates, so 50 members at the end mean 50 different ids.
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 50);
}

TEST_F(TemplatePackage, WrittenPackageListsItsEntriesAndAddsNothingForEmptyPictures)
{
    ReportTemplatePackage package;
    package.startNew(path("new.art").toStdString());
    ASSERT_TRUE(package.createWriter());
    // Empty picture data gives an entry without an id and must leave no trace; the count of two
    // entries further down confirms it.
    EXPECT_TRUE(package.addPicture({}).id.empty());
    const ManifestEntry picture = package.addPicture(bytesOf("PNGDATA"));
    EXPECT_EQ(picture.fullPath, "picture/" + picture.id + ".png");
    const QByteArray xml("<Page/>");
    EXPECT_EQ(package.addEntry(xml.constData(), std::size_t(xml.size()), ManifestEntry::Content).fullPath, "content.xml");
    ASSERT_TRUE(package.writeManifest());
    EXPECT_FALSE(QFile::exists(path("new.art"))) << "only the finished package replaces the file";
    ASSERT_TRUE(package.finishWriter(true));
    // Hidden files are listed too, so a temporary file left behind by the writer would show up.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"new.art"});

    const QByteArray written = reporttest::zipEntry(path("new.art"), "manifest.xml");
    EXPECT_TRUE(written.contains("<manifest:file-entry media-type=\"img/png\" id=\"" + QByteArray::fromStdString(picture.id)))
        << written.constData();
    EXPECT_FALSE(written.contains("xmlns")) << "the prefix is bound to no namespace";
    ReportTemplatePackage reread;
    ASSERT_TRUE(reread.open(path("new.art").toStdString()));
    // The two are the picture and content.xml; the manifest does not list itself.
    EXPECT_EQ(reread.entries().size(), 2u);
    EXPECT_EQ(reread.entry(picture.id).kind, ManifestEntry::PngPicture);
}

TEST_F(TemplatePackage, HostileArchivesAreRefusedOrReadHarmlessly)
{
    // Each entity repeats the one before ten times: a has 10 characters, b 100, and f 1,000,000.
    // Expanding the three attributes would take 3 million characters from a text of a few hundred.
    const QByteArray laughs =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE manifest [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>\n"
        "<manifest><file-entry media-type=\"&f;\" id=\"&f;\" full-path=\"&f;\"/></manifest>";
    EXPECT_FALSE(ReportTemplatePackage().parseManifest(laughs));
    // The file exists and is readable, so the refusal below cannot come from a missing file.
    QFile secret(path("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("top secret");
    secret.close();
    const QByteArray external = "<?xml version=\"1.0\"?>\n<!DOCTYPE manifest [<!ENTITY s SYSTEM \"file://" + path("secret.txt").toUtf8()
        + "\">]>\n<manifest><file-entry media-type=\"img/png\" id=\"x\" full-path=\"&s;\"/></manifest>";
    ReportTemplatePackage externalPackage;
    EXPECT_FALSE(externalPackage.parseManifest(external));
    EXPECT_TRUE(externalPackage.entries().empty());

    // An entry whose header declares 2 GB is refused before anything is inflated.
    const QString huge = path("huge.art");
    writeZip(huge, {{"content.xml", QByteArray(1000, 'x')}}, QZipWriter::NeverCompress);
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray zip = file.readAll();
    // Finds the signature of the central directory header. The local header of the only entry
    // starts at offset 0.
    const int central = zip.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    // Little-endian bytes of 0x80000000, which is 2,147,483,648 or 2 GB.
    const char declared[4] = {0, 0, 0, char(0x80)};
    // The uncompressed size is at offset 24 of the central header and at offset 22 of the local
    // one. Both are changed so that they agree, and four bytes replace four, so no other offset
    // moves.
    zip.replace(central + 24, 4, declared, 4);
    zip.replace(22, 4, declared, 4);
    file.seek(0);
    file.write(zip);
    file.close();
    ReportTemplatePackage package;
    package.open(huge.toStdString());
    package.openReader();
    std::vector<char> bytes;
    EXPECT_FALSE(package.readFile("content.xml", bytes));

    // A small archive that inflates beyond the limit is refused too.
    const QString bomb = path("bomb.art");
    // Zeros deflate to a tiny fraction: the entry is 1024 bytes over the limit while the archive
    // stays below 1 MiB, so the archive's own size gives no hint.
    writeZip(bomb, {{"content.xml", QByteArray(int(ReportTemplatePackage::kMaxEntryBytes) + 1024, '\0')}}, QZipWriter::AlwaysCompress);
    EXPECT_LT(QFileInfo(bomb).size(), 1 << 20);
    ReportTemplatePackage bombPackage;
    bombPackage.open(bomb.toStdString());
    bombPackage.openReader();
    EXPECT_FALSE(bombPackage.readFile("content.xml", bytes));
}
