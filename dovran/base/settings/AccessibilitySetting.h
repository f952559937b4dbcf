#pragma once

#include "dovran/base/settings/BaseSetting.h"
#include "dovran/base/types/ReportTemplateInfo.h"

namespace Orlune {

// Settings group "accessibility": rule display options and the chosen report template.
class AccessibilitySetting : public BaseSetting
{
public:
    // Also registers the settings value types with their stream operators, so that stored values
    // of those types can be read back.
    AccessibilitySetting();

    // The stored template, or "Default" / "DoubleRadioAndCommon" with all four options set. A
    // stored value that cannot be converted reads as a default-constructed value.
    ReportTemplateInfo reportTemplate() const;
    void setReportTemplate(const ReportTemplateInfo &info);

    // Writes "ruleDispOpt" 5, "ruleShowPos" 0 and "ruleAlarmColor" red.
    bool restoreDefault() override;
};

} // namespace Orlune
