# SPDX-License-Identifier: GPL-3.0-or-later
#
# The floors of the source, lowest first. Every include runs down: a folder
# includes headers of its own floor's folders only where DITMORA_BESIDE_<folder>
# names them, and of lower floors freely. tests/floors/check_floors.py reads
# this file (the `set(...)` lines below, nothing else) and fails `make test` on
# an include that runs up or sideways; a new folder under src/ must be placed
# here before the check passes.
#
#   app       entry, lifecycle, single instance, signals              (top)
#   windows   the main window and each practice window
#   widgets   small shared widgets
#   logic     what the windows run: players, self test, course, history, keying, render
#   services  audio engine, speech engine, the settings file, waits that let
#             the event loop run
#   ground    the Morse table and both syntheses, plain helpers: no Qt

set(DITMORA_FLOORS ground services logic widgets windows app)

set(DITMORA_FLOOR_ground common morse band)
set(DITMORA_FLOOR_services audio speech settings files loop)
set(DITMORA_FLOOR_logic stats player course selftest custom keying render update)
set(DITMORA_FLOOR_widgets widgets)
set(DITMORA_FLOOR_windows ui practice)
set(DITMORA_FLOOR_app app)

# Same-floor neighbours a folder may include. Together they must not form a
# cycle: a folder never reaches itself through its neighbours.
set(DITMORA_BESIDE_morse common)
set(DITMORA_BESIDE_band morse)
set(DITMORA_BESIDE_speech audio loop)
set(DITMORA_BESIDE_player stats)
set(DITMORA_BESIDE_course stats player)
set(DITMORA_BESIDE_selftest stats player course)
set(DITMORA_BESIDE_custom player)
set(DITMORA_BESIDE_keying stats player course)
set(DITMORA_BESIDE_render player course)
set(DITMORA_BESIDE_ui practice)

# The Qt modules each floor links (an empty list: no Qt at all). A floor also
# reaches the modules of the floors below it, through the libraries it links;
# the floor check refuses a header of any other module. Logic runs without a
# screen: QtCore and the modules built on QtCore alone.
set(DITMORA_QT_ground)
set(DITMORA_QT_services Core)
set(DITMORA_QT_logic Core Sql SerialPort Network)
set(DITMORA_QT_widgets Core Gui Widgets)
set(DITMORA_QT_windows Core Gui Widgets Charts Sql SerialPort Network)
set(DITMORA_QT_app Core Gui Widgets Network)

# Headers that only their own floor includes, not even a floor above: the main
# window is reached through the narrow interfaces it implements.
set(DITMORA_FLOOR_PRIVATE ui/FormMain.h)
