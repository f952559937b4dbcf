#!/usr/bin/python3
"""Writes data/units_reference.json: expected results of the unit conversions, input ranges,
per-period amounts, leak-level lookups and number texts, computed with exact arithmetic
(fractions, decimal) independently of the C++ code; and the size of every unit of each quantity from
its published definition (not from the workstation's factors), for every pair of units. Run it again after changing a table:

    /usr/bin/python3 tests/dovran/app/oracle/make_units_reference.py
"""
import json
import os
import re
from decimal import Decimal, ROUND_HALF_UP
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'data', 'units_reference.json')


def nearest(x):
    """The double nearest to an exact rational."""
    return float(Fraction(x))


# Pressure factors of the workstation, as (target, source) -> ('*' or '/', constant text).
# 1 bar, 2 kPa, 3 MPa, 4 inH2O, 5 psi.
PRESSURE = {
    (1, 2): ('*', '0.01'), (1, 3): ('*', '10'), (1, 4): ('*', '0.002488'), (1, 5): ('*', '0.068948'),
    (2, 1): ('*', '100'), (2, 3): ('*', '1000'), (2, 4): ('*', '0.248756'), (2, 5): ('/', '0.145'),
    (3, 1): ('*', '0.1'), (3, 2): ('*', '0.001'), (3, 4): ('*', '0.000249'), (3, 5): ('*', '0.006895'),
    (4, 1): ('*', '402'), (4, 2): ('*', '4.02'), (4, 3): ('*', '4020'), (4, 5): ('*', '27.72413'),
    (5, 1): ('*', '14.5'), (5, 2): ('*', '0.145'), (5, 3): ('*', '145'), (5, 4): ('*', '0.03607'),
}


def pressure_rows():
    rows = []
    for target in range(0, 7):
        for source in range(0, 7):
            for value in (1.0, 6.9, 402.0, 0.25, 12345.678):
                op = PRESSURE.get((target, source))
                if op is None:
                    expected = value
                else:
                    # The product of the two doubles, rounded once: what IEEE arithmetic must give.
                    factor = Fraction(float(op[1]))
                    exact = Fraction(value) * factor if op[0] == '*' else Fraction(value) / factor
                    expected = nearest(exact)
                rows.append({'target': target, 'source': source, 'value': value,
                             'expected': expected})
    return rows


# Length of each period in seconds: 0 year (365 days), 1 month (30 days), 2 day, 3 hour,
# 4 minute, 5 second, 6 millisecond.
PERIOD_SECONDS = [Fraction(365 * 86400), Fraction(30 * 86400), Fraction(86400), Fraction(3600),
                  Fraction(60), Fraction(1), Fraction(1, 1000)]


def period_rows():
    rows = []
    for target in range(-1, 8):
        for source in range(-1, 8):
            for amount in (10.0, 1.0, 8760.0, 0.3):
                if 0 <= target <= 6 and 0 <= source <= 6:
                    exact = Fraction(amount) * PERIOD_SECONDS[target] / PERIOD_SECONDS[source]
                    expected = nearest(exact)
                else:
                    expected = amount
                rows.append({'target': target, 'source': source, 'amount': amount,
                             'expected': expected})
    return rows


def quantized(base, decimals):
    step = Decimal(1).scaleb(-decimals)
    return float(Decimal(base).quantize(step, rounding=ROUND_HALF_UP))


def one_step(decimals, maximum):
    return [quantized(Decimal(1).scaleb(-decimals), decimals), quantized(maximum, decimals)]


def from_zero(decimals, maximum):
    return [0.0, quantized(maximum, decimals)]


LITRES_PER_CUBIC_FOOT = Decimal('28.316846592')
MAX_FLOW_LPM = Decimal(99999)
MAX_SPECIFIC_POWER = Decimal(9999999)  # kW per (L/min)


def range_rows():
    # The maxima follow from one flow (99999 L/min) and one specific power (9999999 kW/(L/min))
    # in each unit; the pressure maxima from 9990 bar through the pressure factors.
    cfm_max = MAX_FLOW_LPM / LITRES_PER_CUBIC_FOOT
    return {
        'leakRate': {
            '0': one_step(1, MAX_FLOW_LPM),
            '1': one_step(3, cfm_max),
            '2': one_step(4, Decimal('99.999')),
            '3': one_step(1, MAX_FLOW_LPM * 1000),
            '4': one_step(1, MAX_FLOW_LPM),
            '-1': one_step(1, MAX_FLOW_LPM),
        },
        'pressure': {
            '1': from_zero(1, Decimal(9990)),
            '2': from_zero(1, Decimal(9990) * 100),
            '3': from_zero(1, Decimal(9990) / 10),
            '4': from_zero(1, Decimal(9990) * 402),
            '5': from_zero(1, Decimal(9990) * Decimal('14.5')),
            '0': from_zero(1, Decimal(999)),
            '6': from_zero(1, Decimal(999)),
        },
        'specificPower': {
            '0': from_zero(4, MAX_SPECIFIC_POWER),
            '1': from_zero(4, MAX_SPECIFIC_POWER * LITRES_PER_CUBIC_FOOT),
            '2': from_zero(4, MAX_SPECIFIC_POWER * 1000),
            '3': from_zero(4, MAX_SPECIFIC_POWER),
            '-1': from_zero(4, MAX_SPECIFIC_POWER),
        },
        'runningTime': {
            '0': [0.0, 365.0 * 24], '1': [0.0, 30.0 * 24], '2': [0.0, 24.0],
            '3': [0.0, 365.0 * 24], '-1': [0.0, 365.0 * 24],
        },
    }


