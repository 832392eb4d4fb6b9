// tillmate_startup_phases: the console's start-up inside one process, split by phase. It starts
// as the console does (application object, window font, device library, the window, shown) and
// prints, in milliseconds from the application object, when each phase ended, up to the end of
// the first paint; then it ends. The start-up benchmark runs it between its whole-process runs.

#include "app/FormMain.h"
#include "app/Startup.h"
#include "app/StartupPhases.h"
#include "device/DeviceLibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

QElapsedTimer sinceApplication;
struct Mark {
    const char* phase;
    double ms;
};
Mark marks[16];
int markCount = 0;

void mark(const char* phase) {
    if (markCount < 16)
        marks[markCount++] = {phase, static_cast<double>(sinceApplication.nsecsElapsed()) / 1e6};
}

void markPhase(startup::Phase phase) {
    switch (phase) {
    case startup::Phase::Pages:
        mark("pages");
        break;
    case startup::Phase::Naming:
        mark("naming");
        break;
    case startup::Phase::Ordering:
        mark("ordering");
        break;
    case startup::Phase::Access:
        mark("access");
        break;
    }
}

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint) {
            seen_ = true;
            mark("layout"); // show() to the first paint event: polish and geometry of what shows
            QTimer::singleShot(0, [] {
                mark("paint");
                for (int i = 0; i < markCount; ++i)
                    std::printf("%s%s=%.3f", i ? " " : "", marks[i].phase, marks[i].ms);
                std::printf("\n");
                std::fflush(stdout);
                _exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    sinceApplication.start();
    SetUpApplication();
    QString error;
    if (!device::Load(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    mark("library");
    startup::SetPhaseObserver(&markPhase);
    application.installEventFilter(new FirstPaint);
    TFormMain form;
    mark("window");
    form.show();
    mark("show");
    return QApplication::exec();
}
