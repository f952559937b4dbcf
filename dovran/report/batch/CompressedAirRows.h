#pragma once

#include "dovran/report/batch/AudioReportInfo.h"

#include <QCoreApplication>

namespace Orlune {

struct ReportPictureSnapshot;

// The parameter rows of the compressed-air loss formulas, read from the "international" settings
// when a row is made. Any thread.
class CompressedAirRows
{
    Q_DECLARE_TR_FUNCTIONS(Orlune::CompressedAirRows)
public:
    // Row by index: 0 run time, 2 electricity price, 3 system power ratio, 4 power consumption,
    // 5 air compressor discharge, 6 air compressor pressure, 7 air compressor motor, 8 CO2 per
    // kWh. Index 1 and any index outside 0 to 8 give an empty row.
    static TextPair compressedAirParameterRow(int index);

    // Appends the rows that the "compressedAirFormula" setting's formula uses. Formula 0 takes
    // the electricity price and system power ratio from the picture (no rows of them without a
    // picture); an unknown formula appends nothing.
    static void appendCompressedAirRows(TextPairs &rows, const ReportPictureSnapshot *picture);

    // The rows that the "compressedAirFormula" setting's formula uses, all from the settings: the
    // summary of several pictures. A formula's parameters that it does not use would read as
    // inputs of the figures (a compressor pressure of 0.0 kPa beside figures that never used it).
    static void appendSettingsRows(TextPairs &rows);

private:
    static TextPair electricPriceRow(double price);
    static TextPair systemPowerRatioRow(double ratio);
};

} // namespace Orlune
