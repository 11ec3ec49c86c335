#!/usr/bin/env python3
"""Checks balance-run reports (CSV from `karbel --headless --bot --report`) against the pacing targets of
the first hour, and prints one row per report. Exit status 1 when any report misses a target."""
import csv
import sys

MINUTES = 60
ARTEFACT_PRICE = 20


def check(path):
    rows = [r for r in csv.DictReader(open(path)) if int(r["minute"]) <= MINUTES]
    if len(rows) < MINUTES:
        return {"report": path, "error": f"only {len(rows)} minutes"}
    kills = {int(r["minute"]): int(r["kills_per_minute"]) for r in rows}
    early = sum(kills[m] for m in range(2, 6)) / 4
    low = min(kills[m] for m in range(10, MINUTES + 1))
    blocks = {int(r["minute"]): int(r["blocks"]) for r in rows}
    afford, spent = None, 0
    for r in rows:  # the gems held plus those spent so far: what a draw could have been paid with
        spent += int(r["gems_spent"])
        if afford is None and int(r["gems"]) + spent >= ARTEFACT_PRICE:
            afford = int(r["minute"])
    boss = next((int(r["minute"]) for r in rows if int(r["bosses"]) > 0), None)
    return {
        "report": path,
        "longest_wait_s": int(rows[MINUTES - 1]["longest_wait_s"]),
        "blocks30": blocks[30], "blocks60": blocks[MINUTES],
        "kills_low_ratio": round(low / early, 2) if early else 0,
        "gems20_minute": afford,
        "boss_minute": boss,
    }


def verdict(c):
    if "error" in c:
        return False
    return (c["longest_wait_s"] <= 180 and c["blocks30"] >= 5 and c["blocks60"] >= 7 and c["kills_low_ratio"] >= 0.6
            and c["gems20_minute"] is not None and c["gems20_minute"] <= 15
            and c["boss_minute"] is not None and c["boss_minute"] <= 4)


ok = True
print("report | longest wait s (<=180) | blocks m30 (>=5) | blocks m60 (>=7) | kills low/early (>=0.6) | 20 gems by (<=15) | first boss (<=4) | all")
for path in sys.argv[1:]:
    c = check(path)
    good = verdict(c)
    ok &= good
    if "error" in c:
        print(f"{path} | {c['error']}")
    else:
        print(f"{path} | {c['longest_wait_s']} | {c['blocks30']} | {c['blocks60']} | {c['kills_low_ratio']} | "
              f"{c['gems20_minute']} | {c['boss_minute']} | {'yes' if good else 'no'}")
sys.exit(0 if ok else 1)
