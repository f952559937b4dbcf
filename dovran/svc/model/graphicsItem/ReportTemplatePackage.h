#pragma once

#include <QByteArray>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QZipWriter;
class QuaZip;

namespace Orlune {

class ReportOutputFile;
class ReportPageItemObj;

// One entry of a template package's manifest. An empty entry has empty id and path.
struct ManifestEntry
{
    enum MediaKind { Content = 1, Thumbnail = 2, JpegPicture = 4, PngPicture = 5 };

    std::string id;
    std::string fullPath;
    MediaKind kind = Content;
};

// The ".art" report template: a ZIP archive with the page's "content.xml", its thumbnail
// "thumbnail/thumbnail.png" (600 x 848 at most), the cells' pictures "picture/<id>.png" and the
// manifest "manifest.xml" that lists them by 16-character id. Reading treats the archive as outside
// input: entries are read by exact path, stored or deflated, and any entry that declares or inflates
// to more than kMaxEntryBytes is refused. Writing goes into a temporary file beside the path that
// replaces the file only when the package was written completely. GUI thread only.
class ReportTemplatePackage
{
public:
    static constexpr qint64 kMaxEntryBytes = 32 * 1024 * 1024;

    ReportTemplatePackage();
    ~ReportTemplatePackage();
    ReportTemplatePackage(const ReportTemplatePackage &) = delete;
    ReportTemplatePackage &operator=(const ReportTemplatePackage &) = delete;

    // Empties path and manifest and drops reader and writer (an unfinished write is discarded).
    bool reset();
    // Sets the path and reads the manifest (a missing archive or one without manifest opens empty);
    // false, and reset, for an empty path or a manifest that cannot be parsed.
    bool open(const std::string &path);
    const std::string &path() const { return m_path; }
    // Resets and takes the path for a package that is about to be written, without reading it.
    void startNew(const std::string &path);

    // Opens the archive for readFile (a missing archive gives a reader that finds nothing).
    bool openReader();
    void closeReader();
    bool isReaderOpen() const { return m_readerOpen; }
    bool readManifest();
    bool parseManifest(const QByteArray &bytes);
    // The manifest in ascending id order; the entry of an id, empty when unknown.
    std::vector<ManifestEntry> entries() const;
    ManifestEntry entry(const std::string &id) const;
    // The id of the last entry (ascending id order) of the kind; empty when there is none.
    std::string lastIdOfKind(ManifestEntry::MediaKind kind) const;
    // The uncompressed bytes of the first file entry whose path equals path exactly. False without
    // an open reader, for no such entry, for an entry above kMaxEntryBytes or a damaged one.
    bool readFile(const std::string &path, std::vector<char> &bytes) const;
    // A cell that meets content no page may hold (a picture of more pixels than a page can use)
    // refuses the whole template: the page that reads it then says it cannot be read. Cleared by
    // openReader.
    void refuseContent() { m_contentRefused = true; }
    bool contentRefused() const { return m_contentRefused; }

    // Writing: createWriter starts the temporary archive; the adds need it; finishWriter(true)
    // ends the archive and moves it over the path, finishWriter(false) throws it away.
    bool createWriter();
    bool finishWriter(bool keep);
    ManifestEntry addEntry(const char *data, std::size_t size, ManifestEntry::MediaKind kind);
    ManifestEntry addPicture(const std::vector<char> &bytes);
    bool writeManifest();
    bool writeContent(ReportPageItemObj *page);
    bool writeThumbnail(ReportPageItemObj *page);

    // 16 characters of 0-9a-z from a freshly seeded generator.
    static std::string newId();
    static ManifestEntry::MediaKind kindOfMediaType(const std::string &mediaType);
    static const char *mediaTypeOfKind(ManifestEntry::MediaKind kind);

private:
    std::string m_path;
    std::map<std::string, ManifestEntry> m_manifest;
    std::unique_ptr<QuaZip> m_reader;
    bool m_readerOpen = false;
    bool m_contentRefused = false;
    std::unique_ptr<ReportOutputFile> m_output;
    std::unique_ptr<QZipWriter> m_writer;
    bool m_writeFailed = false;
};

} // namespace Orlune
