#!/usr/bin/python3
"""Prints how a person sees the texts of an OpenDocument text's tables, as read by python3-odf: one
line per cell in document order, "table|text|alignment|colour|weight", where the alignment is the
paragraph's fo:text-align and the colour and weight those of the text (its span's style, else its
paragraph's), each followed through the style's parents; "-" where none is set.

    /usr/bin/python3 tests/dovran/report/writer/odt_look.py report.odt
"""
import sys

from odf import table, teletype, text
from odf.namespaces import FONS, STYLENS, TABLENS, TEXTNS
from odf.opendocument import load


def styles_by_name(document):
    found = {}
    for holder in (document.styles, document.automaticstyles):
        for style in holder.childNodes:
            if getattr(style, 'qname', None) != (STYLENS, 'style'):
                continue
            name = style.getAttrNS(STYLENS, 'name')
            if name:
                found[name] = style
    return found


def property_of(styles, name, kind, attribute):
    """The attribute of the style's kind of properties, or of its parents'."""
    seen = set()
    while name and name not in seen:
        seen.add(name)
        style = styles.get(name)
        if style is None:
            return None
        for child in style.childNodes:
            if getattr(child, 'qname', None) == (STYLENS, kind):
                value = child.getAttrNS(FONS, attribute)
                if value:
                    return value
        name = style.getAttrNS(STYLENS, 'parent-style-name')
    return None


def main(path):
    document = load(path)
    styles = styles_by_name(document)
    for cell in document.getElementsByType(table.TableCell):
        owner = cell.parentNode
        while getattr(owner, 'qname', None) != (TABLENS, 'table'):
            owner = owner.parentNode
        # The cell's own paragraphs; those of a table nested in it belong to that table's cells.
        for paragraph in cell.childNodes:
            if getattr(paragraph, 'qname', None) != (TEXTNS, 'p'):
                continue
            content = teletype.extractText(paragraph)
            if not content.strip():
                continue
            paragraph_style = paragraph.getAttribute('stylename')
            spans = paragraph.getElementsByType(text.Span)
            text_style = spans[0].getAttribute('stylename') if spans else paragraph_style
            look = [property_of(styles, paragraph_style, 'paragraph-properties', 'text-align'),
                    property_of(styles, text_style, 'text-properties', 'color')
                    or property_of(styles, paragraph_style, 'text-properties', 'color'),
                    property_of(styles, text_style, 'text-properties', 'font-weight')
                    or property_of(styles, paragraph_style, 'text-properties', 'font-weight')]
            print('|'.join([owner.getAttribute('name'), content] + [value or '-' for value in look]))

if __name__ == '__main__':
    main(sys.argv[1])
