#pragma once

#include <QSizeF>

namespace Orlune {

// Document lengths: report sizes are kept in centimetres; the text document works in pixels at
// 96 dpi. Both conversions use the workstation's inch of 1 / 0.3937 cm, not 2.54 cm.
namespace ReportUnits {

constexpr double kInchesPerCentimetre = 0.3937;
constexpr double kDocumentDpi = 96.0;
// A4 at 96 dpi and its 2 cm margin, in pixels.
constexpr double kPageWidthPx = 793.6992;
constexpr double kPageHeightPx = 1122.51744;
constexpr double kDocumentMarginPx = 75.5904;
// The sheet's foot below the text area, in centimetres: narrower than the other margins, as a page
// that the editor grows below its margin keeps its lines on its sheet (the room printers leave).
constexpr double kSheetFootMarginCm = 0.5;

// The distance of a paragraph's tab stops: the OpenDocument style sheet's, kept by the page and
// the PDF too.
constexpr double kTabStopCm = 1.251;

inline double cmToPx(double cm) { return cm * kInchesPerCentimetre * kDocumentDpi; }
inline double pxToCm(double px) { return px / kDocumentDpi / kInchesPerCentimetre; }

// The whole pixels of a picture stored at its display size (truncated, as the stored PNG has).
inline int cmToWholePx(double cm) { return static_cast<int>(cmToPx(cm)); }

} // namespace ReportUnits
} // namespace Orlune
