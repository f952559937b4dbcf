#pragma once

#include "dovran/report/writer/CheckedWriteDevice.h"
#include "dovran/report/writer/QOutputStrategy.h"

#include <QBuffer>
#include <QXmlStreamWriter>
#include <memory>

class QZipWriter;

namespace Orlune {

// The OpenDocument text package of one report: "mimetype" (stored, first), then the style sheet,
// the watermark logo and the pictures as they arrive, and at close the manifest and
// "content.xml". The manifest starts with the four fixed entries ("/", "styles.xml",
// "content.xml", "Pictures/Logo.png"); picture frames add theirs as the content writer meets them.
//
// Every entry is checked: a ZIP writer error or a failed write of the device makes failed() true
// and close() false. open, addRawFile, addFixedEntries and close run on the writer's processor
// thread; addManifestEntry, addFile and content writes on the thread that builds the document.
// The caller keeps these apart in time.
class QZipStreamStrategy : public QOutputStrategy
{
public:
    QZipStreamStrategy();
    ~QZipStreamStrategy() override;

    // Starts the package on the device (not owned; open for writing or openable write-only; it
    // must outlive the package) and writes "mimetype". False when that write fails.
    bool open(QIODevice *device);
    bool isOpen() const { return m_zip != nullptr; }

    void addFile(const QString &path, const QString &mediaType, const QByteArray &bytes) override;
    void addManifestEntry(const QString &path, const QString &mediaType) override;
    // Ignored (and counted as a failure) before open.
    void addRawFile(const QString &path, const QByteArray &bytes) override;
    // "styles.xml", then "Pictures/Logo.png".
    void addFixedEntries(const QByteArray &styleSheet, const QByteArray &logo);

    // Writes the manifest and "content.xml" and ends the ZIP file; the device is flushed but stays
    // open. True when the package was opened and every entry and the end were written. A second
    // call returns the first one's answer.
    bool close();
    bool failed() const { return m_failed; }
    // Marks the package as incomplete (an entry that could not even be produced).
    void markFailed() { m_failed = true; }

private:
    void addEntry(const QString &path, const QByteArray &bytes);
    void checkZip();

    QBuffer m_content;
    QBuffer m_manifest;
    QXmlStreamWriter m_manifestWriter;
    std::unique_ptr<CheckedWriteDevice> m_device;
    std::unique_ptr<QZipWriter> m_zip;
    bool m_failed = false;
    bool m_closed = false;
};

} // namespace Orlune
