// sweep_bench.cpp - how fast `tillmate-module sweep` runs a till program of 30 device calls (one
// receipt of 28 items, thirty_calls.c) under the three default faults (90 runs and the run without
// faults), next to the program alone run as often, one run after another, each on its own copy of
// the same starting module (the floor).
//
//   sweep_bench [folder] [rounds]
//
// folder: where the modules and the sweep's copies go (default: the current folder; TMPDIR is set
// to it for the sweep). rounds: floor and sweeps take turns this many times (default 3); the
// median round counts. A sweep run copies the module, arms its fault, starts the program and
// reads the module's figures afterwards: the overhead is the sweep's time per run less the
// program's own. Beside the wall clock, the processor time of all the processes (user and system),
// which other programs on a busy machine do not inflate.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "median.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 90; // 3 faults x 30 calls

// Runs argv with extra environment entries, output thrown away; its exit status.
int run(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& e : env)
            putenv(const_cast<char*>(e.c_str()));
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr))
            _exit(127);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double childCpu() { // seconds of processor time of the waited-for children so far
    struct rusage u {};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir = std::filesystem::absolute(argc > 1 ? argv[1] : ".");
    int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    if (rounds < 1) {
        std::fprintf(stderr, "usage: sweep_bench [folder] [rounds]\n");
        return 2;
    }
    const std::string tool = SWEEP_BENCH_TOOL, till = SWEEP_BENCH_TILL;
    std::string tag = (dir / ("sweep-bench-" + std::to_string(getpid()))).string();
    std::string module = tag + ".sqlite", copy = tag + "-run.sqlite";
    std::string tmp = "TMPDIR=" + dir.string();
    auto remove = [](const std::string& file) {
        for (const char* suffix : {"", "-wal", "-shm", "-calls"})
            std::filesystem::remove(file + suffix);
    };
    if (run({till}, {"TILLCORE_DB=" + module}) != 0) { // the starting module: one receipt sold
        std::fprintf(stderr, "sweep_bench: %s failed on %s\n", till.c_str(), module.c_str());
        return 1;
    }
    std::vector<double> alone, jobs1, jobs2, aloneCpu, jobs1Cpu, jobs2Cpu;
    for (int round = 0; round < rounds; ++round) {
        auto start = Clock::now();
        double cpu = childCpu();
        for (int i = 0; i < kRuns; ++i) {
            remove(copy);
            std::filesystem::copy_file(module, copy);
            if (run({till}, {"TILLCORE_DB=" + copy}) != 0) {
                std::fprintf(stderr, "sweep_bench: %s failed on %s\n", till.c_str(), copy.c_str());
                return 1;
            }
        }
        alone.push_back(seconds(start));
        aloneCpu.push_back(childCpu() - cpu);
        for (const char* jobs : {"1", "2"}) {
            start = Clock::now();
            cpu = childCpu();
            // The program stops at its first failed call, so some runs leave a receipt open: the
            // sweep then exits 1, which is no failure of the benchmark.
            int status = run({tool, "--db", module, "sweep", "--jobs", jobs, "--", till}, {tmp});
            if (status != 0 && status != 1) {
                std::fprintf(stderr, "sweep_bench: the sweep exited %d\n", status);
                return 1;
            }
            (jobs[0] == '1' ? jobs1 : jobs2).push_back(seconds(start));
            (jobs[0] == '1' ? jobs1Cpu : jobs2Cpu).push_back(childCpu() - cpu);
        }
    }
    remove(module);
    remove(copy);
    double a = median(alone), j1 = median(jobs1), j2 = median(jobs2);
    double ac = median(aloneCpu) * 1000 / kRuns, j1c = median(jobs1Cpu) * 1000 / (kRuns + 1),
           j2c = median(jobs2Cpu) * 1000 / (kRuns + 1);
    long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    double load[1] = {0};
    getloadavg(load, 1);
    std::printf("sweep_bench: a till program of 30 device calls, %d runs of it; files in %s; %ld processors, "
                "load average %.1f; median of %d rounds\n\n",
                kRuns, dir.c_str(), cpus, load[0], rounds);
    std::printf("%-46s %8s %11s %6s %12s %6s\n", "", "runs/s", "ms per run", "ratio", "cpu ms/run", "ratio");
    auto row = [&](const char* what, double runs, double wall, double cpu) {
        std::printf("%-46s %8.1f %11.2f %6.2f %12.2f %6.2f\n", what, runs / wall, wall * 1000 / runs,
                    (wall / runs) / (a / kRuns), cpu, cpu / ac);
    };
    row("the program alone, each on a copy of the module", kRuns, a, ac);
    // The sweep's time covers its run without faults too: 91 runs.
    row("sweep --jobs 1 (3 faults x 30 calls, + 1)", kRuns + 1, j1, j1c);
    row("sweep --jobs 2", kRuns + 1, j2, j2c);
    std::printf(
        "\nthe sweep of 90 runs took %.2f s (--jobs 1) and %.2f s (--jobs 2); a run's overhead over the "
        "program alone: %.2f ms of wall clock, %.2f ms of processor time (--jobs 1)\n",
        j1, j2, (j1 / (kRuns + 1) - a / kRuns) * 1000, j1c - ac);
    return 0;
}
