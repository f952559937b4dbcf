/*
 * Supplies the constant tables behind six menus, one overload of menuTable per menu enumeration.
 * The argument is unnamed and its value is never read: its type alone selects the overload, so a
 * caller passes any value of the wanted enumeration. Each overload builds a static array of
 * entries and a static table with the array's length, then returns the table by reference. The
 * tables hold untranslated ids, because QT_TRANSLATE_NOOP only marks a literal for lupdate and
 * yields it unchanged; translation has to happen where the text is used. Nothing is modified after
 * initialisation.
 */
#include "dovran/mainframe/TabWindow.h"

#include <QtGlobal>
#include <iterator>

// Text ids of the tab page's menus, translated in the context of Orlune::TabWindow (spelled out at each
// entry so that lupdate finds them); the position of an entry is its enumeration value less one.

namespace Orlune {
namespace {

// Marks an entry without a standard shortcut. Qt has no key binding for UnknownKey, so a
// QKeySequence made from it is empty.
constexpr QKeySequence::StandardKey kNoKey = QKeySequence::UnknownKey;

} // namespace

// The longest table, with 30 entries. Order is the contract here: "Save" stands at index 15 and
// therefore belongs to enumeration value 16. Inserting, removing or moving an entry shifts all
// those after it, so the enumeration must change in the same step. Only three entries name a
// standard key, Open, Save and SaveAs, for which Qt picks the platform's own binding; Cut, Copy
// and Paste carry kNoKey like the rest.
const TabWindow::MenuTable &TabWindow::menuTable(FileMenu)
{
    // Static because the table returned below is built from this array and outlives the call; a
    // local array would be gone by the time a caller read the entries.
    static const MenuEntry entries[] = {
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "NewMaterialSetQaqrkuOqbv"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "TheImportMaterialAWcDQomDmM"), QKeySequence::Open,
         nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "ImportIntoTheLibraryLfUiKRwN"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "ImportIntoTheFodderYpAmKvuqTD"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "AddToWorkingSetxccLHpjPUw"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "Cut"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "CutAllFootageBRkRzyWjjN"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "Copy"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "CopyAllMaterialsVBzIpSUaWT"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "Paste"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "CopyPathfVZQSYINZW"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "OpenYourFolderEuFKvUoBf"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "AnalysisOfTheyOFPbTHG"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "AnalyzeAllTheMateriargNdTLo"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "Refresh"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "Save"), QKeySequence::Save, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "SaveThePictureAsOnVyMtEt"), QKeySequence::SaveAs,
         nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "ExportPicture"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "DerivedTemperatureMaCVqxhyJt"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "SaveAllDuMUUTgiDL"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "DeleteTheMaterial"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "DeleteAllMaterialsGtZYHuvJdQ"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "DeleteFootageCompletJPCIdwTW"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "DeletedMaterialSetXnWAeVyIEI"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "Rename"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "Close"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "AllClosedzAZGHgAFIe"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "FZFlDpuzyxCKkqWJdK"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "ResetTag"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "QuitClient"), kNoKey, nullptr, false, nullptr},
    };
    // The count is taken from the array itself, so it follows when an entry is added or removed.
    // Both statics are set up once, and later calls return the same object.
    static const MenuTable table{int(std::size(entries)), entries};
    // The reference stays valid until static objects are destroyed at program exit, so a caller
    // may keep it instead of asking again.
    return table;
}

// Eleven entries that differ in nothing but their text id: no standard key, null in the third and
// fifth fields and false in the fourth. The two ids starting with "TemperatureMeasureme" are
// distinct entries at indexes 7 and 8, so they must not be merged or swapped.
const TabWindow::MenuTable &TabWindow::menuTable(MeasurementMenu)
{
    static const MenuEntry entries[] = {
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "RBxVoafXsFOEAhaIFT"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "PtgKWJYczWLecpXHRj"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "DeleteRulesyooPclxJDZ"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "ClearRulesDeQkUYcvYe"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "EditTheColorOfTheTemOHkOBWYd"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "GlobalRulePropertynTHuhGzCoq"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "DYhmjMhVaIilsJMOG"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "TemperatureMeasuremeFDbuAHK"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "TemperatureMeasuremefvffvjoS"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "DeletingTemperatureDRklrqWmc"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "EditTemperatureDiffexRwShZCE"), kNoKey, nullptr, false, nullptr},
    };
    // Built after the array in the same function, so the order of initialisation between source
    // files does not matter to it.
    static const MenuTable table{int(std::size(entries)), entries};
    return table;
}

