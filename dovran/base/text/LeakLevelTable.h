#pragma once

#include <QMap>
#include <QPair>
#include <QString>

namespace Orlune {

// Leak level -> (minimum, maximum) leak amount in sccm.
using LeakLevelTable = QMap<int, QPair<qint64, qint64>>;

// The table that start-up writes when none is set: ten levels from "1,0,1000" to
// "10,20000,9999000", joined by ";".
QString defaultLeakLevelText();

// Parses "level,minimum,maximum" entries joined by ";". Parts without exactly three fields are
// skipped, a field that is not a decimal number reads as 0, and the first entry of a level wins.
LeakLevelTable parseLeakLevelTable(const QString &text);
// The table stored under "leakLevelData_sccmUnit" (read again at every call).
LeakLevelTable loadLeakLevelTable();

// The first level (ascending) with minimum < amount <= maximum; the highest level also takes
// every amount above its minimum. 0 when no level takes the amount.
int leakLevelInTable(const LeakLevelTable &table, qint64 amount);
// The level of an amount in the stored table.
int leakLevelOf(qint64 amount);

} // namespace Orlune
