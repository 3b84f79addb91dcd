// A huge paste into the window's field, then Enter on it: the time from Enter until the error
// box is mapped, and the window's peak memory against the size of the pasted text. Runs on
// the X server named by DISPLAY (make bench gives it one of its own), with the text on the
// CLIPBOARD selection held by clipboard-owner, and the keys sent through XTest as a
// keyboard's would be.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/NextEvent.h"
#include "bench/PeakMemory.h"
#include "support/process/RunProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using Connection = std::unique_ptr<Display, int (*)(Display*)>;

constexpr auto kStartTimeout = std::chrono::seconds(30);
// Generous, so that a slow field is still measured rather than given up on: a QLineEdit
// without its length limit took up to 16 s here to take a paste of 20 MB, and 6 s more to
// show the box. The field cuts the paste at 32,767 characters, but the whole text still
// crosses from the clipboard's owner.
constexpr auto kPasteTimeout = std::chrono::seconds(120);
constexpr auto kBoxTimeout = std::chrono::seconds(120);
constexpr auto kPollPeriod = std::chrono::milliseconds(20);

struct PasteResult {
    double pasteSeconds = 0;  // from Ctrl+V until the window's event loop runs again
    double boxSeconds = 0;    // from Enter to the error box mapped
    long baselinePeakKiB = 0;
    long peakKiB = 0;
};

// The window's own windows come and go; the program's faults show as the timeouts instead.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Sends the window a _NET_WM_PING and waits for its answer. Qt answers it from the thread
// that runs the window's event loop, and only from the loop itself: not while a key press
// is being handled, nor while that waits for the clipboard's text. An answer to a ping sent
// once a paste has begun therefore means the paste is over.
void Ping(Display* display, Window window, Clock::time_point deadline, const char* what) {
    static long serial = 0;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = protocols;
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(ping);
    request.xclient.data.l[1] = ++serial;
    request.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &request);
    XFlush(display);
    for (XEvent event; NextEvent(display, event, deadline);) {
        if (event.type == ClientMessage && event.xclient.message_type == protocols &&
            event.xclient.data.l[0] == static_cast<long>(ping) && event.xclient.data.l[1] == serial)
            return;
    }
    throw std::runtime_error(std::string(what) + " did not end in time");
}

// The next top-level window mapped other than `other`, waited for until `deadline`.
Window WaitForMappedWindow(Display* display, Window other, Clock::time_point deadline,
                           const char* what) {
    for (XEvent event; NextEvent(display, event, deadline);) {
        if (event.type == MapNotify && !event.xmap.override_redirect && event.xmap.window != other)
            return event.xmap.window;
    }
    throw std::runtime_error(std::string(what) + " was not mapped in time");
}

// Presses the keys in order and releases them in reverse, as a chord is typed.
void TypeChord(Display* display, std::initializer_list<KeySym> keys) {
    for (const KeySym key : keys)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, *key), False, CurrentTime);
    XFlush(display);
}

// Waits until the CLIPBOARD selection has an owner other than `before`: a previous owner
// may still be listed for a moment after its end.
void WaitForNewClipboardOwner(Display* display, Window before) {
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    for (const auto deadline = Clock::now() + kStartTimeout;;) {
        const Window owner = XGetSelectionOwner(display, clipboard);
        if (owner != None && owner != before) return;
        if (Clock::now() > deadline) throw std::runtime_error("clipboard-owner took no selection");
        std::this_thread::sleep_for(kPollPeriod);
    }
}

