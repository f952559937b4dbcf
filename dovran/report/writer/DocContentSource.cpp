/*
 * Supplies the neutral answers a report cell falls back on when a question does not concern its
 * kind, so an implementer overrides just what applies to it. Empty strings, invalid variants and
 * zero sizes stand for "nothing to say".
 */
#include "dovran/report/writer/DocContentSource.h"

namespace Orlune {

DocContentSource::~DocContentSource() = default;

QSize DocContentSource::unitSize() const { return QSize(); }
bool DocContentSource::isOnPage() const { return true; }
QString DocContentSource::text() const { return QString(); }
int DocContentSource::textAlignment() const { return 0; }
// Not zero like the other sizes: a cell that reports text without a size still yields a usable
// font height.
int DocContentSource::textPixelSize() const { return 120; }
QString DocContentSource::title() const { return QString(); }
int DocContentSource::titleAlignment() const { return Qt::AlignLeft; }
bool DocContentSource::isTitleVisible() const { return false; }
bool DocContentSource::drawsGrid() const { return false; }
int DocContentSource::rowCount() const { return 0; }
int DocContentSource::columnCount() const { return 0; }
QVariant DocContentSource::cellProperty(int, int, int) const { return QVariant(); }

double DocContentSource::rowHeight(int) const { return 0; }
double DocContentSource::columnWidth(int) const { return 0; }
QImage DocContentSource::exportPicture() const { return QImage(); }
QString DocContentSource::visiblePictureName() const { return QString(); }
double DocContentSource::colourBarWidth() const { return 0; }

} // namespace Orlune
