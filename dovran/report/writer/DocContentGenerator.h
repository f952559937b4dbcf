#pragma once

#include "dovran/report/writer/ReportWriter.h"

#include <QObject>

namespace Orlune {

class DocContentSource;

// Writes one report cell into the document writer's current line. Every report cell owns one,
// made in its constructor for its kind; the page calls generate once per cell and export, on the
// GUI thread, and ignores the result.
class DocContentGenerator : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // False when nothing was written (no writer or cell, a cell of another kind, a refused add).
    virtual bool generate(ReportWriter *writer, const DocContentSource *cell) = 0;

protected:
    // The default format in the report font, left-aligned, sized like the cell (centimetres).
    static ReportWriter::Format cellFormat(const DocContentSource &cell);
};

} // namespace Orlune
