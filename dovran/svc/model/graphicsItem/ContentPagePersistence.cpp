// The two template forms of a content page: the XML document of the current templates and the
// legacy data stream. Everything read here comes from files: counts are bounded and a damaged stream
// ends the read with an error status.
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportTemplatePackage.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"

namespace Orlune {

namespace {

void warnPageStream() { qWarning(" pageIn stream error"); }

bool streamOk(const QDataStream &stream) { return stream.status() == QDataStream::Ok; }

void markCorrupt(QDataStream &stream)
{
    // QDataStream takes a new status only while its status is Ok, so an earlier ReadPastEnd is
    // kept.
    stream.setStatus(QDataStream::ReadCorruptData);
    warnPageStream();
}

} // namespace

bool ContentPageItemObj::writeXml(xmlDocPtr document, ReportTemplatePackage *package)
{
    if (!document || !package)
        return false;
    xmlNodePtr page = xmlNewDocNode(document, nullptr, BAD_CAST "Page", nullptr);
    xmlAppendTextChild(page, "type", QStringLiteral("content"));
    xmlNodePtr style = xmlNewChild(page, nullptr, BAD_CAST "Style", nullptr);
    xmlNodePtr font = xmlNewChild(style, nullptr, BAD_CAST "Font", nullptr);
    xmlAppendTextChild(font, "bold", QStringLiteral("true"));
    xmlAppendTextChild(font, "family", QStringLiteral("MicroSoft YaHei"));
    for (ReportLineItemObj *line : lines())
        line->writeXml(page, package);
    // The page joins the document only here, after its rows are written. libxml2 hands back the
    // root it replaced, unlinked but not freed, so it is freed below.
    xmlNodePtr old = xmlDocSetRootElement(document, page);
    if (old)
        xmlFreeNode(old);
    return true;
}

bool ContentPageItemObj::readXml(xmlNodePtr root, ReportTemplatePackage *package)
{
    if (!root || !package)
        return false;
    const std::vector<xmlNodePtr> rows = xmlChildrenByName(root, "Row");
    if (int(rows.size()) > kMaxLinesPerPage)
        return false;
    for (size_t i = 0; i < rows.size(); ++i) {
        ReportLineItemObj *line = (i < size_t(kDefaultLines) && lines().size() > int(i)) ? lineAt(int(i)) : appendLine();
        if (line)
            line->createCellsFromXml(rows[i], package);
    }
    for (size_t j = 0; j < rows.size(); ++j)
        if (ReportLineItemObj *line = lineAt(int(j)))
            line->readCellsXml(rows[j], package);
    // A refusal noted by the package makes the result false, but the cells built so far stay in
    // the page.
    return !package->contentRefused();
}

QDataStream &ContentPageItemObj::writeStream(QDataStream &stream)
{
    // Writer and reader must set the same version, as Qt's encoding of its types can depend on it.
    // The stream keeps the setting after the call.
    stream.setVersion(0);
    stream << QStringLiteral("alignLeft");
    // Each line's index goes before its record, in two lists. Two lines give: 0, kinds, 1, kinds,
    // kEndOfKinds, 0, contents, 1, contents, kEndOfPage.
    const QList<ReportLineItemObj *> all = lines();
    for (ReportLineItemObj *line : all) {
        stream << qint32(line->index());
        line->writeCellKinds(stream);
    }
    stream << kEndOfKinds;
    for (ReportLineItemObj *line : all) {
        stream << qint32(line->index());
        line->writeContents(stream);
    }
    stream << kEndOfPage;
    return stream;
}

QDataStream &ContentPageItemObj::readStream(QDataStream &stream)
{
    stream.setVersion(0);
    qint32 versionWord = 0;
    QString alignment;
    qint32 index = 0;
    stream >> versionWord >> alignment >> index;
    if (!streamOk(stream)) {
        warnPageStream();
        return stream;
    }
    // A failed read sets index to 0, which is no marker, so the status test is what ends the loop
    // on a cut-off stream.
    while (index != kEndOfKinds && streamOk(stream)) {
        ReportLineItemObj *line = lineAt(index);
        if (!line)
            line = appendLine();
        if (!line) {
            markCorrupt(stream);
            return stream;
        }
        line->readCellKinds(stream);
        stream >> index;
    }
    // Tells a loop ended by a read error from one ended by the marker; the contents are read only
    // after a complete list of kinds.
    if (!streamOk(stream)) {
        warnPageStream();
        return stream;
    }
    stream >> index;
    while (index != kEndOfPage && streamOk(stream)) {
        ReportLineItemObj *line = lineAt(index);
        if (!line) {
            // A record for a line the page does not have cannot be read in step.
            markCorrupt(stream);
            return stream;
        }
        line->readContents(stream);
        stream >> index;
    }
    // A read that failed inside the loop also ends here, so the caller has to look at the stream's
    // status.
    return stream;
}

} // namespace Orlune
