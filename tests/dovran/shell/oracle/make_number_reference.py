#!/usr/bin/python3
"""Reference texts of the group-separator number entry, made with Babel's CLDR data.

Writes data/number_entry_reference.json:
  format: locale, value, decimals, group-separator mode -> the text the entry shows
  clamp:  locale, typed text, validator bottom/top/decimals -> the text after editing finished
          and the number it stands for
Run with Debian's interpreter (python3-babel): /usr/bin/python3 oracle/make_number_reference.py
"""
import json
import os
from decimal import Decimal, ROUND_HALF_EVEN

import babel
from babel import numbers

LOCALES = ["en_US", "zh_CN", "cs_CZ", "da_DK", "nl_NL", "fi_FI", "fr_FR", "de_DE", "hu_HU",
           "it_IT", "ja_JP", "ko_KR", "nb_NO", "pl_PL", "pt_PT", "ro_RO", "ru_RU", "sk_SK",
           "es_ES", "sv_SE", "tr_TR"]
VALUES = [0.0, 4e-13, -4e-13, 2e-12, 12.0, 12.5, 1200.0, 1234.5, 1234567.891, 0.1, 0.0625,
          999999.999, -1234.5, -0.75, 1000000000.25, 3.14159265358979, 100.1, 987654321.0987,
          -56789.01234]
DECIMALS = [0, 2, 4, 8]


def is_tie(value, decimals):
    """True when the exact binary value lies exactly halfway between two results."""
    scaled = Decimal(value) * (Decimal(10) ** decimals)
    return scaled - scaled.to_integral_value(rounding="ROUND_FLOOR") == Decimal("0.5")


def shown(value, decimals, grouped, locale):
    if abs(value) <= 1e-12:
        return numbers.format_decimal(Decimal(0), format="#,##0", locale=locale) if grouped else "0"
    pattern = ("#,##0" if grouped else "0") + ("." + "#" * decimals if decimals else "")
    exact = Decimal(value)
    rounded = exact.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_EVEN)
    if rounded == 0 and exact < 0:
        raise ValueError("negative zero is left out of the table")
    text = numbers.format_decimal(rounded, format=pattern, locale=locale)
    # Babel 2.10 writes an ASCII hyphen for negative numbers; CLDR's minus sign of the locale is
    # what belongs there.
    if text.startswith("-"):
        text = numbers.get_minus_sign_symbol(locale) + text[1:]
    return text


def parsed(text, locale):
    minus = numbers.get_minus_sign_symbol(locale)
    if text.startswith(minus):
        text = "-" + text[len(minus):]
    try:
        return float(numbers.parse_decimal(text, locale=locale))
    except numbers.NumberFormatError:
        return 0.0


def format_cases():
    cases = []
    for locale in LOCALES:
        for value in VALUES:
            for decimals in DECIMALS:
                if is_tie(value, decimals):
                    continue
                for grouped in (True, False):
                    text = shown(value, decimals, grouped, locale)
                    cases.append({"locale": locale, "value": value, "decimals": decimals,
                                  "grouped": grouped, "text": text,
                                  "parsed": parsed(text, locale) if grouped else None})
    return cases


def clamp_cases():
    rows = [
        # typed value, bottom, top, decimals
        (1234.5, 0.0, 1e9, 2),
        (5000.0, 0.0, 1000.0, 2),
        (1000.555, 0.0, 1000.0, 2),
        (0.004, 0.0, 100.0, 2),
        (50.0, 100.0, 1000.0, 0),
        (-20.0, -10.0, 10.0, 1),
        (123456.789, 0.0, 1e6, 3),
    ]
    cases = []
    for locale in ["en_US", "de_DE", "fr_FR", "pl_PL", "sv_SE"]:
        for typed, bottom, top, decimals in rows:
            text = numbers.format_decimal(Decimal(str(typed)), format="#,##0.###", locale=locale)
            number = min(max(parsed(text, locale), bottom), top)
            shown_text = shown(number, decimals, True, locale)
            cases.append({"locale": locale, "typed": text, "bottom": bottom, "top": top,
                          "decimals": decimals, "text": shown_text,
                          "value": parsed(shown_text, locale)})
        # Texts that are no number: the bottom when it is above zero, else zero.
        for bottom in (0.0, 25.0):
            cases.append({"locale": locale, "typed": "abc", "bottom": bottom, "top": 100.0,
                          "decimals": 2, "text": shown(max(0.0, bottom), 2, True, locale),
                          "value": max(0.0, bottom)})
    return cases


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "data", "number_entry_reference.json")
    table = {"babel": babel.__version__,
             "format": format_cases(), "clamp": clamp_cases()}
    # One case per line keeps the file small and its diffs readable.
    lines = ['{"babel": %s,' % json.dumps(table["babel"])]
    for name in ("format", "clamp"):
        rows = [json.dumps(case, ensure_ascii=False) for case in table[name]]
        lines.append(' "%s": [\n  %s\n ]%s' % (name, ",\n  ".join(rows), "," if name == "format" else "}"))
    with open(out, "w", encoding="utf-8") as handle:
        handle.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
