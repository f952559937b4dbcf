/*
 * Turns the stored leak level text into a sorted map and finds the level of an amount in it.
 * leakLevelOf loads, parses and searches on each call, so it follows a changed setting at once.
 */
#include "dovran/base/text/LeakLevelTable.h"

#include "dovran/base/settings/LocationsSetting.h"

#include <QStringList>

namespace Orlune {

QString defaultLeakLevelText()
{
    // Each maximum is the next level's minimum, which leaves no gap between levels.
    return QStringLiteral("1,0,1000;2,1000,2000;3,2000,4000;4,4000,6000;5,6000,8000;"
                          "6,8000,10000;7,10000,12000;8,12000,15000;9,15000,20000;"
                          "10,20000,9999000");
}

LeakLevelTable parseLeakLevelTable(const QString &text)
{
    LeakLevelTable table;
    for (const QString &part : text.split(QLatin1Char(';'))) {
        const QStringList fields = part.split(QLatin1Char(','));
        if (fields.size() != 3)
            continue;
        const int level = fields[0].toInt();
        // QMap::insert would replace an existing entry, so this check is what lets the first one
        // win.
        if (!table.contains(level))
            table.insert(level, qMakePair(fields[1].toLongLong(), fields[2].toLongLong()));
    }
    return table;
}

LeakLevelTable loadLeakLevelTable() { return parseLeakLevelTable(LocationsSetting().leakLevelData()); }

int leakLevelInTable(const LeakLevelTable &table, qint64 amount)
{
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const bool highest = std::next(it) == table.cend();
        const auto [minimum, maximum] = it.value();
        // With the default table 1000 gives level 1, 1001 gives level 2, and 10000000 still gives
        // level 10.
        if (minimum < amount && (amount <= maximum || highest))
            return it.key();
    }
    return 0;
}

int leakLevelOf(qint64 amount) { return leakLevelInTable(loadLeakLevelTable(), amount); }

} // namespace Orlune
