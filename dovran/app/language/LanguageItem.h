#pragma once

#include <QString>

namespace Orlune {

// One offered interface language: its name in its own language and its QLocale::Language number.
struct LanguageItem
{
    QString name;
    int language = 0;
};

} // namespace Orlune
