/*
 * Gives typed access to the report template, stored as one record under a single key and so
 * replaced as a whole, and resets the rule display keys.
 */
#include "dovran/base/settings/AccessibilitySetting.h"

#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/SharedConstants.h"

#include <QColor>

namespace Orlune {

using namespace SettingKeys;

AccessibilitySetting::AccessibilitySetting()
    : BaseSetting(kAccessibilityGroup)
{
}

ReportTemplateInfo AccessibilitySetting::reportTemplate() const
{
    ReportTemplateInfo fallback;
    fallback.templateName = QStringLiteral("Default");
    fallback.contentMode = QStringLiteral("DoubleRadioAndCommon");
    fallback.firstOption = fallback.secondOption = fallback.thirdOption = fallback.fourthOption =
        true;
    // The default record is used whole or not at all; its fields are not merged into a stored one.
    return value(kReportTemplate, QVariant::fromValue(fallback)).value<ReportTemplateInfo>();
}

void AccessibilitySetting::setReportTemplate(const ReportTemplateInfo &info)
{
    setValue(kReportTemplate, QVariant::fromValue(info));
}

bool AccessibilitySetting::restoreDefault()
{
    // The template key is not written here, so the chosen template survives a restore.
    setValue(kRuleDispOpt, 5);
    setValue(kRuleShowPos, 0);
    setValue(kRuleAlarmColor, ruleAlarmColor());
    return true;
}

} // namespace Orlune
