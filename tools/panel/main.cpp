// tillmate-panel - the emulated till beside the console: its paper roll, customer display and
// cash drawer, its faults as toggles, and every call made on it, live.
#include "ModuleFeed.h"
#include "PanelWindow.h"
#include "Placement.h"
#include "tillcore_module.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kUsage[] = "usage: tillmate-panel [--db FILE]\n"
                      "       tillmate-panel --console-position | --help | --version\n"
                      "Shows the emulated module that the console and other programs use: its paper\n"
                      "roll, customer display, cash drawer, faults and the calls made on it.\n"
                      "FILE: the module memory file (default: TILLCORE_DB, else\n"
                      "~/.local/share/tillmate/module.sqlite).\n"
                      "--console-position: where the console must open (+X, for its -qwindowgeometry)\n"
                      "so that it and the panel stand side by side; nothing when in the middle of the\n"
                      "screen. See tillmate-panel(1).\n";

constexpr QSize kWidest{1120, 680}; // the panel's size where the screen has room

// Once the window manager has framed the panel (its frame may be larger than guessed), the panel is
// kept inside the screen's area: moved left and up, narrower and lower if it must be.
class KeepInside : public QObject {
public:
    KeepInside(QWidget* window, const QRect& area) : QObject(window), window_(window), area_(area) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if ((event->type() != QEvent::Move && event->type() != QEvent::Resize) ||
            window_->frameGeometry() == window_->geometry())
            return false;
        window_->removeEventFilter(this);
        QRect frame = window_->frameGeometry();
        int wide = std::max(0, frame.right() - area_.right()),
            high = std::max(0, frame.bottom() - area_.bottom());
        int narrower = std::min(wide, window_->width() - window_->minimumWidth());
        int lower = std::min(high, window_->height() - window_->minimumHeight());
        if (wide > 0 || high > 0) {
            window_->resize(window_->width() - narrower, window_->height() - lower);
            window_->move(std::max(area_.left(), frame.left() - (wide - narrower)),
                          std::max(area_.top(), frame.top() - (high - lower)));
        }
        return false;
    }

private:
    QWidget* window_;
    QRect area_;
};

int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "tillmate-panel: %s\n", message.c_str());
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::string db;
    bool geometry = false; // the X11 option -geometry places the window itself
    bool consolePosition = false;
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
        if (a == "--db" || a == "--db=") {
            if (a == "--db=" || i + 1 >= argc || !*argv[i + 1])
                return Fail("--db needs a value", 2);
            db = argv[++i];
        } else if (a.rfind("--db=", 0) == 0)
            db = a.substr(5);
        else if (a == "--console-position")
            consolePosition = true;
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
    // Beside the console: right of it, as wide as the screen leaves room for (stacked, as high as
    // the screen, when narrow), the console moved left where the panel needs it.
    QRect area = window.screen()->availableGeometry();
    panel::Placement place = panel::PlaceBesideConsole(area, panel::kFrameGuess, window.narrowestWidth(),
                                                       kWidest.width(), kWidest.height());
    if (place.panel.width() - panel::kFrameGuess.left() - panel::kFrameGuess.right() <
        window.sideBySideWidth())
        place = panel::PlaceBesideConsole(area, panel::kFrameGuess, window.narrowestWidth(), kWidest.width(),
                                          area.height());
    if (consolePosition) {
        if (place.consoleMoved && place.consoleLeft >= 0)
            std::printf("+%d\n", place.consoleLeft);
        return 0;
    }
    if (!geometry) {
        window.resize(place.panel.size().shrunkBy(panel::kFrameGuess));
        window.move(place.panel.topLeft());
        new KeepInside(&window, area);
    }
    window.show();
    feed.start(200);
    return app.exec();
}
