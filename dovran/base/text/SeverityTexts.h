#pragma once

#include <QColor>
#include <QString>

namespace Orlune {

// Repair grade of the annotation editor's built-in severity category.
enum SeverityLevel : int {
    SeverityNormal = 1,
    SeverityPotentialProblem = 2,
    SeverityRepairRequired = 3,
    SeverityReviewNextScan = 4,
    SeverityRepairImmediately = 5,
};

// Caption and key of the severity category: only level 1 has them; other levels give "".
QString severityCaptionText(int level);
QString severityKey(int level);
// Sets the translated text and the opaque colour of a level 1..5; leaves both untouched otherwise.
void severityTextAndColor(int level, QString &text, QColor &color);
// English key of a level ("normal", "potential problem", ...); levels outside 2..5 give "normal".
QString severityName(int level);
// Level of an English key, compared in lower case; no match gives 1.
int severityFromName(const QString &name);

} // namespace Orlune
