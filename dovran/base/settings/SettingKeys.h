/*
 * Declares the shared QString constants that name a settings group or a key inside one. The quoted
 * heading above each block gives the group that its keys belong to, so a lookup needs both
 * constants from the same block. They are objects with external linkage, so an initialiser of a
 * static object in another source file must not count on them being constructed yet.
 */
#pragma once

#include <QString>

// Names of the settings groups and keys, spelled as the stores already written by the workstation
// hold them (misspellings included). Every setting object shares these.
namespace Orlune::SettingKeys {

extern const QString kAccessibilityGroup;
extern const QString kAppearanceGroup;
extern const QString kLocationsGroup;
extern const QString kInternationalGroup;

// "accessibility"
extern const QString kRuleDispOpt;
extern const QString kRuleShowPos;
extern const QString kRuleAlarmColor;
// The value is a streamed ReportTemplateInfo, so a change to that type's field order breaks what
// is already stored.
extern const QString kReportTemplate;

// "appearance"
extern const QString kFont;
extern const QString kMainWinPos;
extern const QString kMainWinSize;
extern const QString kWindowsGeometry;

// "locations"
extern const QString kAudioLeadPath;
extern const QString kAudioSaveAsPath;
extern const QString kExportPicPath;
extern const QString kExportTempMatrixPath;
extern const QString kExportTempMatrixDate;
extern const QString kTextNotationTemplatePath;
extern const QString kCurReportLogoPath;
extern const QString kAllReportLogoPaths;
extern const QString kLeakLevelSet;
extern const QString kLeakLevelData;
extern const QString kUserManualPage;
extern const QString kUserManualPageZhCn;
extern const QString kContactPage;

// "international"
extern const QString kNewLang;
extern const QString kOldLang;
extern const QString kScript;
extern const QString kTempUnit;
extern const QString kLengthUnit;
extern const QString kPressureUnit;
extern const QString kCurrencyUnit;
// Every per-period figure in LossTexts.cpp is scaled and labelled by this one period.
extern const QString kCalcPeriod;
extern const QString kGasPrice;
extern const QString kAreaUnit;
extern const QString kTempRangeRelev;
extern const QString kLeakingUnit;
extern const QString kElectricPrice;
extern const QString kSystemPowerRatio;
extern const QString kCarbonDioxideDischarge;
extern const QString kPowerConsumption;
extern const QString kAirCompressorsDisc;
extern const QString kAirCompressorsPressure;
extern const QString kAirCompressorMotor;
extern const QString kRunningTime;
// Selects the parameter rows that compressedAirFormulaRows returns for formulas 0, 1 and 2.
extern const QString kCompressedAirFormula;

} // namespace Orlune::SettingKeys