MINUTES_PER_PERIOD = {0: 60 * 24 * 365, 1: 60 * 24 * 30, 2: 60 * 24, 3: 60, 4: 1}


def per_period_rows():
    rows = []
    for period in range(-1, 7):
        for amount in (1.0, 0.37, 12.5):
            if period in MINUTES_PER_PERIOD:
                expected = nearest(Fraction(amount) * MINUTES_PER_PERIOD[period])
            else:
                expected = 0.0
            rows.append({'period': period, 'amount': amount, 'expected': expected})
    return rows


def to_int(text, bits):
    """Decimal integer of a field; anything that is not one (or overflows) reads as 0."""
    if not re.fullmatch(r'-?[0-9]+', text):
        return 0
    value = int(text)
    return value if -(1 << (bits - 1)) <= value < (1 << (bits - 1)) else 0


def parse_levels(text):
    table = {}
    for part in text.split(';'):
        fields = part.split(',')
        if len(fields) != 3:
            continue
        level = to_int(fields[0], 32)
        if level not in table:
            table[level] = (to_int(fields[1], 64), to_int(fields[2], 64))
    return table


def level_of(table, amount):
    levels = sorted(table)
    for i, level in enumerate(levels):
        low, high = table[level]
        if low < amount and (amount <= high or i == len(levels) - 1):
            return level
    return 0


DEFAULT_LEVELS = ';'.join(['1,0,1000', '2,1000,2000', '3,2000,4000', '4,4000,6000',
                           '5,6000,8000', '6,8000,10000', '7,10000,12000', '8,12000,15000',
                           '9,15000,20000', '10,20000,9999000'])


def leak_level_rows():
    tables = [
        DEFAULT_LEVELS,
        '1,0,1000;;2,1000',
        '3,500,900;1,0,100;3,0,5',
        'x,1,2;2,a,50;4,60,70',
        '',
        '5,10,20;6,15,30',
    ]
    amounts = [-5, 0, 1, 999, 1000, 1001, 2000, 2001, 19999, 20000, 20001, 9999000, 9999001,
               50000000, 4, 5, 16, 25, 31, 55, 65, 75]
    rows = []
    for text in tables:
        table = parse_levels(text)
        rows.append({'text': text,
                     'table': [[k, table[k][0], table[k][1]] for k in sorted(table)],
                     'lookups': [[a, level_of(table, a)] for a in amounts]})
    return rows


def fixed(value, decimals, group, point):
    """The value as a person reads it (its shortest decimal form, Python's repr) rounded half away
    from zero to the decimals, digits grouped by three."""
    rounded = Decimal(repr(value)).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
    text = format(rounded, ',f' if group else 'f')
    return text.replace(',', '\x00').replace('.', point).replace('\x00', group)


def number_rows():
    # Besides ordinary values: exact binary ties (1234.5, 2.5, -2.5, 0.125), ties that binary stores
    # just below (2.675 is 2.67499999..., 1.005, -4.35, and 10 kPa in psi, 0.145 * 10), values that
    # carry into a new digit (9.995, 99.95), large and negative numbers.
    values = [0.0, 1.0, -1.0, 0.05, 2.675, 1234.5, 2.5, -2.5, 0.125, -98765.4321, 1e7 / 3, 0.3,
              525600.0, 123456789.987, 1.005, -4.35, 0.145 * 10, 9.995, 99.95]
    rows = []
    for value in values:
        for decimals in (0, 1, 2, 4):
            rows.append({'value': value, 'decimals': decimals,
                         'C': fixed(value, decimals, '', '.'),
                         'en_US': fixed(value, decimals, ',', '.'),
                         'de_DE': fixed(value, decimals, '.', ',')})
    return rows


# Published definitions, in SI units: the international inch, foot and pound (1959), standard
# gravity (1901), the litre (1964), the conventional inch of water (a 1-inch column of water of
# 1000 kg/m³ under standard gravity) and the pound-force per square inch.
INCH = Fraction('0.0254')
FOOT = 12 * INCH
POUND = Fraction('0.45359237')
GRAVITY = Fraction('9.80665')
LITRE = Fraction(1, 1000)
UNIT_SIZES = {
    # "leakingUnit": volume per minute, in m³/min.
    'flow': {0: LITRE, 1: FOOT ** 3, 2: Fraction(1), 3: LITRE / 1000},
    # "LengthUnit": metres.
    'length': {0: Fraction(1), 1: FOOT, 2: Fraction(1, 1000)},
    # "kPressureUnit": pascals.
    'pressure': {1: Fraction(100000), 2: Fraction(1000), 3: Fraction(1000000), 4: INCH * 1000 * GRAVITY,
                 5: POUND * GRAVITY / INCH ** 2},
}


def published_rows():
    """For each quantity and pair of its units, the value in the target unit of 1 source unit."""
    return {quantity: [{'target': t, 'source': s, 'factor': nearest(sizes[s] / sizes[t])}
                       for t in sizes for s in sizes]
            for quantity, sizes in UNIT_SIZES.items()}


def main():
    reference = {
        'pressure': pressure_rows(),
        'period': period_rows(),
        'ranges': range_rows(),
        'perPeriod': per_period_rows(),
        'leakLevels': leak_level_rows(),
        'numbers': number_rows(),
        'published': published_rows(),
    }
    with open(OUT, 'w', encoding='utf-8') as out:
        json.dump(reference, out, indent=1, ensure_ascii=False)
        out.write('\n')


if __name__ == '__main__':
    main()
