// panel_bench.cpp - how long a look of tillmate-panel takes, and the painting after it, while another
// process sells as fast as it can on the module; next to the same looks once nothing happens (the
// floor).
//
//   tillmate_panel_bench [folder] [seconds]
//
// folder: where the module file is made (default: the current folder). seconds: how long the seller
// sells (default 5). The seller is a child process on libtillcore.so.1 selling receipts of one item,
// one after another; this process is the panel (its feed and window, on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise), looking every 200 ms as tillmate-panel does. Each look is timed with
// the painting of the window that follows it. After the seller stops, the panel looks until a look
// finds nothing new (caught up), then as many looks as it made while the seller sold, on the quiet
// module, make the floor.
#include "ModuleFeed.h"
#include "PanelWindow.h"
#include "median.h"
#include "tillcore.h"
#include "tillcore_module.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kLookEveryMs = 200; // as tillmate-panel

// Receipts of one item, as fast as they go, for `seconds`; writes how many to `out`.
[[noreturn]] void sell(const std::string& module, double seconds, int out) {
    setenv("TILLCORE_DB", module.c_str(), 1);
    using Clock = std::chrono::steady_clock;
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    long receipts = 0;
    while (Clock::now() < end) {
        if (BeginFiscalReceipt() != 0 || PrintRecItemDepart("Tea", 1, 1.10, 0, "", 0) != 0 ||
            EndFiscalReceiptCurrEx(1.10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) != 0)
            _exit(1);
        ++receipts;
    }
    if (write(out, &receipts, sizeof receipts) != ssize_t(sizeof receipts))
        _exit(1);
    _exit(0);
}

// One look and the painting after it, in milliseconds.
double lookAndPaint(QApplication& app, panel::ModuleFeed& feed, QWidget& window) {
    QElapsedTimer t;
    t.start();
    feed.look();
    app.processEvents(); // the models' and views' updates
    window.repaint();
    return double(t.nsecsElapsed()) / 1e6;
}

void printRow(const char* what, const std::vector<double>& ms) {
    std::printf("%-36s %6zu %11.1f %11.1f\n", what, ms.size(), median(ms),
                ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
}

} // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : ".";
    double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: tillmate_panel_bench [folder] [seconds]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string module = dir + "/tillmate-panel-bench-" + std::to_string(getpid()) + ".sqlite";

    // A module with a report on it, made by a process of its own: this one only looks.
    pid_t first = fork();
    if (first == 0) {
        setenv("TILLCORE_DB", module.c_str(), 1);
        _exit(PrintXReport() == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(first, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "tillmate_panel_bench: no module made in %s\n", dir.c_str());
        return 1;
    }
    TillcoreModuleObserveOnly();
    QApplication app(argc, argv);
    panel::ModuleFeed feed(QString::fromStdString(module));
    panel::PanelWindow window(feed);
    window.show();
    lookAndPaint(app, feed, window);

    int pipe[2];
    if (::pipe(pipe) != 0)
        return 1;
    pid_t seller = fork();
    if (seller == 0)
        sell(module, seconds, pipe[1]);
    ::close(pipe[1]);
    std::vector<double> selling, catchUp, quiet; // each look with the painting after it
    QElapsedTimer clock;
    clock.start();
    auto tick = [&](std::vector<double>& into) {
        into.push_back(lookAndPaint(app, feed, window));
        qint64 next = (clock.elapsed() / kLookEveryMs + 1) * kLookEveryMs;
        QThread::msleep(unsigned(std::max<qint64>(0, next - clock.elapsed())));
    };
    while (waitpid(seller, &status, WNOHANG) == 0)
        tick(selling);
    long receipts = 0;
    if (::read(pipe[0], &receipts, sizeof receipts) != ssize_t(sizeof receipts) || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "tillmate_panel_bench: the seller failed\n");
        return 1;
    }
    // Caught up: a look that finds neither new print nor new calls.
    bool moved = true;
    QObject::connect(&feed, &panel::ModuleFeed::rollRows,
                     [&](const QList<panel::RollRow>& rows, bool) { moved = moved || !rows.isEmpty(); });
    QObject::connect(&feed, &panel::ModuleFeed::callsMade,
                     [&](const QList<panel::CallEntry>& calls) { moved = moved || !calls.isEmpty(); });
    for (int i = 0; i < 1000 && moved; ++i) {
        moved = false;
        tick(catchUp);
    }
    for (size_t i = 0; i < selling.size(); ++i)
        tick(quiet);

    std::printf(
        "tillmate_panel_bench: module file in %s, a seller selling for %.1f s: %ld receipts (%ld calls)\n\n",
        dir.c_str(), seconds, receipts, 3 * receipts);
    std::printf("%-36s %6s %11s %11s\n", "looks (each with its painting)", "looks", "median ms",
                "longest ms");
    printRow("while the seller sells", selling);
    printRow("after it, until caught up", catchUp);
    printRow("on the quiet module (the floor)", quiet);
    for (const char* tail : {"", "-wal", "-shm", "-calls"})
        std::remove((module + tail).c_str());
    return 0;
}
