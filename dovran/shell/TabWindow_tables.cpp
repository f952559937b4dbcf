/*
 * Holds the fixed contents of the tab window's six menus and hands each out through its own
 * overload of menuTable. The enumeration type of the unnamed argument picks the table; its value
 * is ignored. Each table is a function-local static, built on the first call and shared by later
 * ones, so callers may keep the returned reference. Entries hold text ids, not translated text, so
 * the same table still serves after a change of language.
 */
#include "dovran/shell/TabWindow.h"

#include <QtGlobal>
#include <iterator>

// Text ids of the tab page's menus, translated in the context of Orlune::TabWindow; the position
// of an entry is its enumeration value less one.
#define TAB_TEXT(id) QT_TRANSLATE_NOOP("Orlune::TabWindow", id)

namespace Orlune {
namespace {

// Marks an entry without a shortcut: a key sequence made from it is empty.
constexpr QKeySequence::StandardKey kNoKey = QKeySequence::UnknownKey;

} // namespace

// The order of rows is fixed by the enumeration: a row added or removed in the middle shifts all
// rows after it against their values. For example, "Save" is at index 15 and so belongs to value
// 16. Three rows name a standard key (open, save, save as), which Qt turns into the platform's own
// combination; Cut, Copy and Paste have none here.
const TabWindow::MenuTable &TabWindow::menuTable(FileMenu)
{
    static const MenuEntry entries[] = {
        {TAB_TEXT("NewMaterialSetQaqrkuOqbv"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("TheImportMaterialAWcDQomDmM"), QKeySequence::Open, nullptr, false, nullptr},
        {TAB_TEXT("ImportIntoTheLibraryLfUiKRwN"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("ImportIntoTheFodderYpAmKvuqTD"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("AddToWorkingSetxccLHpjPUw"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("Cut"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("CutAllFootageBRkRzyWjjN"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("Copy"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("CopyAllMaterialsVBzIpSUaWT"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("Paste"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("CopyPathfVZQSYINZW"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("OpenYourFolderEuFKvUoBf"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("AnalysisOfTheyOFPbTHG"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("AnalyzeAllTheMateriargNdTLo"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("Refresh"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("Save"), QKeySequence::Save, nullptr, false, nullptr},
        {TAB_TEXT("SaveThePictureAsOnVyMtEt"), QKeySequence::SaveAs, nullptr, false, nullptr},
        {TAB_TEXT("ExportPicture"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("DerivedTemperatureMaCVqxhyJt"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("SaveAllDuMUUTgiDL"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("DeleteTheMaterial"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("DeleteAllMaterialsGtZYHuvJdQ"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("DeleteFootageCompletJPCIdwTW"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("DeletedMaterialSetXnWAeVyIEI"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("Rename"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("Close"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("AllClosedzAZGHgAFIe"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("FZFlDpuzyxCKkqWJdK"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("ResetTag"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("QuitClient"), kNoKey, nullptr, false, nullptr},
    };
    // The count comes from the array itself, so it follows when a row is added; here it is 30. The
    // table refers to the rows rather than holding them, so they must be static as well.
    static const MenuTable table{int(std::size(entries)), entries};
    return table;
}

// None of these eleven rows has a shortcut; the last, at index 10, belongs to value 11.
const TabWindow::MenuTable &TabWindow::menuTable(MeasurementMenu)
{
    static const MenuEntry entries[] = {
        {TAB_TEXT("RBxVoafXsFOEAhaIFT"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("PtgKWJYczWLecpXHRj"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("DeleteRulesyooPclxJDZ"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("ClearRulesDeQkUYcvYe"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("EditTheColorOfTheTemOHkOBWYd"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("GlobalRulePropertynTHuhGzCoq"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("DYhmjMhVaIilsJMOG"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("TemperatureMeasuremeFDbuAHK"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("TemperatureMeasuremefvffvjoS"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("DeletingTemperatureDRklrqWmc"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("EditTemperatureDiffexRwShZCE"), kNoKey, nullptr, false, nullptr},
    };
    static const MenuTable table{int(std::size(entries)), entries};
    return table;
}

// These rows also fill the third field, a plain string outside TAB_TEXT. It repeats the text id
// except in the second row, where the id is "temperature rangeName" and the string "AGC", so
// neither can be derived from the other. The sixth row alone sets the flag to true.
const TabWindow::MenuTable &TabWindow::menuTable(DisplayMenu)
{
    static const MenuEntry entries[] = {
        {TAB_TEXT("PseudoColorPatternTUnVmwsHhg"), kNoKey, "PseudoColorPatternTUnVmwsHhg", false, nullptr},
        {TAB_TEXT("temperature rangeName"), kNoKey, "AGC", false, nullptr},
        {TAB_TEXT("ImageAreaEnhancement"), kNoKey, "ImageAreaEnhancement", false, nullptr},
        {TAB_TEXT("DisplayMode"), kNoKey, "DisplayMode", false, nullptr},
        {TAB_TEXT("ImagingAlgorithmwfZOGqXhQX"), kNoKey, "ImagingAlgorithmwfZOGqXhQX", false, nullptr},
        {TAB_TEXT("SeniorEditornOlyJLpXlj"), kNoKey, "SeniorEditornOlyJLpXlj", true, nullptr},
        {TAB_TEXT("ApplyImageSettingsName"), kNoKey, "ApplyImageSettingsName", false, nullptr},
        {TAB_TEXT("ReversePseudoColorButton"), kNoKey, "ReversePseudoColorButton", false, nullptr},
    };
    static const MenuTable table{int(std::size(entries)), entries};
    return table;
}

// Full screen is the one row with a standard key, so its combination can differ between platforms.
const TabWindow::MenuTable &TabWindow::menuTable(ViewMenu)
{
    static const MenuEntry entries[] = {
        {TAB_TEXT("FullScreen"), QKeySequence::FullScreen, nullptr, false, nullptr},
        {TAB_TEXT("RestoreTheDefaultLayoJREpPhi"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("ExpandAllYblGISYDxa"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("FoldAllhQBjnUhbYo"), kNoKey, nullptr, false, nullptr},
    };
    static const MenuTable table{int(std::size(entries)), entries};
    return table;
}

const TabWindow::MenuTable &TabWindow::menuTable(ConfigMenu)
{
    static const MenuEntry entries[] = {
        {TAB_TEXT("Language"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("FromTheUnittJoCGSKnIx"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("Calculate for loss oName"), kNoKey, nullptr, false, nullptr},
    };
    static const MenuTable table{int(std::size(entries)), entries};
    return table;
}

// The first row is the only one in these tables to fill the last field. Its second id,
// "UserFeedback", goes through TAB_TEXT too, so that the translation tools collect it in the same
// context.
const TabWindow::MenuTable &TabWindow::menuTable(HelpMenu)
{
    static const MenuEntry entries[] = {
        {TAB_TEXT("Contact usName"), kNoKey, nullptr, false, TAB_TEXT("UserFeedback")},
        {TAB_TEXT("About"), kNoKey, nullptr, false, nullptr},
        {TAB_TEXT("UserManual"), kNoKey, nullptr, false, nullptr},
    };
    static const MenuTable table{int(std::size(entries)), entries};
    return table;
}

} // namespace Orlune
