#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The translation template the build writes lists the program's texts, each
under the context Qt looks it up by at run time, with no translation yet."""
import sys
import xml.etree.ElementTree as ET

# (context, source): a caption, a tooltip with line breaks, an accessible name
# from a table, a message of the logic floor, a command-line help line, a message
# built with %1, and a self-test phrase spoken to the user.
EXPECTED = [
    ("ditmora::ui::FormMain", "Play set"),
    ("ditmora::ui::FormMain", "Play text"),
    ("ditmora::ui::FormMain", "Words per minute\nThe highest speeds may be\ninaccurate on slow computers"),
    ("Accessibility", "Text to play"),
    ("HistoryFile", "the disk is full"),
    ("KochOrder", "The order is empty; type the characters in the order they are to be learned."),
    ("RenderArguments", "show this help and exit"),
    ("ModemLines", "The serial port %1 is not open."),
    ("SpokenVerdict", "wrong: it was %1"),
    ("ditmora::selftest::AnswerFlow", "Correct!"),
    # Files without a QObject of their own name their context once, for the
    # template and for the lookup alike.
    ("SpeedControls", "Wordsworth (word gaps only)"),
    ("SendingReport", "Spacing between words"),
]
# Texts that must never be offered for translation: object names and file formats.
FORBIDDEN = ["BtnPlaySelected", "sitting_start", "PRAGMA user_version"]


def main(path):
    root = ET.parse(path).getroot()
    found = {}
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            found.setdefault((name, message.findtext("source")), message)
    failures = []
    for key in EXPECTED:
        message = found.get(key)
        if message is None:
            others = sorted(c for c, s in found if s == key[1])
            failures.append(f"missing {key!r} (found under {others})")
        elif (message.findtext("translation") or "") != "":
            failures.append(f"{key!r} is already translated in the template")
    sources = {s for _, s in found}
    failures += [f"{text!r} is offered for translation" for text in FORBIDDEN if text in sources]
    if len(found) < 300:
        failures.append(f"only {len(found)} texts in the template")
    for f in failures:
        print(f)
    print(f"{len(found)} texts in {path}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
