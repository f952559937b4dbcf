/*
 * Defines the group and key texts under which the setting classes store their values. The text,
 * not the constant's name, identifies a stored entry: after a change of spelling or case the old
 * value may no longer be found, and the getter returns its default. The constants are set up
 * during static initialisation, so no setting object should be built by the initialiser of a
 * global in another source file, where they may still be empty.
 */
#include "dovran/base/settings/SettingKeys.h"

namespace Orlune::SettingKeys {

// BaseSetting opens one of these for the object's life, and the keys below are relative to it:
// "newLang" is stored as "international/newLang".
const QString kAccessibilityGroup = QStringLiteral("accessibility");
const QString kAppearanceGroup = QStringLiteral("appearance");
const QString kLocationsGroup = QStringLiteral("locations");
const QString kInternationalGroup = QStringLiteral("international");

const QString kRuleDispOpt = QStringLiteral("ruleDispOpt");
const QString kRuleShowPos = QStringLiteral("ruleShowPos");
const QString kRuleAlarmColor = QStringLiteral("ruleAlarmColor");
// Holds a whole ReportTemplateInfo record, readable only once its type is registered, which the
// BaseSetting constructor does.
const QString kReportTemplate = QStringLiteral("reportTemplate");

const QString kFont = QStringLiteral("font");
const QString kMainWinPos = QStringLiteral("mainWinPos");
const QString kMainWinSize = QStringLiteral("mainWinSize");
// The stored text differs from the constant's name and has to stay exactly as it is.
const QString kWindowsGeometry = QStringLiteral("widowsGeomerty");

const QString kAudioLeadPath = QStringLiteral("AudioLeadPath");
// The leading k is part of the stored text here, as it is for kPressureUnit.
const QString kAudioSaveAsPath = QStringLiteral("kAudioSaveAsPath");
const QString kExportPicPath = QStringLiteral("exportPicPath");
const QString kExportTempMatrixPath = QStringLiteral("exportTempMatrixPath");
const QString kExportTempMatrixDate = QStringLiteral("exportTempMatrixDate");
const QString kTextNotationTemplatePath = QStringLiteral("textNotationTemplatePath");
const QString kCurReportLogoPath = QStringLiteral("curReportLogoPath");
const QString kAllReportLogoPaths = QStringLiteral("allReportLogoPaths");
// The flag and the table text are two entries, and writing one does not update the other.
const QString kLeakLevelSet = QStringLiteral("leakLevelSetted_sccmUnit");
const QString kLeakLevelData = QStringLiteral("leakLevelData_sccmUnit");
const QString kUserManualPage = QStringLiteral("userManualPage");
const QString kUserManualPageZhCn = QStringLiteral("userManualPageZhCn");
const QString kContactPage = QStringLiteral("contactPage");

const QString kNewLang = QStringLiteral("newLang");
const QString kOldLang = QStringLiteral("oldLang");
const QString kScript = QStringLiteral("script");
// Unit keys hold numeric ids, for instance 0 for metre and 1 for foot, so renumbering an enum
// would change the meaning of choices already stored.
const QString kTempUnit = QStringLiteral("tempUnit");
const QString kLengthUnit = QStringLiteral("LengthUnit");
const QString kPressureUnit = QStringLiteral("kPressureUnit");
const QString kCurrencyUnit = QStringLiteral("CurrencyUnit");
const QString kCalcPeriod = QStringLiteral("CalcPeriod");
const QString kGasPrice = QStringLiteral("GasPrice");
const QString kAreaUnit = QStringLiteral("AreaUnit");
const QString kTempRangeRelev = QStringLiteral("tempRangeRelev");
const QString kLeakingUnit = QStringLiteral("leakingUnit");
const QString kElectricPrice = QStringLiteral("electricPrice");
const QString kSystemPowerRatio = QStringLiteral("systemPowerRatio");
const QString kCarbonDioxideDischarge = QStringLiteral("carbonDioxideDischarge");
const QString kPowerConsumption = QStringLiteral("powerConsumption");
const QString kAirCompressorsDisc = QStringLiteral("airCompressorsDisc");
const QString kAirCompressorsPressure = QStringLiteral("airCompressorsPressure");
const QString kAirCompressorMotor = QStringLiteral("airCompressorMotor");
const QString kRunningTime = QStringLiteral("runningTime");
// Read as an integer, unlike the prices and compressor values above, which are read as doubles.
const QString kCompressedAirFormula = QStringLiteral("compressedAirFormula");

} // namespace Orlune::SettingKeys
