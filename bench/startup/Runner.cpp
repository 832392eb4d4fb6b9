// tillmate_startup_bench: how long the console takes to open its window, and how much memory, next
// to an empty window of the same shape (tillmate_startup_floor).
//
//   tillmate_startup_bench [rounds]     (default 21; scripts/startup-bench.sh runs it on both platforms)
//
// Each round runs the console (tillmate) and then the floor program, each as a fresh process that
// ends right after its first paint (libtillmate_first_paint.so, preloaded), on the platform that
// QT_QPA_PLATFORM names and on a fresh in-memory module (TILLCORE_DB=:memory:). For each it takes
// the wall time from fork to exit, the peak resident memory (the kernel's maxrss) and the time
// from the application object to the first paint; it prints the medians and the console's ratios
// to the floor. Then it runs tillmate_startup_phases as often, and prints the median time at which
// each phase of the console's start-up ended. One round of each first warms the file cache and is
// not counted. The programs are found beside this one.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Run {
    double wallMs = 0;
    double maxRssKb = 0;
    double cpuMs = 0; // user and system time
    double paintMs = 0;
    std::string out; // what the program wrote to the pipe
};

std::string folderOf(const char* path) {
    char resolved[4096];
    const ssize_t n = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    std::string self = n > 0 ? std::string(resolved, static_cast<size_t>(n)) : std::string(path);
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string(".") : self.substr(0, slash);
}

// Runs `program` with the first-paint watch preloaded (when `preload` is set); the pipe gets the
// watch's figure (or the phases program's standard output).
Run runOnce(const std::string& program, const std::string& preload) {
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (preload.empty()) {
            dup2(fds[1], STDOUT_FILENO);
        } else {
            setenv("LD_PRELOAD", preload.c_str(), 1);
            setenv("TILLMATE_FIRST_PAINT_FD", std::to_string(fds[1]).c_str(), 1);
        }
        setenv("TILLCORE_DB", ":memory:", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        std::perror(program.c_str());
        _exit(127);
    }
    close(fds[1]);
    Run run;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        run.out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not end after its first paint (status %d)\n", program.c_str(), status);
        std::exit(1);
    }
    run.maxRssKb = static_cast<double>(usage.ru_maxrss);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.paintMs = std::atof(run.out.c_str());
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const std::string bin = folderOf(argv[0]);
    const std::string console = bin + "/tillmate";
    const std::string floor = bin + "/tillmate_startup_floor";
    const std::string phases = bin + "/tillmate_startup_phases";
    const std::string watch = bin + "/libtillmate_first_paint.so";
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Qt warns on every start without a runtime folder; give the programs a private one.
    char runtime[] = "/tmp/tillmate-startup-XXXXXX";
    const bool ownRuntime = !std::getenv("XDG_RUNTIME_DIR") && mkdtemp(runtime);
    if (ownRuntime)
        setenv("XDG_RUNTIME_DIR", runtime, 1);

    runOnce(console, watch);
    runOnce(floor, watch);
    std::vector<double> wall[2], rss[2], cpu[2], paint[2];
    for (int round = 0; round < rounds; ++round) {
        int which = 0;
        for (const std::string* program : {&console, &floor}) {
            const Run run = runOnce(*program, watch);
            wall[which].push_back(run.wallMs);
            rss[which].push_back(run.maxRssKb);
            cpu[which].push_back(run.cpuMs);
            paint[which].push_back(run.paintMs);
            ++which;
        }
    }

    std::printf("Start-up on %s, median of %d rounds taking turns (console, floor)\n",
                platform && *platform ? platform : "the default platform", rounds);
    std::printf("%-36s %10s %10s %8s\n", "", "console", "floor", "ratio");
    auto line = [](const char* what, const std::vector<double>* v, double scale, const char* unit) {
        const double a = median(v[0]) * scale;
        const double b = median(v[1]) * scale;
        std::printf("%-36s %7.1f %-2s %7.1f %-2s %7.2fx\n", what, a, unit, b, unit, a / b);
    };
    line("wall time, fork to exit", wall, 1, "ms");
    line("peak resident memory", rss, 1.0 / 1024, "MB");
    line("processor time (user + system)", cpu, 1, "ms");
    line("application object to first paint", paint, 1, "ms");

    runOnce(phases, {});
    struct Phase {
        std::vector<double> wall, cpu, rss;
    };
    std::map<std::string, Phase> at;
    std::vector<std::string> order;
    for (int round = 0; round < rounds; ++round) {
        const Run run = runOnce(phases, {});
        size_t from = 0;
        while (from < run.out.size()) {
            size_t end = run.out.find_first_of(" \n", from);
            if (end == std::string::npos)
                end = run.out.size();
            const std::string item = run.out.substr(from, end - from);
            double wallMs = 0, cpuMs = 0, rssKb = 0;
            const size_t eq = item.find('=');
            if (eq != std::string::npos &&
                std::sscanf(item.c_str() + eq + 1, "%lf:%lf:%lf", &wallMs, &cpuMs, &rssKb) == 3) {
                const std::string name = item.substr(0, eq);
                if (!at.count(name))
                    order.push_back(name);
                at[name].wall.push_back(wallMs);
                at[name].cpu.push_back(cpuMs);
                at[name].rss.push_back(rssKb);
            }
            from = end + 1;
        }
    }
    std::printf(
        "\nConsole start-up by phase (tillmate_startup_phases), medians from the application object:\n"
        "wall time and processor time (ms) at the phase's end and taken by it, resident memory (MB)\n");
    std::printf("%-12s %8s %8s %8s %8s %8s\n", "phase", "ends at", "takes", "cpu at", "cpu", "memory");
    double wallBefore = 0, cpuBefore = 0;
    for (const std::string& name : order) {
        const double wallEnd = median(at[name].wall);
        const double cpuEnd = median(at[name].cpu);
        std::printf("%-12s %8.1f %8.1f %8.1f %8.1f %8.1f\n", name.c_str(), wallEnd, wallEnd - wallBefore,
                    cpuEnd, cpuEnd - cpuBefore, median(at[name].rss) / 1024);
        wallBefore = wallEnd;
        cpuBefore = cpuEnd;
    }
    if (ownRuntime)
        rmdir(runtime);
    return 0;
}
