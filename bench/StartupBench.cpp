// Start-up of the window to its first painted frame, and its peak memory, beside a bare
// Qt window holding the same widgets. Runs both on an X server of its own (Xvfb) and
// watches for the first damage (drawing) on a window of the started program.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "ByTurns.h"

namespace {

using Clock = std::chrono::steady_clock;

pid_t Spawn(const std::vector<std::string>& argv, const std::string& display) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// One Xvfb for all runs, started on first use and stopped at exit.
class VirtualScreen {
public:
    static VirtualScreen& Get() {
        static VirtualScreen screen;
        return screen;
    }
    const std::string& Name() const { return name_; }

private:
    VirtualScreen() {
        int number = 120;
        while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
        name_ = ":" + std::to_string(number);
        pid_ = Spawn({"Xvfb", name_, "-screen", "0", "640x480x24", "-nolisten", "tcp"}, name_);
        for (int i = 0; i < 100; ++i) {
            if (Display* d = XOpenDisplay(name_.c_str())) {
                XCloseDisplay(d);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        throw std::runtime_error("Xvfb did not start");
    }
    ~VirtualScreen() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::string name_;
    pid_t pid_;
};

// Windows come and go while the program starts, and input-only ones take no damage
// watch: the errors for those say nothing about start-up.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Starts the program, waits for its first drawing into a window, then stops it.
// Its wall time is the time to the first paint.
support::ProcessResult TimeToFirstPaint(const std::string& program) {
    XSetErrorHandler(IgnoreXError);
    Display* display = XOpenDisplay(VirtualScreen::Get().Name().c_str());
    int damageEvent = 0, damageError = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError))
        throw std::runtime_error("no X display with the DAMAGE extension");
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = Clock::now();
    const pid_t pid = Spawn({program}, VirtualScreen::Get().Name());
    double seconds = -1;
    while (seconds < 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            // Watched from creation, so that no drawing is missed.
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == damageEvent + XDamageNotify) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    XCloseDisplay(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let start-up settle
    kill(pid, SIGTERM);
    int status;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    support::ProcessResult result;
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakMemoryKiB = usage.ru_maxrss;
    result.wallSeconds = seconds;
    return result;
}

// The program and the bare window by turns.
void BM_Startup_LetraDni_vs_BareQtWindow(benchmark::State& state) {
    ByTurns(
        state, [] { return TimeToFirstPaint(LETRA_DNI_PATH); },
        [] { return TimeToFirstPaint(BARE_WINDOW_PATH); });
}

}  // namespace

BENCHMARK(BM_Startup_LetraDni_vs_BareQtWindow)
    ->UseManualTime()
    ->Iterations(25)
    ->Unit(benchmark::kMillisecond);
