#!/usr/bin/env python3
"""Fails when a message of a catalogue lacks a translation or when translations disagree on placeholders.

Usage: check_translations.py <catalogue.ts>...  (catalogues just updated by lupdate from the sources)
A message fails when its translation is marked unfinished or is empty, or when the translations of one
message in the given catalogues (or the id itself) use different %N placeholders: an arg() call that
fills the English text must fill every other language's text alike.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r'%(\d+)')


def placeholders(text):
    return sorted(set(PLACEHOLDER.findall(text or '')))


def messages(path):
    for context in ET.parse(path).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            yield name, message.findtext('source'), message.find('translation')


def main(paths):
    faults = []
    seen = {}
    for path in paths:
        for context, source, translation in messages(path):
            text = translation.text if translation is not None else None
            if translation is None or translation.get('type') in ('unfinished', 'vanished', 'obsolete') \
                    or not (text or '').strip():
                faults.append(f'{os.path.basename(path)}: {context} "{source}" has no translation')
                continue
            seen.setdefault((context, source), []).append((path, text))
    for (context, source), texts in seen.items():
        wanted = placeholders(source)
        for path, text in texts:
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
