// Start-up to the main window shown, for several programs side by side: each run starts the program,
// waits until the X server maps a top-level window of that process, notes the time and the
// process's peak memory, and ends the process. Runs alternate between the programs, so both see
// the same machine. Needs an X display (DISPLAY).
//   startup_bench <runs> <program> [<program>...]
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Returns -1 when the window carries no single-valued _NET_WM_PID, which no running child can have
// as its pid.
long PidOf(Display* display, Window window)
{
    // Looked up once, on the first call; later calls save the round trip to the server.
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    // Xlib hands back format-32 items as an array of unsigned long, 8 bytes each on 64-bit Linux,
    // hence the cast below.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    // Xlib allocates the buffer, so it is released even when the checks above rejected its
    // contents.
    if (data != nullptr) XFree(data);
    return pid;
}

// Must be called while the process is alive: once it has exited, its status has no VmHWM line and
// the result is -1.
long PeakKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

struct Run {
    double ms = 0;
    long peakKiB = 0;
};

// Fills run and returns true once the child maps a window; after 20 seconds without one it returns
// false and leaves run as it was. Either way the child has ended on return, so runs never overlap.
bool RunOnce(Display* display, const char* program, Run& run)
{
    // Taken before fork, so process creation and program loading count towards the start-up time.
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and buffered output copied
        // from the parent, which then sees no window and waits out the deadline.
        _exit(127);
    }
    bool shown = false;
    const auto deadline = start + std::chrono::seconds(20);
    while (!shown && Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // Other programs' windows also raise MapNotify here; a late one from the previous run
            // carries that child's pid and is dropped.
            if (event.type == MapNotify && PidOf(display, event.xmap.window) == pid) {
                // The time is taken before /proc is read, so that reading isn't part of it.
                run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                run.peakKiB = PeakKiB(pid);
                shown = true;
                break;
            }
        }
        if (!shown) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            // Wakes as soon as the server sends something, or after 5 ms so that the deadline is
            // checked again.
            poll(&fd, 1, 5);
        }
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return shown;
}

// Sorts its own copy. For 10, 20, 30 and 40 it gives 25, the mean of the middle two; an empty list
// gives 0.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <runs> <program>...\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    // Map events of top-level windows are delivered to whoever selects them on the root. The sync
    // then discards events already queued, so timing starts with an empty queue.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);
    const int runs = std::atoi(argv[1]);
    const int programs = argc - 2;
    std::vector<std::vector<double>> times(static_cast<std::size_t>(programs));
    std::vector<std::vector<double>> peaks(static_cast<std::size_t>(programs));
    // One untimed run each warms the file cache.
    for (int p = 0; p < programs; ++p) {
        Run run;
        // The result is ignored: a program that shows no window is reported by the timed loop.
        RunOnce(display, argv[2 + p], run);
    }
    for (int i = 0; i < runs; ++i)
        for (int p = 0; p < programs; ++p) {
            Run run;
            if (!RunOnce(display, argv[2 + p], run)) {
                std::fprintf(stderr, "%s never showed a window\n", argv[2 + p]);
                return 1;
            }
            times[static_cast<std::size_t>(p)].push_back(run.ms);
            peaks[static_cast<std::size_t>(p)].push_back(static_cast<double>(run.peakKiB));
        }
    std::printf("%-60s %12s %14s\n", "program", "median ms", "peak MiB");
    for (int p = 0; p < programs; ++p)
        std::printf("%-60s %12.1f %14.1f\n", argv[2 + p], Median(times[static_cast<std::size_t>(p)]),
                    Median(peaks[static_cast<std::size_t>(p)]) / 1024.0);
    if (programs >= 2)
        std::printf("ratio of the first to the second: %.2f\n", Median(times[0]) / Median(times[1]));
    XCloseDisplay(display);
    return 0;
}
