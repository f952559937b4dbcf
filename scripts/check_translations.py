#!/usr/bin/env python3
"""Fails when a message of a catalogue lacks a translation or when translations disagree on placeholders.

Usage: check_translations.py [--sources <folder>...] <catalogue.ts>...  (catalogues just updated by
lupdate from the sources)
A message fails when its translation is marked unfinished or is empty, or when the translations of one
message in the given catalogues (or the id itself) use different %N placeholders: an arg() call that
fills the English text must fill every other language's text alike. An id that the sources translate
and then fill with arg() ("tr("Id").arg(n)") must have a placeholder in every translation for each
arg() call chained on it.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r'%(\d+)')
# Han characters, CJK punctuation and full-width forms.
CHINESE = re.compile(r'[\u3000-\u303f\u3400-\u4dbf\u4e00-\u9fff\uff00-\uffef]')
# A word has two letters at least: single letters are a formula's symbols or a unit (°F, K).
LATIN_WORD = re.compile(r'[A-Za-z]{2,}[A-Za-z0-9]*')
MARKUP = re.compile(r'<[^>]*>|&[A-Za-z]+;')
# Words a Chinese text may hold alone: the product's name, file formats and units.
UNTRANSLATED = {'Keldra', 'PDF', 'ODT', 'PNG', 'JPG', 'CSV', 'CFM', 'dB', 'Hz', 'kHz', 'kPa', 'MPa', 'bar',
                'psi', 'inH2O', 'min', 'ft', 'mm', 'sccm', 'kW', 'kWh', 'CO2'}
FILLED_ID = re.compile(r'\btr(?:anslate)?\((?:\s*"[^"]*"\s*,)?\s*"((?:[^"\\]|\\.)*)"\s*\)\s*\.arg\(')


def chained_arg_calls(text, start):
    """How many .arg(...) calls follow one another from start on in a source text."""
    calls = 0
    position = start
    while True:
        call = re.compile(r'\s*\.arg\(').match(text, position)
        if not call:
            return calls
        depth = 1
        position = call.end()
        while depth and position < len(text):
            depth += {'(': 1, ')': -1}.get(text[position], 0)
            position += 1
        calls += 1


def filled_ids(folders):
    """Each id the sources fill with arg(), with the most arg() calls any use chains on it."""
    ids = {}
    for folder in folders:
        for base, _, names in os.walk(folder):
            for name in names:
                if name.endswith(('.cpp', '.h')):
                    with open(os.path.join(base, name), encoding='utf-8', errors='replace') as source:
                        text = source.read()
                    for use in FILLED_ID.finditer(text):
                        calls = chained_arg_calls(text, use.end() - len('.arg('))
                        ids[use.group(1)] = max(ids.get(use.group(1), 0), calls)
    return ids


def placeholders(text):
    return sorted(set(PLACEHOLDER.findall(text or '')))


def language_fault(path, text):
    """Why a text does not belong in the catalogue at path, or None."""
    name = os.path.basename(path)
    if name.endswith('_en.ts') and CHINESE.search(text):
        return 'its English text holds Chinese characters'
    if name.endswith('_zh.ts') and not CHINESE.search(text):
        words = set(LATIN_WORD.findall(MARKUP.sub(' ', text))) - UNTRANSLATED
        if words:
            return 'its Chinese text holds no Chinese, only ' + ', '.join(sorted(words))
    return None


def messages(path):
    for context in ET.parse(path).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            yield name, message.findtext('source'), message.find('translation')


def main(arguments):
    folders = []
    paths = []
    take_folders = False
    for argument in arguments:
        if argument == '--sources':
            take_folders = True
        elif argument.endswith('.ts'):
            take_folders = False
            paths.append(argument)
        elif take_folders:
            folders.append(argument)
    filled = filled_ids(folders)
    faults = []
    seen = {}
    for path in paths:
        for context, source, translation in messages(path):
            text = translation.text if translation is not None else None
            if translation is None or translation.get('type') in ('unfinished', 'vanished', 'obsolete') \
                    or not (text or '').strip():
                faults.append(f'{os.path.basename(path)}: {context} "{source}" has no translation')
                continue
            wrong = language_fault(path, text)
            if wrong:
                faults.append(f'{os.path.basename(path)}: {context} "{source}": {wrong}: {text!r}')
            seen.setdefault((context, source), []).append((path, text))
    for (context, source), texts in seen.items():
        wanted = placeholders(source)
        for path, text in texts:
            # Each arg() call fills one placeholder at least: fewer make Qt warn "Argument missing".
            if source in filled and len(placeholders(text)) < filled[source]:
                faults.append(f'{os.path.basename(path)}: {context} "{source}" is filled by {filled[source]} '
                              f'arg() calls but its text has {len(placeholders(text))} placeholders: {text!r}')
            if wanted and placeholders(text) != wanted:
                faults.append(f'{os.path.basename(path)}: {context} "{source}" lacks the placeholders '
                              f'{wanted} of its id')
        if len({tuple(placeholders(text)) for _, text in texts}) > 1:
            faults.append(f'{context} "{source}": the catalogues use different placeholders: '
                          + '; '.join(f'{os.path.basename(path)}: {text!r}' for path, text in texts))
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
