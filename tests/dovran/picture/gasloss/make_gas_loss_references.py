#!/usr/bin/python3
"""Writes gas_loss_references.csv: the gas-leak loss quantities for every formula, calculation
period and unit, computed exactly with rational arithmetic (fractions) from the same inputs, then
rounded once to float64. The tests compare the workstation's double arithmetic with these.

Run: /usr/bin/python3 tests/dovran/picture/gasloss/make_gas_loss_references.py
"""
import csv
import random
from fractions import Fraction as F
from pathlib import Path

SEED = 20240611
LITRES_PER_CUBIC_FOOT = F("28.316846592")

# Running hours per minute of the calculation period.
def hours_per_minute(running_time, period):
    per_minute = {
        0: F(1, 365 * 24 * 60),
        1: F(1, 30 * 24 * 60),
        2: F(1, 24 * 60),
        3: F(1, 60),
        4: F(1),
        5: F(60),
        6: F(60000),
    }
    return running_time * per_minute.get(period, F(1))


def delivery_litres(delivery, unit):
    return delivery * {1: LITRES_PER_CUBIC_FOOT, 2: F(1000), 3: F(1, 1000)}.get(unit, F(1))


def pressure_mpa(pressure, unit):
    return pressure * {1: F(1, 10), 2: F(1, 1000), 4: F("0.000249"), 5: F("0.006895")}.get(unit, F(1))


def price_per_litre(price, unit):
    return price / {1: LITRES_PER_CUBIC_FOOT, 2: F(1000)}.get(unit, F(1))


def losses(row):
    """(money, co2) per minute for one row of inputs."""
    litres = row["rate"] / 1000
    t = hours_per_minute(row["runningTime"], row["period"])
    k = row["co2Factor"]
    if row["formula"] == 0:
        kw = row["systemPowerRatio"] / 1000 * litres
        return kw * t * row["argElectricPrice"], kw * t * k
    if row["formula"] == 1:
        q = delivery_litres(row["delivery"], row["leakingUnit"])
        if q == 0:
            return F(0), F(0)
        kwh = row["power"] * t * litres / q
        return row["electricPrice"] * kwh, k * kwh
    if row["formula"] == 2:
        m = row["motor"]
        if m == 0:
            return F(0), F(0)
        kwh = pressure_mpa(row["pressure"], row["pressureUnit"]) * t * litres * 100 / (m * 60)
        return row["electricPrice"] * kwh, k * kwh
    return F(0), F(0)


def loss_per_period(amount, price, period):
    minutes = {0: 60 * 24 * 365, 1: 60 * 24 * 30, 2: 60 * 24, 3: 60, 4: 1}
    return amount * price * minutes[period] if period in minutes else F(0)


def decimal(rng, low, high, places):
    return F(round(rng.uniform(low, high), places)).limit_denominator(10 ** places)


def main():
    rng = random.Random(SEED)
    rows = []
    periods = range(0, 8)  # 7 is no period of the list
    for formula in range(4):
        leaking_units = range(5) if formula == 1 else [0]
        pressure_units = range(7) if formula == 2 else [1]
        for period in periods:
            for leaking_unit in leaking_units:
                for pressure_unit in pressure_units:
                    for _ in range(2):
                        rows.append({
                            "formula": formula, "period": period, "leakingUnit": leaking_unit,
                            "pressureUnit": pressure_unit,
                            "rate": decimal(rng, 0, 200000, 3),
                            "runningTime": decimal(rng, 0, 9000, 2),
                            "co2Factor": decimal(rng, 0.1, 1.5, 4),
                            "electricPrice": decimal(rng, 0, 2, 4),
                            "argElectricPrice": decimal(rng, 0, 2, 4),
                            "systemPowerRatio": decimal(rng, 0, 400, 3),
                            "power": decimal(rng, 0, 500, 2),
                            "delivery": decimal(rng, 0.01, 100, 3),
                            "pressure": decimal(rng, 0, 1000, 3),
                            "motor": decimal(rng, 1, 100, 2),
                            "price": decimal(rng, 0, 50, 4),
                        })
    out = Path(__file__).with_name("gas_loss_references.csv")
    fields = list(rows[0].keys())
    with out.open("w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(fields + ["hoursPerMinute", "money", "co2", "lossPerPeriod", "pricePerLitre"])
        for row in rows:
            money, co2 = losses(row)
            w.writerow([str(row[k]) if isinstance(row[k], int) else repr(float(row[k])) for k in fields]
                       + [repr(float(v)) for v in (
                           hours_per_minute(row["runningTime"], row["period"]), money, co2,
                           loss_per_period(row["rate"] / 1000, row["price"], row["period"]),
                           price_per_litre(row["price"], row["leakingUnit"]))])


if __name__ == "__main__":
    main()
