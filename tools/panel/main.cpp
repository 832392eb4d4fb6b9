// tillmate-panel - the emulated till beside the console: its paper roll, customer display and
// cash drawer, its faults as toggles, and every call made on it, live.
#include "ModuleFeed.h"
#include "PanelWindow.h"
#include "tillcore_module.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kUsage[] = "usage: tillmate-panel [--db FILE]\n"
                      "Shows the emulated module that the console and other programs use: its paper\n"
                      "roll, customer display, cash drawer, faults and the calls made on it.\n"
                      "FILE: the module memory file (default: TILLCORE_DB, else\n"
                      "~/.local/share/tillmate/module.sqlite). See tillmate-panel(1).\n";

int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "tillmate-panel: %s\n", message.c_str());
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::string db;
    bool geometry = false; // the X11 option -geometry places the window itself
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("tillmate-panel %s\n", TILLMATE_VERSION);
            return 0;
        }
        if (a == "--db" && i + 1 < argc && *argv[i + 1])
            db = argv[++i];
        else if (a.rfind("--db=", 0) == 0 && a.size() > 5)
            db = a.substr(5);
        else if (a == "-geometry" || a == "--geometry")
            geometry = true, ++i;
        else if (a.rfind("-", 0) == 0 && a != "-platform" && a != "-display" && a != "-style")
            return Fail("unknown option '" + a + "'\n" + kUsage, 2);
        else if (a == "-platform" || a == "-display" || a == "-style")
            ++i; // Qt's own options, taken by QApplication
        else
            return Fail("unexpected '" + a + "'\n" + kUsage, 2);
    }
    if (db.empty()) {
        char path[4096];
        if (TillcoreModulePath(path, int(sizeof path)) != 0)
            return Fail("no module memory file: give --db FILE, or set TILLCORE_DB or HOME", 2);
        db = path;
    }
    if (db == ":memory:")
        return Fail("':memory:' is a module of one process only; name a module memory file", 2);
    // The panel only looks: faults do not touch its reads, its reads stay out of the call log,
    // and it never makes a module file.
    TillcoreModuleObserveOnly();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tillmate-panel"));
    QApplication::setDesktopFileName(QStringLiteral("example.tillmate.Tillmate.Panel"));
    panel::ModuleFeed feed(QString::fromLocal8Bit(db.c_str()));
    panel::PanelWindow window(feed);
    if (!geometry) {
        // Beside the console, which opens in the middle of the screen (792 wide): right of it where
        // the screen has room, else at the screen's right edge.
        constexpr int kConsoleWidth = 792, kGap = 16;
        QRect room = window.screen()->availableGeometry();
        int width = window.frameGeometry().width();
        int besideConsole = room.center().x() + kConsoleWidth / 2 + kGap;
        int x = besideConsole + width <= room.right() + 1 ? besideConsole : room.right() - width + 1;
        window.move(qMax(room.left(), x), room.top());
    }
    window.show();
    feed.start(200);
    return app.exec();
}
