#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A scripted UCI engine for the bridge tests.
# FAKE_UCI_LOG   file that gets "pid <n>", "args <its arguments>" and then every line the
#                engine reads.
# FAKE_UCI_MOVES the answers to successive "go" commands, one word each:
#                a move text is answered as it stands, "first" answers the first
#                move after "searchmoves", "die" ends the engine without an answer,
#                "noise" writes a 2 MB line and a thousand others before answering "first",
#                "late" answers "first" only on "stop", "silent" never answers,
#                "twice:<move>" answers <move> twice, "overrun:<move>" answers "first"
#                only on "stop" and then <move> once more, "oom" and "noload" end the
#                engine with its last words on standard error or in an "info string",
#                "shout" writes a megabyte to standard error before answering "first".
#                Once the words are used up, every "go" is answered with "first".
# FAKE_UCI_CHILD when set, a sleeping child is started and its pid logged as "child <n>".
log=${FAKE_UCI_LOG:-/dev/null}
echo "pid $$" >>"$log"
echo "args $*" >>"$log"
if [ -n "${FAKE_UCI_CHILD:-}" ]; then
    sleep 300 </dev/null >/dev/null 2>&1 &
    echo "child $!" >>"$log"
fi
set -- $FAKE_UCI_MOVES
while IFS= read -r line; do
    echo "$line" >>"$log"
    case "$line" in
    uci)
        echo "id name Fake UCI"
        echo "option name Skill Level type spin default 20 min 0 max 20"
        echo "uciok"
        ;;
    isready) echo "readyok" ;;
    go*)
        answer=first
        if [ $# -gt 0 ]; then
            answer=$1
            shift
        fi
        if [ "$answer" = die ]; then exit 3; fi
        if [ "$answer" = oom ]; then
            echo "info depth 1 score cp 0"
            echo "Failed to allocate 64MB for transposition table." >&2
            exit 1
        fi
        if [ "$answer" = noload ]; then
            echo "info string ERROR: The network file nn.nnue was not loaded successfully."
            echo "info string ERROR: The engine will be terminated now."
            exit 1
        fi
        case "$answer" in
        twice:*)
            echo "bestmove ${answer#twice:}"
            echo "bestmove ${answer#twice:}"
            continue
            ;;
        overrun:*)
            pending=$answer
            searching=$line
            continue
            ;;
        esac
        if [ "$answer" = late ] || [ "$answer" = silent ]; then
            pending=$answer
            searching=$line
            continue
        fi
        if [ "$answer" = shout ]; then
            head -c 1000000 /dev/zero | tr '\0' e >&2
            echo >&2
            answer=first
        fi
        if [ "$answer" = noise ]; then
            head -c 2000000 /dev/zero | tr '\0' x
            echo
            i=0
            while [ $i -lt 1000 ]; do
                echo "info string noise $i bestmove"
                i=$((i + 1))
            done
            answer=first
        fi
        if [ "$answer" = first ]; then
            answer=${line#*searchmoves }
            answer=${answer%% *}
        fi
        echo "info depth 1 score cp 0"
        echo "bestmove $answer"
        ;;
    stop)
        case "${pending:-}" in
        late | overrun:*)
            answer=${searching#*searchmoves }
            echo "bestmove ${answer%% *}"
            ;;
        esac
        case "${pending:-}" in
        overrun:*) echo "bestmove ${pending#overrun:}" ;;
        esac
        pending=
        ;;
    quit) exit 0 ;;
    esac
done
