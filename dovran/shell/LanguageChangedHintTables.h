#pragma once

#include <array>

// Fixed texts of LanguageChangedHintDialog, as UTF-8.
namespace Orlune::LanguageHintTables {

// Positions of the texts in a row; textKeys() holds their keys (the texts' translation ids).
enum TextKey { Title = 0, FirstLine, SecondLine, ExitNow, ExitLater, kTextKeyCount };

constexpr int kLanguageNameCount = 34;
constexpr int kTextRowCount = 21;

// A language's name as the prompt shows it, by QLocale::Language value.
struct LanguageName
{
    int language;
    const char *name;
};

// The five texts of a language, by TextKey; the first line holds "%1" for the language's name.
struct TextRowEntry
{
    int language;
    std::array<const char *, kTextKeyCount> texts;
};

const std::array<const char *, kTextKeyCount> &textKeys();
const std::array<LanguageName, kLanguageNameCount> &languageNames();
const std::array<TextRowEntry, kTextRowCount> &textRows();
// Traditional Chinese is not a row of its own: these texts and this name stand in for Chinese
// with any script but simplified Han.
const std::array<const char *, kTextKeyCount> &traditionalChineseRow();
const char *traditionalChineseName();

} // namespace Orlune::LanguageHintTables
