// startup_probe: launches a program and measures its start-up as a user sees
// it: the time from just before the program is spawned to the MapNotify of a
// top-level window with the given title (microseconds, monotonic clock),
// then, once the program has gone idle, its resident memory. Finally it asks
// the window to close like its close button does, and kills it if it lingers.
//
//   startup_probe TITLE PROGRAM [ARGS...]
// prints one line: map_us=<n> cpu_us=<n> rss_kb=<n> private_kb=<n>
// (cpu_us: CPU time the program used from spawn until idle)
// Exit code 0 when measured, 1 when the window never appeared (20 s).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

long long MicrosSince(Clock::time_point t0, Clock::time_point t1) {
    return std::chrono::duration_cast<std::chrono::microseconds>(t1 - t0).count();
}

// The window's title: _NET_WM_NAME (UTF-8) when set, else WM_NAME.
std::string Title(Display* d, Window w) {
    static const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        if (!title.empty())
            return title;
    }
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// utime + stime of a process, in clock ticks.
long long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) // state .. cmajflt
        fields >> skip;
    long long utime = 0, stime = 0;
    fields >> utime >> stime;
    return utime + stime;
}

long long ProcField(const std::string& file, const char* key) {
    std::ifstream in(file);
    std::string line;
    long long sum = -1;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) {
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos)
                sum = (sum < 0 ? 0 : sum) + std::atoll(line.c_str() + colon + 1);
        }
    return sum;
}

// CPU time the process has used so far, in microseconds (schedstat counts
// nanoseconds; the tick counts of stat are too coarse for a start-up).
long long CpuMicros(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    long long ns = -1;
    in >> ns;
    return ns < 0 ? -1 : ns / 1000;
}

// Idle: no CPU time used over 250 ms (checked every 25 ms), at most 5 s.
void WaitIdle(pid_t pid) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    long long last = CpuTicks(pid);
    auto quietSince = Clock::now();
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        const long long now = CpuTicks(pid);
        if (now != last) {
            last = now;
            quietSince = Clock::now();
        } else if (Clock::now() - quietSince >= std::chrono::milliseconds(250)) {
            return;
        }
    }
}

bool Exited(pid_t pid, std::chrono::milliseconds within) {
    const auto deadline = Clock::now() + within;
    while (Clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void RequestClose(Display* d, Window w) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &ev);
    XFlush(d);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TITLE PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const std::string wanted = argv[1];
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(d);
    // Map notifications of every child of the root, that is of every
    // top-level window (Xvfb runs no window manager, so nothing reparents).
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    pid_t pid = 0;
    const auto t0 = Clock::now();
    if (posix_spawn(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::perror("startup_probe: spawn");
        return 2;
    }

    // A window mapped before its title arrived keeps its map time.
    std::map<Window, Clock::time_point> mappedAt;
    Window found = 0;
    Clock::time_point mapped{};
    const auto deadline = t0 + std::chrono::seconds(20);
    while (!found && Clock::now() < deadline) {
        if (!XPending(d)) {
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 50);
            continue;
        }
        XEvent ev;
        XNextEvent(d, &ev);
        const auto now = Clock::now();
        if (ev.type == MapNotify && ev.xmap.event == root) {
            const Window w = ev.xmap.window;
            if (Title(d, w) == wanted) {
                found = w;
                mapped = now;
            } else {
                mappedAt[w] = now;
                XSelectInput(d, w, PropertyChangeMask);
            }
        } else if (ev.type == PropertyNotify && mappedAt.count(ev.xproperty.window) &&
                   Title(d, ev.xproperty.window) == wanted) {
            found = ev.xproperty.window;
            mapped = mappedAt[found];
        }
    }
    if (!found) {
        std::fprintf(stderr, "startup_probe: no window titled \"%s\" within 20 s\n",
                     wanted.c_str());
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    }

    WaitIdle(pid);
    const std::string proc = "/proc/" + std::to_string(pid);
    const long long rss = ProcField(proc + "/status", "VmRSS:");
    const long long priv = ProcField(proc + "/smaps_rollup", "Private_");
    std::printf("map_us=%lld cpu_us=%lld rss_kb=%lld private_kb=%lld\n", MicrosSince(t0, mapped),
                CpuMicros(pid), rss, priv);
    std::fflush(stdout);

    RequestClose(d, found);
    if (!Exited(pid, std::chrono::seconds(5))) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    XCloseDisplay(d);
    return 0;
}
