/*
 * Reads and writes a template as a package, leaving the file work to m_package and keeping the
 * path and name beside it. load must succeed before entries can be found; readPage also needs the
 * reader that beginRead opens, while readCover opens and closes one of its own. save points the
 * same m_package at the new file and leaves m_path alone, so exists and remove still act on the
 * loaded path.
 */
#include "dovran/report/ReportTemplateV2.h"

#include "dovran/svc/model/graphicsItem/ReportTemplatePackage.h"
#include "dovran/svc/model/graphicsItem/TemplateXml.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"

#include <QFile>

namespace Orlune {

// Created once and never replaced, so the methods use m_package without a null test.
ReportTemplateV2::ReportTemplateV2()
    : m_package(std::make_unique<ReportTemplatePackage>())
{
}

ReportTemplateV2::~ReportTemplateV2() { m_package->reset(); }

bool ReportTemplateV2::hasArtSuffix(const std::string &path)
{
    // Only the last part of the path counts: "x.art/page" leaves "page" and gives false,
    // "x/page.art" gives true. The comparison is case-sensitive.
    const std::size_t slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.rfind('.');
    return dot != std::string::npos && file.substr(dot) == ".art";
}

bool ReportTemplateV2::load(const std::string &path)
{
    if (path.empty())
        return false;
    m_path = normalisedPath(path);
    if (!hasArtSuffix(m_path))
        return false;
    m_package->reset();
    if (!m_package->open(m_path))
        return false;
    m_name = baseName(m_path);
    return true;
}

bool ReportTemplateV2::beginRead() { return m_package->openReader(); }

bool ReportTemplateV2::endRead()
{
    m_package->closeReader();
    return true;
}

bool ReportTemplateV2::readPage(ReportPageItemObj *page)
{
    if (!page)
        return false;
    const std::string id = m_package->lastIdOfKind(ManifestEntry::Content);
    if (id.empty())
        return false;
    std::vector<char> bytes;
    if (!m_package->readFile(m_package->entry(id).fullPath, bytes))
        return false;
    xmlDocPtr document = parseTemplateXml(QByteArray(bytes.data(), int(bytes.size())));
    // A text that does not parse reaches the page as a null root, and xmlFreeDoc accepts null. The
    // tree is freed right after the call, so the page must not keep nodes of it.
    const bool read = page->readXml(document ? xmlDocGetRootElement(document) : nullptr, m_package.get());
    xmlFreeDoc(document);
    return read;
}

bool ReportTemplateV2::save(ReportPageItemObj *page, const std::string &path)
{
    if (!page || path.empty())
        return false;
    // A fresh manifest: entries of an older file at the path would name files the new one lacks.
    m_package->startNew(normalisedPath(path));
    if (!openWriter())
        return false;
    // The chain stops at the first failure, and the manifest comes last, after the parts. A
    // failure ends the writer with false, so the unfinished package does not take the place of a
    // file at the path; closeWriter passes true.
    const bool written = m_package->writeContent(page) && m_package->writeThumbnail(page) && m_package->writeManifest();
    if (!written) {
        m_package->finishWriter(false);
        return false;
    }
    return closeWriter();
}

bool ReportTemplateV2::readCover(std::vector<char> &bytes)
{
    const std::string id = m_package->lastIdOfKind(ManifestEntry::Thumbnail);
    if (id.empty())
        return false;
    // endRead closes the reader, so a call between an outer beginRead and endRead ends that read
    // too.
    beginRead();
    const bool read = m_package->readFile(m_package->entry(id).fullPath, bytes);
    endRead();
    return read;
}

bool ReportTemplateV2::exists() const { return !m_path.empty() && QFile::exists(QString::fromStdString(m_path)); }

bool ReportTemplateV2::rename(const QString &oldName, const QString &newName)
{
    if (!renameInTemplateFolder(oldName, newName, QStringLiteral(".art"), "template rename failed!"))
        return false;
    load((templateFolder() + newName + QStringLiteral(".art")).toUtf8().toStdString());
    return true;
}

bool ReportTemplateV2::remove()
{
    QFile::remove(QString::fromStdString(m_path));
    return true;
}

bool ReportTemplateV2::openWriter() { return m_package->createWriter(); }

bool ReportTemplateV2::closeWriter() { return m_package->finishWriter(true); }

} // namespace Orlune
