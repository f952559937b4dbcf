/*
 * Assembles a ZIP package in which two parts grow in memory, the manifest and the content, while
 * the other entries go to the device as they arrive. Entries pass through addEntry, which picks
 * the compression and then checks both the ZIP writer and the device. Any error sets one flag that
 * is never cleared, so later steps carry on and close reports the result. The package must be
 * opened before entries are added and closed once the content is complete.
 */
#include "dovran/report/writer/QZipStreamStrategy.h"

#include <QtGui/private/qzipwriter_p.h>

namespace Orlune {

namespace {

const QString kManifestNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
const QByteArray kMimeType = QByteArrayLiteral("application/vnd.oasis.opendocument.text");

} // namespace

// The buffers are opened here, not in open, so content and manifest entries can be written before
// a device is known.
QZipStreamStrategy::QZipStreamStrategy()
    : m_manifestWriter(&m_manifest)
{
    m_content.open(QIODevice::WriteOnly);
    m_manifest.open(QIODevice::WriteOnly);
    contentStream = &m_content;
    m_manifestWriter.setAutoFormatting(true);
    m_manifestWriter.setAutoFormattingIndent(1);
    m_manifestWriter.writeNamespace(kManifestNamespace, QStringLiteral("manifest"));
    m_manifestWriter.writeStartDocument();
    m_manifestWriter.writeStartElement(kManifestNamespace, QStringLiteral("manifest"));
    m_manifestWriter.writeAttribute(kManifestNamespace, QStringLiteral("version"), QStringLiteral("1.2"));
    addManifestEntry(QStringLiteral("/"), QString::fromLatin1(kMimeType));
    addManifestEntry(QStringLiteral("styles.xml"), QStringLiteral("text/xml"));
    addManifestEntry(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
    addManifestEntry(QStringLiteral("Pictures/Logo.png"), QStringLiteral("image/png"));
}

QZipStreamStrategy::~QZipStreamStrategy()
{
    // After close the ZIP writer is gone, so a package is ended here only if that was not done.
    if (m_zip)
        close();
}

bool QZipStreamStrategy::open(QIODevice *device)
{
    m_device = std::make_unique<CheckedWriteDevice>(device);
    if (!m_device->open(QIODevice::WriteOnly)) {
        m_failed = true;
        return false;
    }
    m_zip = std::make_unique<QZipWriter>(m_device.get());
    addEntry(QStringLiteral("mimetype"), kMimeType);
    return !m_failed;
}

void QZipStreamStrategy::addEntry(const QString &path, const QByteArray &bytes)
{
    if (!m_zip) {
        m_failed = true;
        return;
    }
    // The mimetype must be stored as it is; a PNG is deflated already, so deflating it again
    // would cost the writing thread most of its time and gain nothing.
    const bool stored = path == QLatin1String("mimetype") || path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
    // The policy stays in force for later entries, so it is set anew each time.
    m_zip->setCompressionPolicy(stored ? QZipWriter::NeverCompress : QZipWriter::AutoCompress);
    m_zip->addFile(path, bytes);
    checkZip();
}

void QZipStreamStrategy::checkZip()
{
    if (m_zip->status() != QZipWriter::NoError || m_device->failed())
        m_failed = true;
}

void QZipStreamStrategy::addRawFile(const QString &path, const QByteArray &bytes) { addEntry(path, bytes); }

void QZipStreamStrategy::addFixedEntries(const QByteArray &styleSheet, const QByteArray &logo)
{
    addRawFile(QStringLiteral("styles.xml"), styleSheet);
    addRawFile(QStringLiteral("Pictures/Logo.png"), logo);
}

void QZipStreamStrategy::addManifestEntry(const QString &path, const QString &mediaType)
{
    m_manifestWriter.writeEmptyElement(kManifestNamespace, QStringLiteral("file-entry"));
    m_manifestWriter.writeAttribute(kManifestNamespace, QStringLiteral("media-type"), mediaType);
    m_manifestWriter.writeAttribute(kManifestNamespace, QStringLiteral("full-path"), path);
}

void QZipStreamStrategy::addFile(const QString &path, const QString &mediaType, const QByteArray &bytes)
{
    addRawFile(path, bytes);
    addManifestEntry(path, mediaType);
}

bool QZipStreamStrategy::close()
{
    if (m_closed)
        return !m_failed;
    m_closed = true;
    if (!m_zip) {
        m_failed = true;
        return false;
    }
    // The manifest is ended only now because pictures may add entries until this point.
    m_manifestWriter.writeEndDocument();
    m_manifest.close();
    addEntry(QStringLiteral("META-INF/manifest.xml"), m_manifest.data());
    m_content.close();
    addEntry(QStringLiteral("content.xml"), m_content.data());
    m_zip->close();
    checkZip();
    // Closing can still bring a write error to light, so the device is asked once more afterwards.
    m_device->close();
    if (m_device->failed())
        m_failed = true;
    // The ZIP writer holds a plain pointer to the device and is released while that still exists.
    m_zip.reset();
    return !m_failed;
}

} // namespace Orlune
