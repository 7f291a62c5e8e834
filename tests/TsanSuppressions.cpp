// SPDX-License-Identifier: GPL-3.0-or-later
// ThreadSanitizer's suppressions, built into every program of the ThreadSanitizer build: a
// file named in TSAN_OPTIONS would be out of sight of the programs in an engine's sandbox
// wherever it is hidden there (a checkout under /tmp), and they would stop at once.

// The suppressions ThreadSanitizer reads at start, one per line.
//
// Qt Core is not built for ThreadSanitizer, and its mutexes lock through futexes that the
// sanitizer cannot see. Two threads posting events to the same thread's queue (a reader's
// hand-off and the owner's own zero-delay timer) then look like a race on the queue's
// storage, which Qt guards with such a mutex. Memory that Qt's own code touches through the
// C library is therefore not checked; every access made by this project's code still is.
// Qt Test's watchdog thread waits on a condition variable of Qt Test's own.
// The libraries the game uses once it runs on a real display: Qt's xcb plugin frees the
// events its reader thread had libxcb allocate, handed over under a QMutex (a race on the
// block's storage is all that is suppressed there: the plugin's and libxcb's locks stay
// seen); libdbus through Qt's
// D-Bus thread and GLib's event loop, are not built for ThreadSanitizer either: libdbus takes
// two of its own mutexes in either order and reads its connection's state under locks the
// sanitizer does not see, and GLib's wake-up descriptor is written under such locks too.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6Core.so.6\n"
           "race:libQt6Test.so.6\n"
           "deadlock:libdbus-1.so.3\n"
           "race:libdbus-1.so.3\n"
           "called_from_lib:libglib-2.0.so.0\n"
           "race:libQt6XcbQpa.so.6\n";
}
