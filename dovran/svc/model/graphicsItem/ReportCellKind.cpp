/*
 * Translates the type names of the XML form into stored kind numbers through one constant table,
 * filled on the first call and only read after that.
 */
#include "dovran/svc/model/graphicsItem/ReportCellKind.h"

#include <map>

namespace Orlune {

int cellKindFromTypeName(const std::string &name)
{
    static const std::map<std::string, int> kinds = {
        {"baseCell", 0},           {"radiometricCell", 3},  {"histogramChartCell", 7}, {"logoCell", 9},
        {"curveChartCell", 13},    {"tempResultCell", 17},  {"deviceInfoCell", 24},    {"pictureCell", 25},
        {"noteCell", 26},          {"signatureCell", 28},   {"textAnnoationCell", 29}, {"biologyInfoCell", 30},
        {"expertMeasureCell", 31}, {"globalMeasureCell", 32}, {"instrumentInfoCell", 33}, {"areaResultCell", 34},
        {"tempDiffCell", 35},      {"pictureInfoCell", 36}, {"textUnitCell", 37},      {"customTableCell", 38},
    };
    // The name "baseCell" also gives 0, so a caller cannot tell an unknown name from that one by
    // the result.
    const auto found = kinds.find(name);
    return found == kinds.end() ? 0 : found->second;
}

} // namespace Orlune
