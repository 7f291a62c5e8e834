#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A scripted xboard (protocol 2) engine for the bridge tests.
# FAKE_XBOARD_LOG      file that gets "pid <n>", "args <its arguments>" and then every
#                      line the engine reads.
# FAKE_XBOARD_FEATURES the features announced after "protover 2" (default: setboard=1
#                      ping=1 done=1); "none" announces nothing.
# FAKE_XBOARD_MOVES    the answers to successive moves it is to reply to, one word each:
#                      a move text is answered "move <text>", "illegal" refuses the move,
#                      "resign" resigns, "draw" claims a draw, "silent" says nothing,
#                      "urged:<move>" answers only when urged with "?", "die" ends it,
#                      "mates:<move>" and "draws:<move>" answer and then claim 0-1 or a draw,
#                      "twice:<move>" answers twice.
#                      Once the words are used up, it stays silent.
# FAKE_XBOARD_CHILD    when set, a sleeping child is started and its pid logged as "child <n>".
# FAKE_XBOARD_FLOOD    a number of option features announced before the others, without
#                      reading anything meanwhile.
log=${FAKE_XBOARD_LOG:-/dev/null}
echo "pid $$" >>"$log"
echo "args $*" >>"$log"
if [ -n "${FAKE_XBOARD_CHILD:-}" ]; then
    sleep 300 </dev/null >/dev/null 2>&1 &
    echo "child $!" >>"$log"
fi
set -- $FAKE_XBOARD_MOVES
forced=0
# Answers the move it was just given (or "go") with the next word.
answer() {
    word=silent
    if [ $# -gt 0 ]; then word=$1; fi
    case "$word" in
    illegal) echo "Illegal move: $last" ;;
    resign) echo "resign" ;;
    draw) echo "1/2-1/2 {Draw by repetition}" ;;
    silent) ;;
    urged:*) urged=${word#urged:} ;;
    mates:*)
        echo "move ${word#mates:}"
        echo "0-1 {Black mates}"
        ;;
    draws:*)
        echo "move ${word#draws:}"
        echo "1/2-1/2 {Draw by repetition}"
        ;;
    die) exit 3 ;;
    twice:*)
        echo "move ${word#twice:}"
        echo "move ${word#twice:}"
        ;;
    *)
        echo "offer draw"
        echo "3 -12 5 1042 $word"
        echo "move $word"
        ;;
    esac
}
while IFS= read -r line; do
    echo "$line" >>"$log"
    case "$line" in
    xboard) ;;
    protover*)
        i=0
        while [ $i -lt "${FAKE_XBOARD_FLOOD:-0}" ]; do
            echo "feature option=\"Option $i -spin 5 0 9\""
            i=$((i + 1))
        done
        features=${FAKE_XBOARD_FEATURES:-setboard=1 ping=1 done=1}
        if [ "$features" != none ]; then
            echo "feature myname=\"Fake Xboard\" option=\"Resign -check 0\""
            echo "feature $features"
        fi
        ;;
    accepted* | rejected* | easy | nopost | st* | memory* | option* | setboard* | random) ;;
    new) forced=0 ;;
    force) forced=1 ;;
    ping*) echo "pong ${line#ping }" ;;
    quit) exit 0 ;;
    "?")
        if [ -n "${urged:-}" ]; then
            echo "move $urged"
            urged=
        fi
        ;;
    go)
        forced=0
        answer "$@"
        [ $# -gt 0 ] && shift
        ;;
    usermove* | [a-h][1-8][a-h][1-8]*)
        last=${line#usermove }
        if [ $forced = 0 ]; then
            answer "$@"
            [ $# -gt 0 ] && shift
        fi
        ;;
    *) echo "Error (unknown command): $line" ;;
    esac
done