// The one table whose entries all fill the third field. That string is a plain literal outside
// QT_TRANSLATE_NOOP, so lupdate does not collect it from there. It usually repeats the text id but
// is independent of it: the second entry pairs "temperature rangeName" with "AGC". When a text id
// is renamed, the third field therefore needs a decision of its own.
const TabWindow::MenuTable &TabWindow::menuTable(DisplayMenu)
{
    // The fourth field is true for a single entry, "SeniorEditornOlyJLpXlj" at index 5,
    // enumeration value 6; no entry of the other menus sets it.
    static const MenuEntry entries[] = {
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "PseudoColorPatternTUnVmwsHhg"), kNoKey,
         "PseudoColorPatternTUnVmwsHhg", false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "temperature rangeName"), kNoKey, "AGC", false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "ImageAreaEnhancement"), kNoKey,
         "ImageAreaEnhancement", false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "DisplayMode"), kNoKey, "DisplayMode", false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "ImagingAlgorithmwfZOGqXhQX"), kNoKey,
         "ImagingAlgorithmwfZOGqXhQX", false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "SeniorEditornOlyJLpXlj"), kNoKey,
         "SeniorEditornOlyJLpXlj", true, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "ApplyImageSettingsName"), kNoKey,
         "ApplyImageSettingsName", false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "ReversePseudoColorButton"), kNoKey,
         "ReversePseudoColorButton", false, nullptr},
    };
    static const MenuTable table{int(std::size(entries)), entries};
    return table;
}

// Four entries, of which only the first has a standard key; QKeySequence::FullScreen lets Qt
// choose the platform's usual combination instead of fixing one here.
const TabWindow::MenuTable &TabWindow::menuTable(ViewMenu)
{
    static const MenuEntry entries[] = {
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "FullScreen"), QKeySequence::FullScreen, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "RestoreTheDefaultLayoJREpPhi"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "ExpandAllYblGISYDxa"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "FoldAllhQBjnUhbYo"), kNoKey, nullptr, false, nullptr},
    };
    static const MenuTable table{int(std::size(entries)), entries};
    return table;
}

// Three plain entries holding nothing but a text id. The ids are lookup keys, so the spaces in
// "Calculate for loss oName" are part of the key and must match the translation source exactly.
const TabWindow::MenuTable &TabWindow::menuTable(ConfigMenu)
{
    static const MenuEntry entries[] = {
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "Language"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "FromTheUnittJoCGSKnIx"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "Calculate for loss oName"), kNoKey, nullptr, false, nullptr},
    };
    static const MenuTable table{int(std::size(entries)), entries};
    return table;
}

// The first entry is the only one in these tables with a fifth field, a second text id. It is
// wrapped in QT_TRANSLATE_NOOP as well, so lupdate collects "UserFeedback" next to "Contact
// usName", and it too needs translating where it is used.
const TabWindow::MenuTable &TabWindow::menuTable(HelpMenu)
{
    // With three entries the valid indexes are 0 to 2, which match the enumeration values 1 to 3.
    static const MenuEntry entries[] = {
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "Contact usName"), kNoKey,
         nullptr, false, QT_TRANSLATE_NOOP("Orlune::TabWindow", "UserFeedback")},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "About"), kNoKey, nullptr, false, nullptr},
        {QT_TRANSLATE_NOOP("Orlune::TabWindow", "UserManual"), kNoKey, nullptr, false, nullptr},
    };
    static const MenuTable table{int(std::size(entries)), entries};
    return table;
}

} // namespace Orlune
