#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game as a screen reader meets it, through the real accessibility bus.

Starts its own X server (Xvfb), session bus and accessibility bus, runs the game with
Qt's AT-SPI bridge on, and as an AT-SPI client (pyatspi, what Orca is built on):
finds the board's 64 cells by their names and plays by real key presses (XTest, through
xdotool): a step of the focus lands on one cell alone (the rest of its rank not showing,
so that a screen reader reads the one square) with its rank's header; a refused pick is
said with its reason; the typed moves e2e4 and d4 are played, each with a notice, and the
computer's replies come as notices too, the first no later than 1 s after it shows on the
board, the second (the easy level is deterministic: F8-B4) with "шах"; then p, l, s and
m are answered. Every process it starts is ended before it returns, and none is left
behind.

Usage: real_client_check.py GAME   (exit 0: passed, 1: failed)
Run it with Debian's /usr/bin/python3, which has pyatspi.
"""

import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

# Every wait is bounded: services and the game come up within these many seconds.
START_SECONDS = 10.0
# The computer's reply must be announced this soon after it shows on the board.
REPLY_LAG_SECONDS = 1.0
# The easy level replies within a tick or two; this bounds a hung game.
REPLY_SECONDS = 10.0
# A process asked to end gets this long before it is killed.
END_SECONDS = 3.0

AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
PROGRAMS = {"Xvfb": "xvfb", "dbus-daemon": "dbus-daemon", "xdotool": "xdotool",
            AT_SPI_BUS_LAUNCHER: "at-spi2-core"}

PIECES = {"p": "пешка", "r": "ладья", "n": "конь", "b": "слон", "q": "ферзь", "k": "король"}
FEMININE = {"p", "r"}
INITIAL_RANKS = ["rnbqkbnr", "pppppppp", "", "", "", "", "PPPPPPPP", "RNBQKBNR"]  # rank 8 first
REPLY_NOTICE = re.compile(r"^Чёрные: \w+ ([A-H][1-8])–([A-H][1-8])$")
# What the keys make the game say, in order, after the first reply; the easy level's replies
# are deterministic, since its random source starts from the same seed in every game.
SPOKEN_AFTER = [
    ("d 4 Return", "Белые: пешка D2–D4"),
    (None, "Чёрные: слон F8–B4, шах"),
    ("p", re.compile(r"^Белые: король E1, ферзь D1, .*пешки .*D4.*\. Чёрные: король E8, .*слоны B4, C8")),
    ("l", "Белые: пешка D2–D4. Чёрные: слон F8–B4, шах"),
    ("s", "Ваш ход, белые, шах, уровень «Простой (Tervix)»"),
    ("c 2 m", "пешка C2: C3"),
]


class CheckFailed(Exception):
    """The game did not behave as a screen reader needs."""


def contents_name(piece):
    """What a cell says stands on it, for a FEN piece letter or '' (empty)."""
    if not piece:
        return "пусто"
    white = piece.isupper()
    colour = ("белая" if white else "чёрная") if piece.lower() in FEMININE else \
             ("белый" if white else "чёрный")
    return f"{colour} {PIECES[piece.lower()]}"


def initial_cell_names():
    """The 64 cell names of the initial position, rank 8 first, file A first."""
    names = []
    for row, rank in enumerate(INITIAL_RANKS):
        for column in range(8):
            square = "ABCDEFGH"[column] + str(8 - row)
            names.append(f"{square}, {contents_name(rank[column] if rank else '')}")
    return names


def cell_index(square):
    """The child index of a square's cell ("E2" -> 52)."""
    return (8 - int(square[1])) * 8 + "ABCDEFGH".index(square[0])


