/*
 * Exercises report templates against real files in a temporary folder: stream templates (.dat,
 * with a .png cover beside them), zip packages (.art), and the manager that lists a folder and
 * mirrors it in a menu. Small helpers write raw files and build a template through the factory,
 * which picks the kind from the path. Reading a page is bracketed by beginRead and endRead, and a
 * read before beginRead is expected to fail. The manager tests also share the stored
 * AccessibilitySetting, so they set it first and read it again once the manager is destroyed.
 */
#include "support/ReportSamples.h"
#include "support/QtPrinters.h"

#include "dovran/report/ReportTemplateMgr.h"
#include "dovran/svc/model/graphicsItem/ReportTemplatePackage.h"
#include "dovran/report/ReportTemplateV1.h"
#include "dovran/report/ReportTemplateV2.h"
#include "dovran/base/settings/AccessibilitySetting.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "platform/zorvik/CMenu.h"

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtGui/private/qzipwriter_p.h>
#include <gtest/gtest.h>
#include <memory>

// QStandardItem is no QObject, so Qt does not declare its pointer as a metatype by itself. The
// spy's value<QStandardItem *>() needs this, and the macro must stand outside any namespace.
Q_DECLARE_METATYPE(QStandardItem *)

using namespace Orlune;

namespace {

// A content page that keeps a logo picture in the package while it writes itself, as a logo cell
// does, and shows a known picture in the navigator.
class PageWithLogo : public ContentPageItemObj
{
public:
    // The explicit length 15 covers the byte 0x89 and the 14 characters after it, without the
    // closing null.
    QByteArray logo = QByteArray("\x89PNG-logo-bytes", 15);
    // Filled while the page writes itself, so its id and path are meaningful after a save, not
    // before.
    ManifestEntry logoEntry;

    bool writeXml(xmlDocPtr document, ReportTemplatePackage *package) override
    {
        // Adding the picture before the base class writes the page is what puts the logo ahead of
        // content.xml in the saved archive.
        logoEntry = package->addPicture(std::vector<char>(logo.begin(), logo.end()));
        return ContentPageItemObj::writeXml(document, package);
    }
    QPixmap entryPixmap() override
    {
        // Twice the expected thumbnail in both directions: 1200 x 1000 has to come out as 600 x
        // 500 with its proportions kept.
        QPixmap picture(1200, 1000);
        picture.fill(Qt::darkCyan);
        return picture;
    }
};

// Takes ownership of what the factory returns; the result is null when the suffix names no known
// kind.
std::unique_ptr<ReportTemplate> makeTemplate(const QString &path) { return std::unique_ptr<ReportTemplate>(ReportTemplate::create(path)); }

// Replaces the content of an existing file, which lets a test reuse one path. A failed ASSERT here
// leaves this helper but not the calling test. The bytes are flushed when the QFile goes out of
// scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// QDataStream writes big-endian by default, so version 10 becomes the four bytes 00 00 00 0a.
QByteArray streamWithVersion(qint32 version)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << version;
    return bytes;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder that is
// removed afterwards.
class ReportTemplates : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

} // namespace

// None of these files exists: the kind follows from the path alone. The suffix match is
// case-sensitive, and a base name loses just its last suffix, so Report.final.art gives
// Report.final.
TEST_F(ReportTemplates, FactoryPicksTheKindByTheExactSuffix)
{
    EXPECT_EQ(makeTemplate(path("T.ART")), nullptr);
    EXPECT_EQ(makeTemplate(path("T.Dat")), nullptr);
    EXPECT_EQ(makeTemplate(path("T")), nullptr);
    EXPECT_NE(dynamic_cast<ReportTemplateV2 *>(makeTemplate(path("T.art")).get()), nullptr);
    EXPECT_NE(dynamic_cast<ReportTemplateV1 *>(makeTemplate(path("T.dat")).get()), nullptr);
    EXPECT_EQ(ReportTemplate::baseName(ReportTemplate::normalisedPath("C:\\x\\y\\Report.final.art")), "Report.final");
    EXPECT_EQ(ReportTemplate::baseName("plain"), "plain");
    const auto v1 = makeTemplate("a\\b.dat");
    // The cover path keeps the folder and base name, swaps the suffix for .png and uses forward
    // slashes.
    EXPECT_EQ(static_cast<ReportTemplateV1 *>(v1.get())->coverPath(), "a/b.png");
}

