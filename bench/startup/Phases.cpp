// tillmate_startup_phases: the console's start-up inside one process, split by phase. It starts
// as the console does (application object, window font, device library, the window, shown) and
// prints, for the end of each phase up to the end of the first paint (and the naming the window
// leaves for after it), the wall time and the
// processor time from the application object (milliseconds) and the resident memory (kB), as
// "phase=wall:processor:memory"; then it ends. The start-up benchmark runs it between its whole-process runs.

#include "app/FormMain.h"
#include "app/Startup.h"
#include "app/StartupPhases.h"
#include "device/DeviceLibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

QElapsedTimer sinceApplication;
struct Mark {
    const char* phase;
    double ms;
    double cpuMs;
    long rssKb;
};

// Processor time of this process so far: unlike the wall clock, it does not count the time other
// programs on a busy machine took.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
double cpuAtApplication = 0;

// Resident memory now, from /proc/self/statm (pages).
long residentKb() {
    long size = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
Mark marks[16];
int markCount = 0;

void mark(const char* phase) {
    if (markCount < 16)
        marks[markCount++] = {phase, static_cast<double>(sinceApplication.nsecsElapsed()) / 1e6,
                              cpuMs() - cpuAtApplication, residentKb()};
}

void markPhase(startup::Phase phase) {
    // In the order of startup::Phase.
    static const char* const names[] = {"pages", "naming", "ordering", "access"};
    mark(names[static_cast<int>(phase)]);
}

// Marks the first paint once it is drawn (an event of high priority runs before the work the
// window leaves for after its first paint), then prints the marks once that work is done too.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint) {
            seen_ = true;
            mark("layout"); // show() to the first paint event: polish and geometry of what shows
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return false;
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        mark("paint");
        QTimer::singleShot(0, [] {
            for (int i = 0; i < markCount; ++i)
                std::printf("%s%s=%.3f:%.3f:%ld", i ? " " : "", marks[i].phase, marks[i].ms, marks[i].cpuMs,
                            marks[i].rssKb);
            std::printf("\n");
            std::fflush(stdout);
            _exit(0);
        });
        return true;
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char** argv) {
    const long before = residentKb();
    QApplication application(argc, argv);
    sinceApplication.start();
    cpuAtApplication = cpuMs();
    marks[markCount++] = {"application", 0, 0, before};
    SetUpApplication();
    QString error;
    if (!device::Load(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    mark("library");
    startup::SetPhaseObserver(&markPhase);
    application.installEventFilter(new FirstPaint);
    TFormMain form(&QDateTime::currentDateTime, nullptr, NamingTime::AfterFirstPaint); // as the console
    mark("window");
    form.show();
    mark("show");
    return QApplication::exec();
}