class Services:
    """The processes of the check, each with a marker in its environment that their own
    children (the accessibility bus and its registry) inherit, ended together."""

    def __init__(self, folder):
        self.folder = folder
        self.marker = "CHESS_A11Y_CHECK=" + uuid.uuid4().hex
        self.env = dict(os.environ, HOME=folder, XDG_RUNTIME_DIR=folder,
                        CHESS_A11Y_CHECK=self.marker.split("=", 1)[1])
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        self.started = []

    def start(self, name, argv, **options):
        """Starts argv; its output goes to name.log in the folder."""
        with open(os.path.join(self.folder, name + ".log"), "wb") as log:
            process = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL,
                                       stdout=options.pop("stdout", log), stderr=log, **options)
        self.started.append((name, process))
        return process

    def stop(self):
        """Ends every process, the last started first, then any of their children still
        running; returns the descriptions of processes that outlived it."""
        for _, process in reversed(self.started):
            end(process.pid, process)
        for line in self.leftovers():
            end(int(line.split()[0]))
        deadline = time.monotonic() + END_SECONDS
        while time.monotonic() < deadline and self.leftovers():
            time.sleep(0.05)
        return self.leftovers()

    def leftovers(self):
        """The processes still running with this check's marker, as "pid command"."""
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/environ", "rb") as env:
                    if self.marker.encode() not in env.read().split(b"\0"):
                        continue
                with open(f"/proc/{pid}/stat", "rb") as stat:
                    if stat.read().split(b")")[-1].split()[0] == b"Z":
                        continue
                with open(f"/proc/{pid}/cmdline", "rb") as cmd:
                    command = cmd.read().replace(b"\0", b" ").decode(errors="replace")
                found.append(f"{pid} {command}")
            except OSError:
                continue
        return found


def end(pid, process=None):
    """Asks process pid to end, and kills it when it has not within END_SECONDS."""
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    deadline = time.monotonic() + END_SECONDS
    while time.monotonic() < deadline:
        if process is not None and process.poll() is not None:
            return
        if process is None and not os.path.exists(f"/proc/{pid}"):
            return
        time.sleep(0.02)
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    if process is not None:
        process.wait(END_SECONDS)


def read_line(stream, seconds, what):
    """The first line a service writes to stream, within seconds."""
    ready, _, _ = select.select([stream], [], [], seconds)
    if not ready:
        raise CheckFailed(f"{what} did not start within {seconds:.0f} s")
    line = stream.readline().decode().strip()
    if not line:
        raise CheckFailed(f"{what} ended at start")
    return line


