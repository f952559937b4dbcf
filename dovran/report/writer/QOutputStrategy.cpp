/*
 * Supplies do-nothing defaults for the optional package calls and numbers new pictures; the
 * counter is raised before use, giving Picture2 first.
 */
#include "dovran/report/writer/QOutputStrategy.h"

namespace Orlune {

QOutputStrategy::~QOutputStrategy() = default;

void QOutputStrategy::addManifestEntry(const QString &, const QString &) {}

void QOutputStrategy::addRawFile(const QString &, const QByteArray &) {}

QString QOutputStrategy::newPictureName() { return QStringLiteral("Pictures/Picture%1").arg(++m_pictureCounter); }

} // namespace Orlune