// A file too short for the four-byte word, here with zero or two bytes, counts as version 11.
TEST_F(ReportTemplates, StreamTemplateVersionComesFromItsFirstWord)
{
    const struct
    {
        QByteArray bytes;
        int version;
    } cases[] = {{streamWithVersion(10), 10}, {streamWithVersion(11), 11}, {QByteArray(), 11}, {QByteArray("\0\0", 2), 11}};
    for (const auto &c : cases) {
        writeFile(path("v.dat"), c.bytes);
        const auto reportTemplate = makeTemplate(path("v.dat"));
        EXPECT_EQ(reportTemplate->version(), c.version) << c.bytes.toHex().constData();
        EXPECT_EQ(reportTemplate->name(), "v");
    }
    // No v.png exists yet, so the cover read has to fail and leave the buffer empty.
    std::vector<char> cover;
    EXPECT_FALSE(makeTemplate(path("v.dat"))->readCover(cover));
    EXPECT_TRUE(cover.empty());
    writeFile(path("v.png"), "cover");
    EXPECT_TRUE(makeTemplate(path("v.dat"))->readCover(cover));
    EXPECT_EQ(std::string(cover.begin(), cover.end()), "cover");
}

TEST_F(ReportTemplates, StreamTemplateFillsAContentPage)
{
    ContentPageItemObj source;
    QByteArray bytes = streamWithVersion(11);
    {
        // Append keeps the version word in front; without it the page would be written from
        // position 0, over that word.
        QDataStream stream(&bytes, QIODevice::WriteOnly | QIODevice::Append);
        source.writeStream(stream);
    }
    writeFile(path("page.dat"), bytes);
    const auto reportTemplate = makeTemplate(path("page.dat"));
    ContentPageItemObj page;
    EXPECT_FALSE(reportTemplate->readPage(&page)) << "before beginRead";
    reportTemplate->beginRead();
    EXPECT_TRUE(reportTemplate->readPage(&page));
    reportTemplate->endRead();
    // The cut removes the last three bytes, so the version is still intact and reading fails
    // inside the page data.
    writeFile(path("broken.dat"), bytes.left(bytes.size() - 3));
    const auto broken = makeTemplate(path("broken.dat"));
    broken->beginRead();
    EXPECT_FALSE(broken->readPage(&page));
    broken->endRead();
}

TEST_F(ReportTemplates, PackageSaveAndReopenRoundTripsAPageWithItsLogo)
{
    PageWithLogo page;
    ReportTemplateV2 writer;
    const QString file = path("Logo page.art");
    ASSERT_TRUE(writer.save(&page, file.toStdString()));

    // unzip -Z1 prints one name per line in archive order, so the comparison below also fixes the
    // order of writing. The final newline would give an empty part, hence SkipEmptyParts.
    const reporttest::Command listing = reporttest::run("unzip", {"-Z1", file});
    const QStringList entries = QString::fromUtf8(listing.out).split('\n', Qt::SkipEmptyParts);
    const QString logoPath = QString::fromStdString(page.logoEntry.fullPath);
    EXPECT_EQ(entries, (QStringList{logoPath, "content.xml", "thumbnail/thumbnail.png", "manifest.xml"}));
    EXPECT_EQ(QImage::fromData(reporttest::zipEntry(file, "thumbnail/thumbnail.png")).size(), QSize(600, 500));

    const auto reopened = makeTemplate(file);
    EXPECT_EQ(reopened->name(), "Logo page");
    // Borrowed from the reopened template, which must outlive each use of this pointer.
    auto *package = static_cast<ReportTemplateV2 *>(reopened.get())->package();
    // The archive holds four files, yet the package counts three entries.
    EXPECT_EQ(package->entries().size(), 3u);
    EXPECT_EQ(package->entry(page.logoEntry.id).kind, ManifestEntry::PngPicture);
    ContentPageItemObj read;
    EXPECT_FALSE(reopened->readPage(&read)) << "no reader before beginRead";
    reopened->beginRead();
    EXPECT_TRUE(reopened->readPage(&read));
    std::vector<char> logo;
    ASSERT_TRUE(package->readFile(package->entry(page.logoEntry.id).fullPath, logo));
    EXPECT_EQ(QByteArray(logo.data(), int(logo.size())), page.logo);
    reopened->endRead();
    std::vector<char> cover;
    EXPECT_TRUE(reopened->readCover(cover));
    EXPECT_EQ(QImage::fromData(QByteArray(cover.data(), int(cover.size()))).size(), QSize(600, 500));

    // Saving again over the file leaves no entry of the older package in the manifest.
    PageWithLogo second;
    ASSERT_TRUE(ReportTemplateV2().save(&second, file.toStdString()));
    const auto again = makeTemplate(file);
    EXPECT_EQ(static_cast<ReportTemplateV2 *>(again.get())->package()->entries().size(), 3u);
}

