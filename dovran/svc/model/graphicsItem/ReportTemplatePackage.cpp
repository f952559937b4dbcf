/*
 * Stores a report template as a ZIP archive and loads it again, reading through QuaZip and writing
 * through QZipWriter. To read, open() fills the manifest map and closes the archive again, so
 * openReader() has to come before further readFile() calls. To write, startNew() and
 * createWriter() come first, then the adds, each of which records its entry in the map, then
 * writeManifest(), which lists what the map holds by then, and last finishWriter(true). Path and
 * manifest map are shared by both directions. A failed write is remembered in m_writeFailed and
 * keeps the package from replacing the file.
 */
#include "dovran/svc/model/graphicsItem/ReportTemplatePackage.h"

#include "dovran/report/writer/ReportOutputFile.h"
#include "dovran/svc/model/graphicsItem/TemplateXml.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"

#include <QBuffer>
#include <QtGui/private/qzipwriter_p.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <random>

namespace Orlune {

namespace {

// newId() takes its random numbers modulo 36, the count of these characters, so a change here has
// to be made there too.
const char kIdAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr int kIdLength = 16;
const QSize kThumbnailSize(600, 848);

// Returns a copy of the attribute's value. An absent attribute and an empty one both give "", and
// only present tells them apart.
std::string attribute(xmlNodePtr node, const char *name, bool *present)
{
    xmlChar *value = xmlGetProp(node, BAD_CAST name);
    *present = value != nullptr;
    const std::string text = value ? reinterpret_cast<const char *>(value) : "";
    // The value is an allocated copy that the caller has to free; for an absent attribute this is
    // a null pointer, which is accepted.
    xmlFree(value);
    return text;
}

// Content and thumbnail have one fixed path each, so the id matters only for pictures: a
// PngPicture with id "x1" goes to "picture/x1.png".
std::string pathOfKind(ManifestEntry::MediaKind kind, const std::string &id)
{
    switch (kind) {
    case ManifestEntry::Content: return "content.xml";
    case ManifestEntry::Thumbnail: return "thumbnail/thumbnail.png";
    case ManifestEntry::JpegPicture: return "picture/" + id + ".jpeg";
    case ManifestEntry::PngPicture: return "picture/" + id + ".png";
    }
    return std::string();
}

} // namespace

ReportTemplatePackage::ReportTemplatePackage() = default;

ReportTemplatePackage::~ReportTemplatePackage() { reset(); }

// Also the destructor's work: an unfinished write is discarded here, so the temporary file does
// not outlive the package.
bool ReportTemplatePackage::reset()
{
    closeReader();
    finishWriter(false);
    m_path.clear();
    m_manifest.clear();
    return true;
}

bool ReportTemplatePackage::open(const std::string &path)
{
    if (path.empty())
        return false;
    m_path = path;
    openReader();
    // An archive that could not be opened shows up here as a manifest that is not found, which
    // counts as success, so a path without a file yet opens with no entries.
    if (!readManifest()) {
        reset();
        return false;
    }
    closeReader();
    return true;
}

void ReportTemplatePackage::startNew(const std::string &path)
{
    reset();
    m_path = path;
}

// True means that a path was set and a reader made, not that the archive could be opened;
// readFile() asks the QuaZip object itself for that.
bool ReportTemplatePackage::openReader()
{
    if (m_path.empty())
        return false;
    closeReader();
    m_contentRefused = false;
    m_reader = std::make_unique<QuaZip>(QString::fromStdString(m_path));
    // Set before any entry name is read, because readFile() compares the decoded names with the
    // wanted path.
    m_reader->setFileNameCodec("UTF-8");
    m_reader->open(QuaZip::mdUnzip);
    m_readerOpen = true;
    return true;
}

void ReportTemplatePackage::closeReader()
{
    if (m_reader && m_reader->isOpen())
        m_reader->close();
    m_reader.reset();
    m_readerOpen = false;
}

bool ReportTemplatePackage::readManifest()
{
    std::vector<char> bytes;
    if (!readFile("manifest.xml", bytes))
        return true;
    return parseManifest(QByteArray(bytes.data(), int(bytes.size())));
}

// Adds to the manifest map without emptying it; of two entries with the same id the later one
// stays.
bool ReportTemplatePackage::parseManifest(const QByteArray &bytes)
{
    xmlDocPtr document = parseTemplateXml(bytes);
    xmlNodePtr root = document ? xmlDocGetRootElement(document) : nullptr;
    if (!root) {
        xmlFreeDoc(document);
        return false;
    }
    std::vector<xmlNodePtr> children = xmlChildrenByName(root, "file-entry");
    // writeManifest() writes the prefix as part of the element name without declaring a namespace,
    // and libxml2 then keeps it in the node's name. With a declared prefix the name is plain
    // "file-entry", which the first search finds.
    if (children.empty())
        children = xmlChildrenByName(root, "manifest:file-entry");
    for (xmlNodePtr child : children) {
        bool hasId = false, hasPath = false, hasType = false;
        ManifestEntry entry;
        entry.id = attribute(child, "id", &hasId);
        entry.fullPath = attribute(child, "full-path", &hasPath);
        entry.kind = kindOfMediaType(attribute(child, "media-type", &hasType));
        // All three attributes must be present, though they may be empty. A media type that is not
        // recognised does not drop the entry; it becomes Content.
        if (hasId && hasPath && hasType)
            m_manifest[entry.id] = entry;
    }
    xmlFreeDoc(document);
    return true;
}

std::vector<ManifestEntry> ReportTemplatePackage::entries() const
{
    std::vector<ManifestEntry> all;
    for (const auto &each : m_manifest)
        all.push_back(each.second);
    return all;
}

ManifestEntry ReportTemplatePackage::entry(const std::string &id) const
{
    const auto found = m_manifest.find(id);
    return found == m_manifest.end() ? ManifestEntry() : found->second;
}

// Each match overwrites the one before, so the greatest id wins. Ids are random, so this says
// nothing about which entry was added last.
std::string ReportTemplatePackage::lastIdOfKind(ManifestEntry::MediaKind kind) const
{
    std::string id;
    for (const auto &each : m_manifest)
        if (each.second.kind == kind)
            id = each.first;
    return id;
}

// Walks the archive from its first entry and so moves the reader's current entry, although the
// method is const. bytes is changed only on success.
bool ReportTemplatePackage::readFile(const std::string &path, std::vector<char> &bytes) const
{
    if (!m_readerOpen || !m_reader || !m_reader->isOpen())
        return false;
    const QString wanted = QString::fromStdString(path);
    for (bool more = m_reader->goToFirstFile(); more; more = m_reader->goToNextFile()) {
        QuaZipFileInfo64 info;
        // Folders and symbolic links are passed over even when the name fits, and the walk goes on
        // to a later entry of the same name.
        if (!m_reader->getCurrentFileInfo(&info) || info.name != wanted || info.name.endsWith('/') || info.isSymbolicLink())
            continue;
        // The declared size is checked first, so an entry that admits to being too large is
        // refused before anything is inflated.
        if (info.uncompressedSize > quint64(kMaxEntryBytes))
            return false;
        QuaZipFile file(m_reader.get());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QByteArray data;
        char chunk[65536];
        for (;;) {
            const qint64 got = file.read(chunk, sizeof chunk);
            // The declared size may be wrong, so the inflated bytes are counted as well. Exactly
            // 33554432 bytes are still accepted, one more is refused.
            if (got < 0 || data.size() + got > kMaxEntryBytes) {
                file.close();
                return false;
            }
            if (got == 0)
                break;
            data.append(chunk, int(got));
        }
        file.close();
        // Asked only after close(), because the checksum of a fully read entry is compared when it
        // is closed.
        if (file.getZipError() != UNZ_OK)
            return false;
        bytes.assign(data.constData(), data.constData() + data.size());
        return true;
    }
    return false;
}

// Throws away an unfinished write first. The manifest map is left as it is, so startNew() is what
// gives a new package an empty one.
bool ReportTemplatePackage::createWriter()
{
    if (m_path.empty())
        return false;
    finishWriter(false);
    m_output = std::make_unique<ReportOutputFile>(QString::fromStdString(m_path), ReportOutputFile::FileFactory());
    if (!m_output->open()) {
        m_output.reset();
        return false;
    }
    m_writer = std::make_unique<QZipWriter>(&m_output->file());
    m_writeFailed = false;
    return true;
}

// True only when the file at the path was replaced; finishWriter(false) therefore returns false
// even when discarding went well.
bool ReportTemplatePackage::finishWriter(bool keep)
{
    if (!m_writer)
        return false;
    // Closing writes the ZIP directory at the end of the archive, so it has to come before the
    // commit.
    m_writer->close();
    const bool written = m_writer->status() == QZipWriter::NoError && !m_writeFailed;
    // The writer points to the file inside m_output and must be gone before m_output is.
    m_writer.reset();
    bool committed = false;
    if (keep && written)
        committed = m_output->commit();
    else
        m_output->discard();
    m_output.reset();
    return committed;
}

// Gives the data a new id, writes it at the path of its kind and records it for writeManifest().
// An empty entry means that nothing was accepted: no data or no writer. A write error still
// returns a filled entry and shows only in the results of writeManifest() and finishWriter().
ManifestEntry ReportTemplatePackage::addEntry(const char *data, std::size_t size, ManifestEntry::MediaKind kind)
{
    if (!data || size == 0 || !m_writer)
        return ManifestEntry();
    ManifestEntry entry;
    entry.id = newId();
    entry.kind = kind;
    entry.fullPath = pathOfKind(kind, entry.id);
    if (!entry.fullPath.empty()) {
        m_writer->addFile(QString::fromStdString(entry.fullPath), QByteArray(data, int(size)));
        if (m_writer->status() != QZipWriter::NoError || m_output->file().error() != QFileDevice::NoError)
            m_writeFailed = true;
    }
    m_manifest[entry.id] = entry;
    return entry;
}

// The bytes are stored unconverted under a ".png" path, so they have to be PNG data already.
ManifestEntry ReportTemplatePackage::addPicture(const std::vector<char> &bytes)
{
    if (bytes.empty())
        return ManifestEntry();
    return addEntry(bytes.data(), bytes.size(), ManifestEntry::PngPicture);
}

// Has to follow the other adds, since an entry added later would not be listed. The manifest goes
// to the writer directly and so does not list itself. An earlier failed add makes this return
// false too.
bool ReportTemplatePackage::writeManifest()
{
    if (!m_writer)
        return false;
    xmlDocPtr document = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr root = xmlNewDocNode(document, nullptr, BAD_CAST "manifest", nullptr);
    xmlDocSetRootElement(document, root);
    xmlNewProp(root, BAD_CAST "manifest-version", BAD_CAST "1.0");
    for (const auto &each : m_manifest) {
        xmlNodePtr child = xmlNewChild(root, nullptr, BAD_CAST "manifest:file-entry", nullptr);
        xmlNewProp(child, BAD_CAST "media-type", BAD_CAST mediaTypeOfKind(each.second.kind));
        xmlNewProp(child, BAD_CAST "id", BAD_CAST each.second.id.c_str());
        xmlNewProp(child, BAD_CAST "full-path", BAD_CAST each.second.fullPath.c_str());
    }
    const QByteArray dump = dumpTemplateXml(document);
    xmlFreeDoc(document);
    if (dump.isEmpty())
        return false;
    m_writer->addFile(QStringLiteral("manifest.xml"), dump);
    if (m_writer->status() != QZipWriter::NoError)
        m_writeFailed = true;
    return !m_writeFailed;
}

bool ReportTemplatePackage::writeContent(ReportPageItemObj *page)
{
    if (!page)
        return false;
    xmlDocPtr document = xmlNewDoc(BAD_CAST "1.0");
    // The page gets this package as well, so a picture added while the XML is built lands in the
    // archive and the manifest before the content does.
    page->writeXml(document, this);
    // A page that produced no root element gives an empty dump, which addEntry() refuses, so the
    // method returns false.
    const QByteArray dump = xmlDocGetRootElement(document) ? dumpTemplateXml(document) : QByteArray();
    xmlFreeDoc(document);
    return !addEntry(dump.constData(), std::size_t(dump.size()), ManifestEntry::Content).id.empty();
}

bool ReportTemplatePackage::writeThumbnail(ReportPageItemObj *page)
{
    if (!page)
        return false;
    // The size is a box to fit into, not the result: a square page picture of 1000 x 1000 becomes
    // 600 x 600. A null pixmap stays null and makes save() fail below.
    const QPixmap thumbnail = page->entryPixmap().scaled(kThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!thumbnail.save(&buffer, "PNG"))
        return false;
    return !addEntry(png.constData(), std::size_t(png.size()), ManifestEntry::Thumbnail).id.empty();
}

std::string ReportTemplatePackage::newId()
{
    std::random_device source;
    std::mt19937 generator(source());
    std::string id(kIdLength, '0');
    for (char &each : id)
        each = kIdAlphabet[generator() % 36];
    return id;
}

ManifestEntry::MediaKind ReportTemplatePackage::kindOfMediaType(const std::string &mediaType)
{
    if (mediaType == "img/png")
        return ManifestEntry::PngPicture;
    if (mediaType == "thumbnail/png")
        return ManifestEntry::Thumbnail;
    if (mediaType == "img/jpeg")
        return ManifestEntry::JpegPicture;
    // Covers "text/xml" as well as any unknown type.
    return ManifestEntry::Content;
}

// The counterpart of kindOfMediaType(): a kind written with this text is read back as the same
// kind.
const char *ReportTemplatePackage::mediaTypeOfKind(ManifestEntry::MediaKind kind)
{
    switch (kind) {
    case ManifestEntry::Content: return "text/xml";
    case ManifestEntry::Thumbnail: return "thumbnail/png";
    case ManifestEntry::JpegPicture: return "img/jpeg";
    case ManifestEntry::PngPicture: return "img/png";
    }
    return "";
}

} // namespace Orlune
