#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's main window, under an X server of the test's own (Xvfb), carries as its class
# and instance (WM_CLASS) the StartupWMClass of the menu entry, so that a desktop shell
# ties the window to the entry and its icon.
# Usage: window_class_check.sh <game> <menu entry template>
set -eu
game=$(readlink -f "$1")
entry=$2
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
if [ -z "$class" ]; then
    echo "no StartupWMClass in $entry"
    exit 1
fi

work=$(mktemp -d)
xvfb=
player=
cleanup() {
    [ -n "$player" ] && kill "$player" 2>/dev/null && wait "$player" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
unset WAYLAND_DISPLAY
(cd "$work" && QT_QPA_PLATFORM=xcb exec "$game" 2>"$work/game.err") &
player=$!

# The window of the game's process whose class and instance are both the entry's.
found=$(timeout 10 xdotool search --all --sync --onlyvisible --pid "$player" --class "^$class\$" \
    | head -n 1) || true
if [ -z "$found" ]; then
    echo "no window of class $class; the game said:"
    cat "$work/game.err"
    exit 1
fi
instance=$(xdotool search --all --onlyvisible --pid "$player" --classname "^$class\$" | head -n 1)
if [ "$instance" != "$found" ]; then
    echo "the window of class $class has another instance name"
    exit 1
fi
echo "window $found: $(xdotool getwindowname "$found"), class and instance $class"
