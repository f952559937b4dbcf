#!/usr/bin/python3
"""Reads an INI file written by Qt's QSettings with Python's configparser and prints it as JSON:
{section: {key: value}}. Qt's value escapes are undone; "@Point", "@Size", "@ByteArray" and the
"@Variant" blobs of the types the workstation stores (its report template value, colours, fonts)
are decoded from their QDataStream bytes, so a test can compare what the file really holds.

    /usr/bin/python3 read_qt_ini.py <file.ini>
"""
import configparser
import json
import re
import struct
import sys

HEX = '0123456789abcdefABCDEF'
SIMPLE_ESCAPES = {'a': '\a', 'b': '\b', 'f': '\f', 'n': '\n', 'r': '\r', 't': '\t', 'v': '\v',
                  '"': '"', "'": "'", '?': '?', '\\': '\\', ';': ';', ',': ',', '=': '='}


def unescape(raw):
    """Undoes Qt's INI value escaping. Unquoted commas separate the items of a string list."""
    items, current, quoted, i = [], [], False, 0
    while i < len(raw):
        c = raw[i]
        if c == '"':
            quoted = not quoted
            i += 1
        elif c == '\\' and i + 1 < len(raw):
            e = raw[i + 1]
            if e == 'x':
                j = i + 2
                while j < len(raw) and raw[j] in HEX:
                    j += 1
                current.append(chr(int(raw[i + 2:j], 16)))
                i = j
            elif e in '01234567':
                j = i + 1
                while j < len(raw) and raw[j] in '01234567':
                    j += 1
                current.append(chr(int(raw[i + 1:j], 8)))
                i = j
            else:
                current.append(SIMPLE_ESCAPES.get(e, e))
                i += 2
        elif c == ',' and not quoted:
            items.append(''.join(current).strip())
            current = []
            i += 1
        else:
            current.append(c)
            i += 1
    items.append(''.join(current) if raw.strip().startswith('"') else ''.join(current).strip())
    return items[0] if len(items) == 1 else items


class Stream:
    """A QDataStream reader (big-endian, the Qt 4.0 stream format QSettings uses)."""

    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, n):
        if self.pos + n > len(self.data):
            raise ValueError('stream too short')
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def u8(self):
        return self.take(1)[0]

    def i8(self):
        return struct.unpack('>b', self.take(1))[0]

    def u16(self):
        return struct.unpack('>H', self.take(2))[0]

    def u32(self):
        return struct.unpack('>I', self.take(4))[0]

    def i32(self):
        return struct.unpack('>i', self.take(4))[0]

    def f64(self):
        return struct.unpack('>d', self.take(8))[0]

    def boolean(self):
        value = self.u8()
        if value not in (0, 1):
            raise ValueError('bad bool byte %d' % value)
        return value == 1

    def qstring(self):
        n = self.u32()
        if n == 0xFFFFFFFF:
            return None
        return self.take(n).decode('utf-16-be')

    def cstring(self):
        n = self.u32()
        return self.take(n).rstrip(b'\0').decode('latin-1')


def decode_user_type(name, s):
    if name == 'ReportTemplateInfo':
        return {'templateName': s.qstring(), 'contentMode': s.qstring(),
                'options': [s.boolean() for _ in range(4)]}
    if name == 'ReportDocumentHeaderInfo':
        return [{'flags': [s.boolean(), s.boolean()], 'texts': [s.qstring(), s.qstring()]}
                for _ in range(3)]
    raise ValueError('unknown user type ' + name)


def decode_variant(blob):
    s = Stream(bytes(ord(c) for c in blob))
    type_id = s.u32()
    if type_id == 127:
        name = s.cstring()
        value = decode_user_type(name, s)
    elif type_id == 67:  # QColor: spec, alpha, red, green, blue (16 bits each), pad
        name = 'QColor'
        spec, alpha, red, green, blue, _ = s.i8(), s.u16(), s.u16(), s.u16(), s.u16(), s.u16()
        value = {'spec': spec, 'alpha': alpha >> 8,
                 'rgb': '#%02x%02x%02x' % (red >> 8, green >> 8, blue >> 8)}
    elif type_id == 64:  # QFont
        name = 'QFont'
        value = {'family': s.qstring(), 'pointSize': s.f64(), 'pixelSize': s.i32(),
                 'styleHint': s.u8(), 'styleStrategy': s.u8()}
        s.take(len(s.data) - s.pos)
    else:
        raise ValueError('unknown variant type %d' % type_id)
    if s.pos != len(s.data):
        raise ValueError('%d bytes left after %s' % (len(s.data) - s.pos, name))
    return {'variant': name, 'value': value}


def decode(raw):
    value = unescape(raw)
    if not isinstance(value, str):
        return value
    match = re.fullmatch(r'@(\w+)\((.*)\)', value, re.S)
    if not match:
        return value
    kind, body = match.groups()
    if kind == 'Variant':
        return decode_variant(body)
    if kind in ('Point', 'Size'):
        return {kind: [int(x) for x in body.split()]}
    if kind == 'ByteArray':
        return {kind: body.encode('latin-1').hex()}
    return value


def main():
    parser = configparser.RawConfigParser(delimiters=('=',), comment_prefixes=(';', '#'),
                                          interpolation=None, strict=True)
    parser.optionxform = str
    with open(sys.argv[1], encoding='utf-8') as f:
        parser.read_file(f)
    result = {section: {key: decode(raw) for key, raw in parser.items(section)}
              for section in parser.sections()}
    json.dump(result, sys.stdout, ensure_ascii=False, sort_keys=True)


if __name__ == '__main__':
    main()
