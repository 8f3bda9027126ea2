#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Starts kestrova.exe under Wine on a virtual X display and checks what a person sees there: a
# window named "Kestrova" with a client area of 602 x 573 pixels and the attention colour in
# the title field. Then closes it with Alt+F4, after which Kestrova.ini lies beside the
# program. The program runs as a copy in a temporary folder, so its settings land there.
#
# Usage: WINEPREFIX=<a throwaway prefix> shows_under_x.sh <kestrova.exe>
set -euo pipefail

if [ "${1:-}" = --on-display ]; then
    folder=$2
    wine "$folder/kestrova.exe" &
    program=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Kestrova$' | head -1)
    # No window manager runs, so the X window is the client area.
    size=$(xdotool getwindowgeometry --shell "$window" | awk -F= '/WIDTH/ { w = $2 } /HEIGHT/ { h = $2 } END { print w "x" h }')
    # The title field's box begins at (24, 40) and is 281 x 19 pixels. A window is mapped
    # before its controls have painted, which on a busy machine takes a while.
    for _ in $(seq 50); do
        colour=$(import -window "$window" -crop 1x1+164+49 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')
        [ "$colour" = "#FFC080" ] && break
        sleep 0.1
    done
    xdotool windowfocus --sync "$window" key alt+F4
    timeout 60 tail --pid="$program" -f /dev/null
    # Wine's desktop goes while the display is still there.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w
    failed=0
    [ "$size" = 602x573 ] || { echo "kestrova.exe: client area $size, not 602x573" >&2; failed=1; }
    [ "$colour" = "#FFC080" ] || { echo "kestrova.exe: title field $colour, not #FFC080" >&2; failed=1; }
    [ -f "$folder/Kestrova.ini" ] || { echo "kestrova.exe: no Kestrova.ini after the close" >&2; failed=1; }
    exit $failed
fi

: "${WINEPREFIX:?set WINEPREFIX to a throwaway prefix}"
folder=$(mktemp -d)
drivers='HKCU\Software\Wine\Drivers'
graphics=$(DISPLAY= wine reg query "$drivers" /v Graphics 2>/dev/null | tr -d '\r' | awk '/Graphics/ { print $3 }' || true)
# The driver as it was, for the next desktop: a running one keeps the driver it started with.
restore() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "$graphics" ]; then
        DISPLAY= wine reg add "$drivers" /v Graphics /d "$graphics" /f >/dev/null 2>&1
        wineserver -k >/dev/null 2>&1 || true
    fi
    rm -rf "$folder"
}
trap restore EXIT
cp "$1" "$folder/kestrova.exe"

# The prefix's windows go to X for this check: Wine's desktop takes its driver when it starts.
DISPLAY= wine reg delete "$drivers" /v Graphics /f >/dev/null 2>&1 || true
wineserver -k >/dev/null 2>&1 || true
wineserver -w
xvfb-run -a -s '-screen 0 1024x768x24' "$0" --on-display "$folder"
echo "kestrova.exe under Wine on a virtual display: a 602x573 window \"Kestrova\", orange title field"
