/*
 * Keeps the repair grades in one table that serves both directions: level to translated text,
 * colour or English key, and English key to level. Lookups by level go through rowOf, and each
 * caller decides what an unknown level means.
 */
#include "dovran/base/text/SeverityTexts.h"

#include <QObject>

namespace Orlune {
namespace {

struct SeverityRow
{
    int level;
    // QT_TRANSLATE_NOOP only marks the id for extraction; tr() translates it at the time of the
    // call, so the table can be constexpr.
    const char *translationId;
    QRgb color;
    const char *name;
};

// The first row is also the fallback of severityName, so it must stay the normal grade. Names must
// be lower case, because severityFromName lowers only its input.
constexpr SeverityRow kSeverities[] = {
    {SeverityNormal, QT_TRANSLATE_NOOP("QObject", "NormalName"), 0x02BF0F,
     "normal"},
    {SeverityPotentialProblem, QT_TRANSLATE_NOOP("QObject", "APotentialProblemName"), 0x2196F3,
     "potential problem"},
    {SeverityRepairRequired, QT_TRANSLATE_NOOP("QObject", "RepairIsNeededForName"), 0xFF952C,
     "repair required"},
    {SeverityReviewNextScan, QT_TRANSLATE_NOOP("QObject", "ToBeReviewedName"), 0x1AA074,
     "review next scan"},
    {SeverityRepairImmediately, QT_TRANSLATE_NOOP("QObject", "RescueImmediatelyName"), 0xFA3239,
     "repair immediately"},
};

const SeverityRow *rowOf(int level)
{
    for (const SeverityRow &row : kSeverities) {
        if (row.level == level)
            return &row;
    }
    return nullptr;
}

} // namespace

QString severityCaptionText(int level)
{
    return level == SeverityNormal ? QObject::tr("RepairgradeName") : QString();
}

QString severityKey(int level)
{
    return level == SeverityNormal ? QStringLiteral("severity") : QString();
}

void severityTextAndColor(int level, QString &text, QColor &color)
{
    // A caller must set defaults first, since an unknown level writes nothing.
    if (const SeverityRow *row = rowOf(level)) {
        text = QObject::tr(row->translationId);
        color = QColor(row->color);
    }
}

QString severityName(int level)
{
    const SeverityRow *row = rowOf(level);
    return QLatin1String(row ? row->name : kSeverities[0].name);
}

int severityFromName(const QString &name)
{
    const QString key = name.toLower();
    // "Repair Required" is lowered to "repair required" and gives level 3.
    for (const SeverityRow &row : kSeverities) {
        if (key == QLatin1String(row.name))
            return row.level;
    }
    return SeverityNormal;
}

} // namespace Orlune
