// Start-up of the window to its first painted frame, and its peak memory, beside a bare
// Qt window holding the same widgets. Runs both on the X server named by DISPLAY (make
// bench gives it one of its own) and watches for the first damage (drawing) on a window
// of the started program.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <benchmark/benchmark.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/ByTurns.h"
#include "bench/NextEvent.h"
#include "support/process/RunProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPaintTimeout = std::chrono::seconds(30);

// Windows come and go while the program starts, and input-only ones take no damage
// watch: the errors for those say nothing about start-up.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Starts the program on the X server named by DISPLAY, waits for its first drawing into
// a window, then stops it. Its wall time is the time to the first paint.
support::ProcessResult TimeToFirstPaint(const std::string& program) {
    XSetErrorHandler(IgnoreXError);
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    int damageEvent = 0, damageError = 0;
    if (!display || !XDamageQueryExtension(display.get(), &damageEvent, &damageError))
        throw std::runtime_error("no X display with the DAMAGE extension");
    XSelectInput(display.get(), DefaultRootWindow(display.get()), SubstructureNotifyMask);
    XSync(display.get(), False);

    const auto start = Clock::now();
    support::ChildProcess child({program}, "/dev/null", "/dev/null", "/dev/null");
    double seconds = -1;
    while (seconds < 0) {
        XEvent event;
        if (!NextEvent(display.get(), event, start + kPaintTimeout))
            throw std::runtime_error(program + " drew nothing within 30 s");
        if (event.type == CreateNotify) {
            // Watched from creation, so that no drawing is missed.
            XDamageCreate(display.get(), event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == damageEvent + XDamageNotify) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let start-up settle
    child.Signal(SIGTERM);
    support::ProcessResult result = child.Wait();
    result.wallSeconds = seconds;
    return result;
}

// The program and the bare window by turns.
void BM_Startup_LetraDni_vs_BareQtWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError(
            "no DISPLAY: run it under scripts/with-private-x.sh, as make bench does");
        return;
    }
    try {
        ByTurns(
            state, [] { return TimeToFirstPaint(LETRA_DNI_PATH); },
            [] { return TimeToFirstPaint(BARE_WINDOW_PATH); });
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

}  // namespace

BENCHMARK(BM_Startup_LetraDni_vs_BareQtWindow)
    ->UseManualTime()
    ->Iterations(25)
    ->Unit(benchmark::kMillisecond);
