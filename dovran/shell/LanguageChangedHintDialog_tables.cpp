// Texts of the language change prompt, each in the language it announces. Keep every character:
// the Polish texts carry a no-break space and a zero-width no-break space that belong to them.

#include "dovran/shell/LanguageChangedHintTables.h"

namespace Orlune::LanguageHintTables {

// These strings serve only as map keys and are never shown. The dialog writes and reads its rows
// through this array, so a string can change without touching the texts, but its position cannot:
// position i names text i of each row below. The strings must differ from one another, or a later
// text would replace an earlier one in the map, and must stay within Latin-1, as they are read
// with fromLatin1.
const std::array<const char *, kTextKeyCount> &textKeys()
{
    // Built at the first call and kept until the program ends, so callers may hold the returned
    // reference. The same goes for the other tables here.
    static const std::array<const char *, kTextKeyCount> keys{
        {"PromptU8IQO549", "VroZldQcNpWHBdbsZG", "It needs to be rebooMsg", "ImmediatelyShutDownQgabpAfmR",
         "LaterShutDownNghmOfyXyKIvORxQ"}};
    return keys;
}

// Names that replace %1 in the first line of a prompt, looked up by language number. A name alone
// does not make a prompt: number 8 has one but no entry in textRows, so its name goes unused.
const std::array<LanguageName, kLanguageNameCount> &languageNames()
{
    // The numbers are compared with QLocale::Language values and must match the enumerators of the
    // Qt in use. The array size must match too: surplus entries do not compile, but missing ones
    // leave zeroed entries at the end, which the dialog would store under language 0.
    static const std::array<LanguageName, kLanguageNameCount> names{{
        {8, "العربية"}, // Arabic
        {20, "Български"}, // Bulgarian
        {25, "简体中文"}, // Chinese
        {27, "Hrvatski"}, // Croatian
        {28, "Czech"}, // Czech
        {29, "Dansk"}, // Danish
        {30, "Nederland"}, // Dutch
        {31, "English"}, // English
        {36, "Suomi"}, // Finnish
        {37, "Français"}, // French
        {42, "Deutsch"}, // German
        {43, "Ελληνικά"}, // Greek
        {48, "עברית"}, // Hebrew
        {50, "Magyarország"}, // Hungarian
        {52, "Indonesia"}, // Indonesian
        {58, "Italiano"}, // Italian
        {59, "日本語"}, // Japanese
        {66, "한국어"}, // Korean
        {73, "Lietuvių"}, // Lithuanian
        {76, "Malaysia"}, // Malay
        {85, "Norsk"}, // NorwegianBokmal
        {90, "Polski"}, // Polish
        {91, "Português"}, // Portuguese
        {95, "Română"}, // Romanian
        {96, "Русский"}, // Russian
        {100, "Srpski"}, // Serbian
        {108, "Slovenčina"}, // Slovak
        {109, "Slovenščina"}, // Slovenian
        {111, "Español"}, // Spanish
        {114, "Svenska"}, // Swedish
        {120, "ภาษาไทย"}, // Thai
        {125, "Türkçe"}, // Turkish
        {129, "Українська"}, // Ukrainian
        {132, "Tiếng Việt"}, // Vietnamese
    }};
    return names;
}

// Prompt texts by language number; the order of the rows is free, since the dialog puts them into
// a map, where a repeated number would replace the earlier row. A new language needs a row here, a
// name in languageNames and both counts raised. Without the name, %1 would be replaced by nothing.
const std::array<TextRowEntry, kTextRowCount> &textRows()
{
    static const std::array<TextRowEntry, kTextRowCount> rows{{
        {25, // Chinese, simplified
         {"提示",
          "客户端语言将被切换为%1",
          "需重启软件后生效",
          "立即关闭",
          "稍后关闭"}},
        {31, // English
         {"Note",
          "Language will be changed to %1.",
          "Restart the software to take effect.",
          "Exit Now",
          "Exit Later"}},
        {96, // Russian
         {"Примечание",
          "Будет выбран язык: %1.",
          "Перезапустите ПО для применения изменений.",
          "Выйти сейчас",
          "Выйти позже"}},
        {58, // Italian
         {"Nota",
          "La lingua verrà cambiata in %1.",
          "Riavviare il software affinché la modifica abbia effetto.",
          "Esci ora",
          "Esci più tardi"}},
        {28, // Czech
         {"Pozn.",
          "Jazyk bude změněn na %1.",
          "Restartujte software, aby se změna projevila.",
          "Ukončit nyní",
          "Ukončit později"}},
        {108, // Slovak
         {"Poznámka",
          "Jazyk sa zmení na %1.",
          "Reštartujte softvér, aby sa zmena prejavila.",
          "Skončiť hneď",
          "Skončiť neskôr"}},
        {37, // French
         {"Remarque",
          "La langue deviendra %1.",
          "Redémarrez le logiciel pour que cela prenne effet.",
          "Quitter maintenant",
          "Quitter plus tard"}},
        {30, // Dutch
         {"Let op",
          "Taal wordt gewijzigd in %1.",
          "Start de software opnieuw om in werking te laten treden.",
          "Nu verlaten",
          "Later verlaten"}},
        {91, // Portuguese
         {"Nota",
          "O idioma será alterado para %1.",
          "Reinicie o software para aplicar.",
          "Sair agora",
          "Sair mais tarde"}},
        {111, // Spanish
         {"Nota",
          "El idioma se cambiará a %1.",
          "Reinicie el software para que surta efecto.",
          "Salir ahora",
          "Salir más tarde"}},
        {90, // Polish
         {"Nota",
          "Język zostanie zmieniony na\u00a0%1.",
          "Uruchom ponownie oprogramowanie, aby \ufeffumożliwić uwzględnienie wprowadzonych zmian.",
          "Zakończ teraz",
          "Zakończ później"}},
        {50, // Hungarian
         {"Megjegyzés",
          "A nyelv a következőre módosul: %1.",
          "Az érvényesítéshez indítsa újra a szoftvert.",
          "Kilépés most",
          "Kilépés később"}},
        {42, // German
         {"Hinweis",
          "Sprache wird auf %1 umgestellt.",
          "Starten Sie die Software neu, damit die Einstellung wirksam wird.",
          "Jetzt beendeny",
          "Später beenden"}},
        {36, // Finnish
         {"Huomautus",
          "Kieleksi vaihdetaan %1.",
          "Ota käyttöön käynnistämällä ohjelma uudelleen.",
          "Poistu nyt",
          "Poistu myöhemmin"}},
        {114, // Swedish
         {"Obs",
          "Språket kommer att ändras till %1.",
          "Starta om programvaran för att träda i kraft.",
          "Avsluta nu",
          "Avsluta senare"}},
        {85, // NorwegianBokmal
         {"Obs!",
          "Språket vil endres til %1.",
          "Start programvaren på nytt for å la innstillingen tre i kraft.",
          "Avslutt Nå!",
          "Avslutt Senere?"}},
        {66, // Korean
         {"참고",
          "언어가 %1(으)로 변경됩니다.",
          "적용하려면 소프트웨어를 다시 시작하십시오.",
          "지금 종료",
          "나중에 종료"}},
        {59, // Japanese
         {"ヒント",
          "言語が%1に変更されます。",
          "ソフトウェアを再起動して有効にしてください。",
          "今すぐ終了する",
          "後で終了する"}},
        {125, // Turkish
         {"Not",
          "Dil, %1 olarak değiştirilecek.",
          "İşlemin gerçekleşmesi için yazılımı yeniden başlatın.",
          "Şimdi Çık",
          "Daha Sonra Çık"}},
        {29, // Danish
         {"Bemærkning",
          "Sproget ændres til %1.",
          "Genstart softwaren for at aktivere.",
          "Afslut nu",
          "Afslut senere"}},
        {95, // Romanian
         {"Notă",
          "Limba va fi schimbată în %1.",
          "Reporniți software-ul pentru a activa.",
          "Ieşiţi acum",
          "Ieşiţi mai târziu"}},
    }};
    return rows;
}

// Kept apart from textRows because number 25 already belongs to the simplified row there. The
// texts follow the same order as textKeys(), and the dialog builds a row from them on the spot.
const std::array<const char *, kTextKeyCount> &traditionalChineseRow()
{
    static const std::array<const char *, kTextKeyCount> row{
        {"提示", "用戶端語言將切換為 %1", "需要重新啟動軟體後才會生效", "立即關閉", "稍後關閉"}};
    return row;
}

// Handed to applyTextRow directly, since number 25 in languageNames gives the simplified name. The
// first line becomes "用戶端語言將切換為 繁體中文", with the space before %1 kept.
const char *traditionalChineseName() { return "繁體中文"; }

} // namespace Orlune::LanguageHintTables