// Starts the window, pastes the clipboard's `characters` into its field and presses Enter.
PasteResult PasteThenEnter(Display* display, long characters) {
    support::ChildProcess window({LETRA_DNI_PATH}, "/dev/null", "/dev/null", "/dev/null");
    const pid_t pid = window.Id();
    const Window form =
        WaitForMappedWindow(display, None, Clock::now() + kStartTimeout, "the window");
    // No window manager gives it the focus; its field is first in the tab order.
    XSetInputFocus(display, form, RevertToPointerRoot, CurrentTime);
    Ping(display, form, Clock::now() + kStartTimeout, "the window's start");

    PasteResult result;
    result.baselinePeakKiB = PeakMemoryKiB(pid);
    const auto paste = Clock::now();
    TypeChord(display, {XK_Control_L, XK_v});
    // The paste has begun once the window holds the text: whatever the field keeps, it holds
    // at least one byte per character at some point.
    while (PeakMemoryKiB(pid) - result.baselinePeakKiB < characters / 1024) {
        if (Clock::now() > paste + kPasteTimeout)
            throw std::runtime_error("the paste did not arrive in time");
        std::this_thread::sleep_for(kPollPeriod);
    }
    Ping(display, form, paste + kPasteTimeout, "the paste");
    result.pasteSeconds = std::chrono::duration<double>(Clock::now() - paste).count();

    const auto enter = Clock::now();
    TypeChord(display, {XK_Return});
    const Window box = WaitForMappedWindow(display, form, enter + kBoxTimeout, "the error box");
    result.boxSeconds = std::chrono::duration<double>(Clock::now() - enter).count();

    // Once the box's event loop runs, what showing it took counts in the peak.
    Ping(display, box, Clock::now() + kBoxTimeout, "the error box's start");
    result.peakKiB = PeakMemoryKiB(pid);
    window.Signal(SIGTERM);
    window.Wait();
    return result;
}

// The argument is the size of the paste in millions of characters, each one byte in UTF-8.
void BM_Paste_Then_Enter(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError(
            "no DISPLAY: run it under scripts/with-private-x.sh, as make bench does");
        return;
    }
    const long characters = state.range(0) * 1'000'000;
    try {
        XSetErrorHandler(IgnoreXError);
        const Connection display(XOpenDisplay(nullptr), XCloseDisplay);
        int event = 0, error = 0, major = 0, minor = 0;
        if (!display || !XTestQueryExtension(display.get(), &event, &error, &major, &minor))
            throw std::runtime_error("no X display with the XTEST extension");
        // The windows mapped on the root, and the answers to pings, which come back to it.
        XSelectInput(display.get(), DefaultRootWindow(display.get()),
                     SubstructureNotifyMask | StructureNotifyMask);
        const Window before =
            XGetSelectionOwner(display.get(), XInternAtom(display.get(), "CLIPBOARD", False));
        const support::ChildProcess owner({CLIPBOARD_OWNER_PATH, std::to_string(characters)},
                                          "/dev/null", "/dev/null", "/dev/null");
        WaitForNewClipboardOwner(display.get(), before);

        // The goals bound every paste, so the worst figures of the runs are reported; a field
        // busy redrawing when Enter comes makes runs differ widely.
        PasteResult worst;
        for (auto _ : state) {
            const PasteResult result = PasteThenEnter(display.get(), characters);
            state.SetIterationTime(result.boxSeconds);
            worst.boxSeconds = std::max(worst.boxSeconds, result.boxSeconds);
            worst.pasteSeconds = std::max(worst.pasteSeconds, result.pasteSeconds);
            worst.baselinePeakKiB = std::max(worst.baselinePeakKiB, result.baselinePeakKiB);
            worst.peakKiB = std::max(worst.peakKiB, result.peakKiB);
        }
        state.counters["box_ms"] = worst.boxSeconds * 1e3;
        state.counters["paste_s"] = worst.pasteSeconds;
        state.counters["baseline_MiB"] = static_cast<double>(worst.baselinePeakKiB) / 1024.0;
        state.counters["peak_MiB"] = static_cast<double>(worst.peakKiB) / 1024.0;
        state.counters["peak_per_byte"] =
            static_cast<double>(worst.peakKiB) * 1024.0 / static_cast<double>(characters);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

}  // namespace

BENCHMARK(BM_Paste_Then_Enter)
    ->Arg(5)
    ->Arg(20)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
