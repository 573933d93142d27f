#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the running program's accessibility tree over the AT-SPI bus, as Orca
# does: checks the names of a table of controls, then presses the Play key (F5)
# and waits for the status line to change in the tree, and Escape to stop.
# Every wait has a limit; exit 0 = all good, 1 = a fault (listed), 77 = skipped.
import subprocess
import sys
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError as error:
    print(f"SKIP: no AT-SPI client library ({error})")
    sys.exit(77)

APP = "ditmora"

# (role, name) a screen reader must find; a name ending in "*" is a prefix.
EXPECTED = [
    (pyatspi.ROLE_SPIN_BUTTON, "Wpm"),
    (pyatspi.ROLE_SPIN_BUTTON, "Repeat"),
    (pyatspi.ROLE_SPIN_BUTTON, "Separation"),
    (pyatspi.ROLE_SPIN_BUTTON, "QRN noise level"),
    (pyatspi.ROLE_SPIN_BUTTON, "Group length"),
    (pyatspi.ROLE_PUSH_BUTTON, "Play text"),
    (pyatspi.ROLE_PUSH_BUTTON, "Play set"),
    (pyatspi.ROLE_PUSH_BUTTON, "Stop"),
    (pyatspi.ROLE_CHECK_BOX, "Self Test"),
    (pyatspi.ROLE_PUSH_BUTTON, "Font colour"),
    (pyatspi.ROLE_SLIDER, "Pitch"),
    (pyatspi.ROLE_SLIDER, "Volume"),
    (pyatspi.ROLE_SLIDER, "Straight key simulation"),
    (pyatspi.ROLE_CHECK_BOX, "Letters"),
    (pyatspi.ROLE_RADIO_BUTTON, "Text file"),
    (pyatspi.ROLE_IMAGE, "Output device: *"),
    (pyatspi.ROLE_STATUS_BAR, "Status: *"),
    (pyatspi.ROLE_LABEL, "Display: *"),
    (pyatspi.ROLE_MENU_ITEM, "Practice"),
]


def pump(seconds):
    """Lets the client's event loop deliver events for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def xdotool(*args):
    try:
        return subprocess.run(["xdotool", *args], timeout=10, check=False, capture_output=True, text=True).stdout
    except subprocess.TimeoutExpired:
        return ""


def find_app(limit):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == APP:
                return app
        time.sleep(0.2)
    return None


def walk(node, out, depth=0):
    if node is None or depth > 40:
        return
    try:
        out.append((node.getRole(), node.name or "", node))
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i), out, depth + 1)
    except Exception:  # an object that went away while read
        pass


def matches(name, wanted):
    return name.startswith(wanted[:-1]) if wanted.endswith("*") else name == wanted


def status_of(app):
    nodes = []
    walk(app, nodes)
    for role, name, _ in nodes:
        if role == pyatspi.ROLE_STATUS_BAR and name.startswith("Status:"):
            return name
    return None


def main():
    app = find_app(30)
    if app is None:
        print("FAIL: the program never appeared on the AT-SPI bus")
        return 1
    nodes = []
    walk(app, nodes)
    faults = []
    for role, wanted in EXPECTED:
        if not any(r == role and matches(n, wanted) for r, n, _ in nodes):
            faults.append(f"no {role} named '{wanted}'")
    print(f"read {len(nodes)} objects over the bus")
    if faults:
        for role, name, _ in nodes:
            print(f"  {role}: '{name}'")

    names_seen = []
    pyatspi.Registry.registerEventListener(
        lambda e: names_seen.append(e.source.name if e.source else ""),
        "object:property-change:accessible-name")
    before = status_of(app)
    # The keys go to the window as a user's would (the window manager gives it the focus).
    # A first start greets the user with the About dialog; Escape closes it.
    end = time.monotonic() + 10
    while time.monotonic() < end and xdotool("search", "--onlyvisible", "--name", "^About$").strip():
        xdotool("key", "Escape")
        pump(0.5)
    window = xdotool("search", "--limit", "1", "--onlyvisible", "--name", "^Ditmora").strip()
    if window:
        xdotool("windowactivate", "--sync", window)
        xdotool("windowfocus", "--sync", window)
    focus = xdotool("getwindowfocus").strip()
    print(f"window {window!r}, focus {focus!r} {xdotool('getwindowname', focus).strip()!r}")
    pump(0.5)
    xdotool("key", "F5")
    changed = None
    end = time.monotonic() + 15
    while time.monotonic() < end:
        pump(0.2)
        now = status_of(app)
        if now and now != before:
            changed = now
            break
    if changed is None:
        faults.append(f"F5 did not change the status line (still '{before}')")
    else:
        print(f"status after F5: '{before}' -> '{changed}'")
    pump(0.5)
    if not any(n.startswith("Status:") for n in names_seen):
        faults.append("no name-change event of the status line reached the bus")
    xdotool("key", "Escape")
    stopped = False
    end = time.monotonic() + 15
    while changed is not None and time.monotonic() < end and not stopped:
        pump(0.2)
        stopped = status_of(app) != changed
    if changed is not None and not stopped:
        faults.append("Escape did not stop the play")
    for f in faults:
        print("FAIL:", f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
