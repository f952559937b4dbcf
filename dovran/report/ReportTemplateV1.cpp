/*
 * Reads an older template by holding its whole file in memory between beginRead and endRead.
 * m_state guards that pair: beginRead works only from Idle and readPage only while Loaded. load
 * runs one such pair itself to learn the version; exists, remove and readCover work on the files
 * directly and need no open read.
 */
#include "dovran/report/ReportTemplateV1.h"

#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"

#include <QDataStream>
#include <QFile>

namespace Orlune {

namespace {

// Missing, unreadable and too large files all give an empty array; a file of exactly limit bytes
// is still read.
QByteArray readWholeFile(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return QByteArray();
    return file.read(limit);
}

} // namespace

ReportTemplateV1::~ReportTemplateV1() = default;

bool ReportTemplateV1::load(const std::string &path)
{
    if (path.empty())
        return false;
    m_path = normalisedPath(path);
    const std::size_t dot = m_path.rfind('.');
    m_coverPath = m_path.substr(0, dot + 1) + "png";
    beginRead();
    qint32 marker = 0;
    // A file shorter than the version word leaves marker at 0 and so counts as version 11. That
    // includes a missing file, for which load still returns true; exists tells whether it is
    // there.
    if (m_bytes.size() >= 4) {
        QDataStream stream(m_bytes);
        stream >> marker;
    }
    m_version = marker == 10 ? 10 : 11;
    endRead();
    m_name = baseName(m_path);
    return true;
}

bool ReportTemplateV1::beginRead()
{
    if (m_state != Idle)
        return false;
    m_state = Loaded;
    m_bytes = readWholeFile(QString::fromStdString(m_path), kMaxFileBytes);
    return true;
}

bool ReportTemplateV1::endRead()
{
    m_state = Idle;
    m_bytes = QByteArray();
    return true;
}

bool ReportTemplateV1::readPage(ReportPageItemObj *page)
{
    if (!page || m_state != Loaded)
        return false;
    // Each call starts a new stream at byte 0, so the version word is part of what the page reads.
    // Success is the stream's status: reading past the end gives false.
    QDataStream stream(m_bytes);
    page->readStream(stream);
    return stream.status() == QDataStream::Ok;
}

bool ReportTemplateV1::save(ReportPageItemObj *, const std::string &) { return false; }

bool ReportTemplateV1::readCover(std::vector<char> &bytes)
{
    QFile cover(QString::fromStdString(m_coverPath));
    if (!cover.open(QIODevice::ReadOnly) || cover.size() > kMaxFileBytes)
        return false;
    const QByteArray data = cover.readAll();
    bytes.assign(data.constData(), data.constData() + data.size());
    return true;
}

bool ReportTemplateV1::exists() const { return !m_path.empty() && QFile::exists(QString::fromStdString(m_path)); }

bool ReportTemplateV1::rename(const QString &oldName, const QString &newName)
{
    if (!renameInTemplateFolder(oldName, newName, QStringLiteral(".dat"), "template rename failed!"))
        return false;
    if (!renameInTemplateFolder(oldName, newName, QStringLiteral(".png"), "templateCover rename failed!"))
        return false;
    load((templateFolder() + newName + QStringLiteral(".dat")).toUtf8().toStdString());
    return true;
}

bool ReportTemplateV1::remove()
{
    QFile::remove(QString::fromStdString(m_path));
    QFile::remove(QString::fromStdString(m_coverPath));
    return true;
}

} // namespace Orlune
