#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes src/player/CallTable.cpp: the call signs of the "Call Signs" and
"Prefix" random sets.

The list is made up, not copied: call signs are built from real ITU prefix
blocks, plausible call areas and 1 to 3 letter suffixes, drawn from a fixed seed,
so running the script again gives the same file.

Every call has a digit after its first character, and that digit is never the
last character, so the prefix of a call (first character, then characters up to
and including the next digit, never the last one) always ends on a digit.

Usage: scripts/generate_call_table.py [output path]
"""

import random
import string
import sys
from pathlib import Path

SEED = 20240611
TOTAL = 4449

# One-letter prefixes: the prefix of such a call is two characters ("K1").
ONE_LETTER = [
    ("K", "0123456789", 14), ("W", "0123456789", 14), ("N", "0123456789", 10),
    ("G", "0234678", 6), ("M", "0135679", 5), ("F", "14568", 5),
    ("I", "0123456789", 4), ("R", "0123456789", 3),
]

# Prefixes of two characters followed by a digit: the call's prefix is three
# characters ("DL1", "2E0", "9A2"). Weights follow how often each is heard.
TWO_CHAR = [
    # United States
    ("AA", "0123456789", 5), ("AB", "0123456789", 2), ("AC", "0123456789", 2),
    ("AD", "0123456789", 2), ("AE", "0123456789", 2), ("AF", "0123456789", 1),
    ("AG", "0123456789", 1), ("AI", "0123456789", 1), ("AJ", "0123456789", 1),
    ("AK", "0123456789", 1), ("KA", "0123456789", 3), ("KB", "0123456789", 3),
    ("KC", "0123456789", 3), ("KD", "0123456789", 3), ("KE", "0123456789", 3),
    ("KF", "0123456789", 2), ("KG", "0123456789", 2), ("KI", "0123456789", 2),
    ("KJ", "0123456789", 1), ("KK", "0123456789", 1), ("KN", "0123456789", 1),
    ("WA", "0123456789", 3), ("WB", "0123456789", 3), ("WD", "0123456789", 2),
    ("NA", "0123456789", 1), ("NB", "0123456789", 1), ("KH", "0267", 1),
    ("KL", "07", 1), ("KP", "234", 1), ("WH", "6", 1), ("WL", "7", 1),
    # Germany
    ("DL", "0123456789", 8), ("DJ", "0123456789", 4), ("DK", "0123456789", 4),
    ("DF", "0123456789", 3), ("DG", "0123456789", 2), ("DH", "0123456789", 2),
    ("DB", "0123456789", 1), ("DC", "0123456789", 1), ("DD", "0123456789", 1),
    ("DM", "0123456789", 1), ("DO", "0123456789", 2),
    # United Kingdom and Ireland
    ("2E", "01", 3), ("GW", "034678", 1), ("GM", "034678", 2), ("GI", "034", 1),
    ("GD", "034", 1), ("MW", "0136", 1), ("MM", "0136", 1), ("EI", "23456789", 2),
    # France, Italy, Spain, Portugal
    ("IK", "0123456789", 4), ("IZ", "0123456789", 4), ("IW", "0123456789", 2),
    ("EA", "123456789", 5), ("EB", "1234567", 1), ("EC", "1234567", 1),
    ("CT", "1234", 2), ("CU", "1234", 1),
    # Japan and East Asia
    ("JA", "0123456789", 5), ("JH", "0123456789", 3), ("JR", "0123456789", 2),
    ("JE", "0123456789", 1), ("JF", "0123456789", 1), ("JG", "0123456789", 1),
    ("JI", "0123456789", 1), ("JJ", "0123456789", 1), ("JK", "0123456789", 1),
    ("JL", "0123456789", 1), ("JM", "0123456789", 1), ("JN", "0123456789", 1),
    ("JO", "0123456789", 1), ("7K", "1234", 1), ("7L", "1234", 1),
    ("BV", "0123456789", 1), ("BY", "1234", 1), ("BA", "1234", 1),
    ("BD", "1234", 1), ("BG", "123456789", 1), ("BH", "1234", 1),
    ("HL", "0123456789", 2), ("DS", "12345", 1), ("DU", "1234569", 1),
    # Canada, Oceania
    ("VE", "123456789", 4), ("VA", "1234567", 2), ("VK", "12345678", 4),
    ("ZL", "1234", 3),
    # Benelux, Scandinavia
    ("PA", "0123", 3), ("PD", "0123456789", 2), ("PE", "1", 1), ("PH", "0123", 1),
    ("ON", "2345678", 3), ("OH", "0123456789", 3), ("SM", "01234567", 3),
    ("SA", "0123", 1), ("LA", "123456789", 2), ("LB", "123456789", 1),
    ("OZ", "1235789", 2), ("OY", "19", 1), ("TF", "3", 1),
    # Central and Eastern Europe
    ("SP", "123456789", 4), ("SQ", "123456789", 2), ("SO", "123456789", 1),
    ("OK", "12", 3), ("OL", "12", 1), ("OM", "2345678", 2), ("HA", "12345678", 2),
    ("HG", "12345678", 1), ("YO", "2345678", 2), ("LZ", "12345", 2),
    ("OE", "123456789", 3), ("HB", "9", 3),
    # Russia and Ukraine
    ("UA", "013469", 4), ("RA", "0123469", 3), ("RK", "0134", 1),
    ("RN", "13469", 1), ("RU", "13469", 1), ("RV", "13469", 1),
    ("RW", "13469", 1), ("RX", "13469", 1), ("RZ", "13469", 1),
    ("UR", "45", 2), ("UT", "0125", 1), ("UX", "0125", 1), ("US", "0125", 1),
    # Balkans, Mediterranean
    ("9A", "1234567", 2), ("YU", "1234567", 2), ("SV", "123456789", 2),
    ("4X", "14", 1), ("4Z", "15", 1), ("9H", "1", 1),
    # Americas, Africa, Asia
    ("PY", "1234567", 3), ("PU", "12345", 1), ("LU", "123456789", 2),
    ("CE", "123", 1), ("CX", "12", 1), ("XE", "123", 1), ("ZS", "1234567", 2),
    ("VU", "23", 1), ("9V", "1", 1), ("YB", "0123456789", 1), ("HS", "0", 1),
]

# Slovenia: the digit of "S5" already ends the call's prefix ("S57ABC" -> "S5").
SLOVENIA = ("S5", "0123456789")

# Special event stations: prefix, digit, four letters.
SPECIAL = ["GB", "TM", "OP", "DR", "II", "HG", "SN", "OL", "DA", "IY"]

# Country prefixes used before a slash. With a digit, the call's prefix stops at
# that digit ("EA8/DL1ABC" -> "EA8"); without one it runs through the slash to the
# home call's digit ("F/G3XYZ" -> "F/G3").
AWAY_WITH_DIGIT = ["EA8", "VE3", "OH0", "KH6", "SV9", "VP9", "3D2", "HB0", "OE8"]
AWAY_NO_DIGIT = ["F", "I", "G", "PA", "OZ", "LA", "SM", "EA", "OE", "GM", "DL"]
PORTABLE = ["P", "M", "MM", "AM", "QRP"]

SUFFIX_FIRST = [c for c in string.ascii_uppercase if c != "Q"]


def suffix(rng, length):
    return rng.choice(SUFFIX_FIRST) + "".join(
        rng.choice(string.ascii_uppercase) for _ in range(length - 1))


def weighted(rng, table):
    return rng.choices(table, weights=[w for *_, w in table])[0]


def one_letter(rng, suffix_len):
    prefix, areas, _ = weighted(rng, ONE_LETTER)
    return prefix + rng.choice(areas) + suffix(rng, suffix_len)


def two_char(rng, suffix_len):
    prefix, areas, _ = weighted(rng, TWO_CHAR)
    return prefix + rng.choice(areas) + suffix(rng, suffix_len)


def slovenian(rng, suffix_len):
    prefix, areas = SLOVENIA
    return prefix + rng.choice(areas) + suffix(rng, suffix_len)


def special_event(rng):
    return rng.choice(SPECIAL) + rng.choice("0123456789") + suffix(rng, 4)


def home_call(rng):
    """A five or six character call with a one or two character prefix."""
    if rng.random() < 0.4:
        return one_letter(rng, 3)
    return two_char(rng, 3)


def away_without_digit(rng):
    return rng.choice(AWAY_NO_DIGIT) + "/" + home_call(rng)


def away_with_digit(rng):
    return rng.choice(AWAY_WITH_DIGIT) + "/" + home_call(rng)


def portable_one_letter(rng):
    return one_letter(rng, rng.choice((2, 3))) + "/" + rng.choice(PORTABLE)


def portable_two_char(rng):
    return two_char(rng, rng.choice((2, 3))) + "/" + rng.choice(PORTABLE)


def prefix_rule(call):
    """First character, then characters up to the next digit, never the last."""
    result = call[0]
    pos = 1
    while True:
        result += call[pos]
        pos += 1
        if result[-1].isdigit() or pos >= len(call) - 1:
            return result


# (how many, maker, required call length or None, required prefix length)
PLAN = [
    (37, lambda rng: rng.choice("KNW") + rng.choice("0123456789") + suffix(rng, 1), 3, 2),
    (471, lambda rng: one_letter(rng, 2), 4, 2),
    (370, lambda rng: one_letter(rng, 3), 5, 2),
    (10, lambda rng: slovenian(rng, 2), 5, 2),
    (10, lambda rng: slovenian(rng, 3), 6, 2),
    (6, portable_one_letter, None, 2),
    (810, lambda rng: two_char(rng, 1), 4, 3),
    (1100, lambda rng: two_char(rng, 2), 5, 3),
    (1602, lambda rng: two_char(rng, 3), 6, 3),
    (15, special_event, 7, 3),
    (3, away_with_digit, None, 3),
    (4, portable_two_char, None, 3),
    (11, away_without_digit, None, None),
]


def is_well_formed(call):
    return (3 <= len(call) <= 11
            and all(c in string.ascii_uppercase + string.digits + "/" for c in call)
            and prefix_rule(call)[-1].isdigit())


def build():
    rng = random.Random(SEED)
    calls = []
    seen = set()
    for count, maker, length, prefix_len in PLAN:
        made = 0
        while made < count:
            call = maker(rng)
            if call in seen or not is_well_formed(call):
                continue
            if length is not None and len(call) != length:
                continue
            if length is None and len(call) < 7:
                continue  # slash forms stay in the "longer" group
            pl = len(prefix_rule(call))
            if prefix_len is not None and pl != prefix_len:
                continue
            if prefix_len is None and not 4 <= pl <= 6:
                continue
            seen.add(call)
            calls.append(call)
            made += 1
    assert len(calls) == TOTAL, len(calls)
    rng.shuffle(calls)
    return calls


def render(calls, per_line=8):
    lines = [
        "// Generated by scripts/generate_call_table.py; edit the script, not this file.",
        "#include \"player/Vocabulary.h\"",
        "",
        "namespace ditmora::player {",
        "",
        f"const std::array<std::string_view, {len(calls)}> CallTable = {{",
    ]
    for i in range(0, len(calls), per_line):
        row = calls[i:i + per_line]
        lines.append("    " + " ".join(f'"{c}",' for c in row))
    lines += ["};", "", "}  // namespace ditmora::player", ""]
    return "\n".join(lines)


def main():
    root = Path(__file__).resolve().parent.parent
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "src/player/CallTable.cpp"
    calls = build()
    out.write_text(render(calls))

    by_len = {}
    by_prefix = {}
    for c in calls:
        by_len[min(len(c), 7)] = by_len.get(min(len(c), 7), 0) + 1
        pl = len(prefix_rule(c))
        by_prefix[pl] = by_prefix.get(pl, 0) + 1
    print(f"{len(calls)} calls -> {out}")
    print("length (7 = longer):", dict(sorted(by_len.items())))
    print("prefix length:", dict(sorted(by_prefix.items())))
    print("with slash:", sum("/" in c for c in calls))


if __name__ == "__main__":
    main()