// A save can fail for want of a page or because the page refuses to write itself; either way the
// old bytes must survive.
TEST_F(ReportTemplates, AFailedSaveKeepsTheOlderTemplate)
{
    writeFile(path("kept.art"), "older template");
    ReportTemplatePackage package;
    ReportTemplateV2 writer;
    ContentPageItemObj *noPage = nullptr;
    EXPECT_FALSE(writer.save(noPage, path("kept.art").toStdString()));
    class RefusingPage : public ContentPageItemObj
    {
        // Returning false is how a page reports that it could not write itself. The override is
        // private here but still reached through the virtual call.
        bool writeXml(xmlDocPtr, ReportTemplatePackage *) override { return false; }
    } refusing;
    EXPECT_FALSE(writer.save(&refusing, path("kept.art").toStdString()));
    QFile kept(path("kept.art"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("older template"));
    // Hidden files are listed too, so a temporary file left behind by a failed save would show up.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.art"});
}

// Two dots in a row are refused even inside a name (x..y), while a single dot is accepted (a.b).
// The null character is joined on as a QChar because a plain literal would end there.
TEST_F(ReportTemplates, NamesThatWouldLeaveTheTemplateFolderAreRefused)
{
    const struct
    {
        QString name;
        bool safe;
    } cases[] = {
        {"Report 1", true}, {QStringLiteral("报告"), true}, {"a.b", true}, {"", false}, {".", false}, {"..", false},
        {"../x", false}, {"a/b", false}, {"a\\b", false}, {QString("a") + QChar(0) + "b", false}, {"a\nb", false},
        {"x..y", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReportTemplate::isSafeName(c.name), c.safe) << qPrintable(c.name);
    const auto reportTemplate = makeTemplate(path("t.art"));
    // The first call has the unacceptable name as its target, the second as its source.
    EXPECT_FALSE(reportTemplate->rename("t", "../../escape"));
    EXPECT_FALSE(reportTemplate->rename("../t", "u"));
}

TEST_F(ReportTemplates, ManagerListsThePackageTemplatesByName)
{
    for (const char *name : {"b.art", "A.art", "c.ART", "logo.png", "2.art"})
        writeFile(path(name), QByteArray());
    // Stored before the manager is built, because the manager takes its selection from the
    // setting.
    AccessibilitySetting().setReportTemplate(ReportTemplateInfo{"Stored", "LargeCommon", true, false, true, false});
    {
        ReportTemplateMgr manager(nullptr, m_dir.path() + "/");
        ASSERT_NE(manager.templateModel(), nullptr);
        QStringList names;
        for (int row = 0; row < manager.templateModel()->rowCount(); ++row)
            names << manager.templateModel()->item(row)->data(ReportTemplateMgr::templateNameRole).toString();
        // Of the five files, c.ART fails the case-sensitive suffix match and logo.png is no
        // template. The rest appear sorted, not in the order of creation.
        EXPECT_EQ(names, (QStringList{"2", "A", "b"}));
        EXPECT_NE(manager.templateByName("2"), nullptr);
        EXPECT_EQ(manager.templateByName("2.art"), nullptr);
        EXPECT_EQ(manager.templateByName(""), nullptr);
        // The selection keeps the stored name although the folder has no template called Stored.
        EXPECT_EQ(manager.templateSelection().templateName, "Stored");
        EXPECT_EQ(manager.fixedTemplateModel()->rowCount(), 2);

        ASSERT_NE(manager.switchMenu(), nullptr);
        EXPECT_EQ(manager.switchMenu()->objectName(), "SwitchTemplate");
        const QList<QAction *> actions = manager.switchMenu()->actions();
        ASSERT_EQ(actions.size(), 3);
        // Must come before the spy, which looks up the signal's argument types when it is
        // constructed.
        qRegisterMetaType<QStandardItem *>();
        QSignalSpy picked(&manager, &ReportTemplateMgr::signalReportTemplateSelected);
        actions.at(1)->trigger();
        actions.at(2)->trigger();
        ASSERT_EQ(picked.count(), 2);
        // Index 1 is the second emission, from the action of row 2, whose item is b.
        EXPECT_EQ(picked.at(1).at(0).value<QStandardItem *>()->text(), "b");
        EXPECT_FALSE(actions.at(1)->isChecked()) << "the actions are exclusive";
        EXPECT_TRUE(actions.at(2)->isChecked());

        // Name lookup and menu both follow the model: the actions go from three to two and back to
        // three. The menu is asked again because the list taken earlier is a copy.
        manager.templateModel()->removeRow(0);
        EXPECT_EQ(manager.templateByName("2"), nullptr);
        EXPECT_EQ(manager.switchMenu()->actions().size(), 2);
        manager.templateModel()->appendRow(new QStandardItem("New"));
        EXPECT_EQ(manager.switchMenu()->actions().size(), 3);
    }
    // Read after the inner scope, so that the manager's destructor has already run.
    EXPECT_EQ(AccessibilitySetting().reportTemplate().templateName, "Stored") << "the choice is written back unchanged";
}

// With a missing folder there is neither model nor menu, and lookups give null. Comparing the
// whole structure shows that no field of the stored choice changed.
TEST_F(ReportTemplates, ManagerWithoutFolderLeavesTheStoredChoiceAlone)
{
    const ReportTemplateInfo stored{"Mine", "Electricity", true, true, false, false};
    AccessibilitySetting().setReportTemplate(stored);
    {
        ReportTemplateMgr manager(nullptr, path("missing") + "/");
        EXPECT_EQ(manager.templateModel(), nullptr);
        EXPECT_EQ(manager.switchMenu(), nullptr);
        EXPECT_EQ(manager.templateByName("Mine"), nullptr);
    }
    EXPECT_EQ(AccessibilitySetting().reportTemplate(), stored);
}

TEST_F(ReportTemplates, ContentModeTextTranslatesTheKnownKeysOnly)
{
    EXPECT_EQ(ReportTemplateMgr::contentModeText("Custom"), "Custom");
    // The expected text goes through the same translate call, so the comparison holds with or
    // without a translation installed.
    EXPECT_NE(ReportTemplateMgr::contentModeText("Electricity"), "Electricity");
    EXPECT_EQ(ReportTemplateMgr::contentModeText("Electricity"),
              QCoreApplication::translate("Orlune::ReportTemplateMgr", "ElectricPowerRKyMpUJjlJ"));
}

TEST_F(ReportTemplates, AHostilePageDocumentIsRefusedWithoutExpandingAnything)
{
    // Lists content.xml as the page document, so the package has an entry leading to the content
    // under test.
    const QByteArray manifest =
        "<manifest manifest-version=\"1.0\"><file-entry media-type=\"text/xml\" id=\"c\" full-path=\"content.xml\"/></manifest>";
    // Each entity repeats the previous one ten times: a is 10 characters, b 100, and so on to f
    // with 1,000,000. The second document instead refers to an external file.
    const QByteArray laughs =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Page [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>\n"
        "<Page><type>&f;</type></Page>";
    const QByteArray external = "<?xml version=\"1.0\"?>\n<!DOCTYPE Page [<!ENTITY s SYSTEM \"file:///etc/passwd\">]>\n"
                                "<Page><type>&s;</type></Page>";
    for (const QByteArray &content : {laughs, external}) {
        const QString file = path("hostile.art");
        QFile::remove(file);
        {
            // The scope matters: QZipWriter finishes the archive's directory when it is destroyed,
            // which must happen before the template opens the file.
            QZipWriter zip(file);
            zip.addFile("content.xml", content);
            zip.addFile("manifest.xml", manifest);
        }
        const auto reportTemplate = makeTemplate(file);
        ContentPageItemObj page;
        reportTemplate->beginRead();
        EXPECT_FALSE(reportTemplate->readPage(&page));
        reportTemplate->endRead();
    }
}