def wait_for(condition, seconds, what, step=0.05):
    """Polls condition until it gives a true value, within seconds; returns that value."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise CheckFailed(f"{what} within {seconds:.0f} s")
        time.sleep(step)


def start_desktop(services):
    """Xvfb, a session bus and the accessibility bus; sets DISPLAY and the bus address."""
    xvfb_out, xvfb_in = os.pipe()
    services.start("xvfb", ["Xvfb", "-displayfd", str(xvfb_in), "-screen", "0", "1024x768x24",
                            "-nolisten", "tcp"], pass_fds=(xvfb_in,))
    os.close(xvfb_in)
    with os.fdopen(xvfb_out, "rb") as stream:
        display = ":" + read_line(stream, START_SECONDS, "Xvfb")
    services.env["DISPLAY"] = display
    bus = services.start("dbus", ["dbus-daemon", "--session", "--nofork", "--nosyslog", "--print-address=1"],
                         stdout=subprocess.PIPE)
    services.env["DBUS_SESSION_BUS_ADDRESS"] = read_line(bus.stdout, START_SECONDS, "dbus-daemon")
    bus.stdout.close()
    services.start("at-spi-bus", [AT_SPI_BUS_LAUNCHER, "--launch-immediately"])
    os.environ.update({k: services.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)

    from gi.repository import Gio, GLib

    session = Gio.DBusConnection.new_for_address_sync(
        services.env["DBUS_SESSION_BUS_ADDRESS"],
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)

    def a11y_bus_address():
        try:
            reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                      None, GLib.VariantType("(s)"),
                                      Gio.DBusCallFlags.NO_AUTO_START, 500, None)
            return reply.unpack()[0]
        except GLib.Error:
            return None

    address = wait_for(a11y_bus_address, START_SECONDS, "the accessibility bus did not come up")
    session.close_sync(None)
    # The registry, which the game and the client both talk to, is started on the bus's
    # demand; asking for it here makes it ready before either comes.
    a11y = Gio.DBusConnection.new_for_address_sync(
        address,
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    try:
        a11y.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                       "StartServiceByName", GLib.Variant("(su)", ("org.a11y.atspi.Registry", 0)),
                       GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE,
                       int(START_SECONDS * 1000), None)
    except GLib.Error as error:
        raise CheckFailed(f"the accessibility registry did not start: {error.message}")
    finally:
        a11y.close_sync(None)


def find(node, test, depth=8):
    """The first accessible at or below node, depth first, that passes test."""
    if test(node):
        return node
    if depth == 0:
        return None
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = child and find(child, test, depth - 1)
        if found:
            return found
    return None


def play(services, game):
    """Runs the game and checks the board, the keys and the reply's notice."""
    import pyatspi
    from gi.repository import GLib

    workdir = os.path.join(services.folder, "game")
    os.mkdir(workdir)
    services.env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = services.start("game", [game], cwd=workdir)
    name = os.path.basename(game)

    def application():
        if process.poll() is not None:
            raise CheckFailed(f"the game ended at start (exit {process.returncode})")
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app and app.name == name and app.childCount > 0:
                return app
        return None

    app = wait_for(application, START_SECONDS, f"no application {name} on the accessibility bus")
    board = wait_for(lambda: find(app, lambda o: o.getRoleName() == "table" and o.name == "Доска"),
                     START_SECONDS, "no table named Доска")
    log = find(app, lambda o: o.getRoleName() == "text" and o.name == "Список ходов")
    if log is None:
        raise CheckFailed("no text named Список ходов")

    def cell_names():
        return [board.getChildAtIndex(i).name for i in range(board.childCount)]

    names = cell_names()
    if names != initial_cell_names():
        raise CheckFailed(f"the board's cells are not named as the initial position: {names}")

    notices = []
    focused = []

    def heard(event):
        if event.type.startswith("object:state-changed:showing") and event.detail1 \
                and event.source.getRoleName() == "notification":
            notices.append((time.monotonic(), event.source.name))
        if event.type.startswith("object:state-changed:focused") and event.detail1:
            focused.append(event.source)

    events = ("object:state-changed:showing", "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(heard, *events)
    context = GLib.MainContext.default()

    def pump():
        while context.iteration(False):
            pass

    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                             str(process.pid)], env=services.env, capture_output=True,
                            timeout=START_SECONDS, check=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=services.env,
                   timeout=START_SECONDS, check=True)

    def press(keys):
        subprocess.run(["xdotool", "key", "--delay", "40"] + keys.split(), env=services.env,
                       timeout=START_SECONDS, check=True)

    def notice_after(count, what):
        """The notice after the first count, within the reply's bound."""
        wait_for(lambda: pump() or len(notices) > count, REPLY_SECONDS, f"no notice for {what}")
        return notices[count][1]

    # One step up: the focus goes to E3's cell, the only cell of rank 3 that shows.
    press("Up")
    e3 = wait_for(lambda: pump() or next((o for o in focused if o.name == "E3, пусто"), None),
                  START_SECONDS, "Up from E2 did not focus the cell E3")
    row = [board.getChildAtIndex(cell_index(f"{file}3")) for file in "ABCDEFGH"]
    showing = [cell.name for cell in row
               if cell.getState().contains(pyatspi.STATE_SHOWING)]
    if showing != ["E3, пусто"]:
        raise CheckFailed(f"a screen reader would read more of rank 3 than E3: {showing}")
    header = board.queryTable().getRowHeader(e3.getIndexInParent() // 8)
    if header is None or header.name != "3":
        raise CheckFailed(f"rank 3 has no row header named 3: {header and header.name}")

    # A refused pick is said with its reason.
    count = len(notices)
    press("e 7 space")
    refusal = notice_after(count, "Space on a black piece")
    if refusal != "это фигура чёрных":
        raise CheckFailed(f"Space on E7 said {refusal!r}, not why it picks nothing")

    # A typed move, then the reply.
    count = len(notices)
    press("e 2 e 4 Return")

    def moved():
        pump()
        now = cell_names()
        return now[cell_index("E4")] == "E4, белая пешка" and now[cell_index("E2")] == "E2, пусто"

    wait_for(moved, START_SECONDS, "the typed e2e4 was not played on the board")

    def replied():
        pump()
        return time.monotonic() if cell_names()[:32] != names[:32] else None

    shown_at = wait_for(replied, REPLY_SECONDS, "no reply showed on the board", step=0.02)
    # The cells are read one by one, so the read that saw the reply may have caught the
    # position half before it; White is to move now, and the board stays.
    final = cell_names()
    wait_for(lambda: pump() or len(notices) > count + 1 or time.monotonic() > shown_at + REPLY_LAG_SECONDS,
             REPLY_LAG_SECONDS + 1, "the wait for the notice did not end", step=0.01)
    said = [text for _, text in notices[count:]]
    if not said or said[0] != "Белые: пешка E2–E4":
        raise CheckFailed(f"the typed move was not spoken as White's move: {said}")
    if len(said) < 2:
        raise CheckFailed(f"no notice within {REPLY_LAG_SECONDS} s of the reply on the board")
    heard_at, notice = notices[count + 1]
    if heard_at > shown_at + REPLY_LAG_SECONDS:
        raise CheckFailed(f"the notice came {heard_at - shown_at:.2f} s after the reply showed")
    match = REPLY_NOTICE.match(notice)
    if not match:
        raise CheckFailed(f"the notice is not a reply: {notice!r}")
    origin, target = match.groups()
    if not final[cell_index(origin)].endswith(", пусто") or "чёрн" not in final[cell_index(target)]:
        raise CheckFailed(f"the notice {notice!r} is not what the board shows: {final}")
    logged = log.queryText().getText(0, -1).strip()
    if logged != f"E2-E4 {origin}-{target}":
        raise CheckFailed(f"the notice {notice!r} is not what the log shows: {logged!r}")
    print(f"heard {notice!r} {heard_at - shown_at:+.3f} s from the reply on the board "
          f"(display {services.env['DISPLAY']})")

    # The second move, a reply that checks, and the speaking keys.
    count = len(notices)
    for keys, wanted in SPOKEN_AFTER:
        if keys:
            press(keys)
        heard_now = notice_after(count, keys or "the reply")
        count += 1
        good = wanted.match(heard_now) if isinstance(wanted, re.Pattern) else heard_now == wanted
        if not good:
            raise CheckFailed(f"{keys or 'the reply'} said {heard_now!r}, not {wanted!r}")
        print(f"{keys or 'reply'}: {heard_now!r}")
    pyatspi.Registry.deregisterEventListener(heard, *events)


def main(argv):
    # A test runner's SIGTERM ends the check through its clean-up too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if len(argv) != 2:
        print(__doc__)
        return 2
    game = os.path.abspath(argv[1])
    missing = [f"{program} (Debian package {package})" for program, package in PROGRAMS.items()
               if not shutil.which(program)]
    if missing:
        print("missing: " + ", ".join(missing) + "; run tools/install-deps.sh")
        return 1
    with tempfile.TemporaryDirectory(prefix="chess-a11y-") as folder:
        os.chmod(folder, 0o700)
        services = Services(folder)
        failure = None
        try:
            start_desktop(services)
            play(services, game)
        except (CheckFailed, subprocess.SubprocessError, OSError) as error:
            failure = str(error)
        finally:
            left = services.stop()
        if left:
            failure = (failure + "; " if failure else "") + "left running: " + "; ".join(left)
        if failure:
            print("FAILED: " + failure)
            for name in ("game", "at-spi-bus", "dbus", "xvfb"):
                path = os.path.join(folder, name + ".log")
                if os.path.exists(path) and os.path.getsize(path):
                    with open(path, errors="replace") as log:
                        print(f"--- {name}.log\n{log.read()[-2000:]}")
            return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
