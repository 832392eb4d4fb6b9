// libtillmate_first_paint.so: preloaded (LD_PRELOAD) into a Qt program by the start-up benchmark.
// When the program makes its application object, this notes the time and watches the events;
// right after the first paint has been drawn and handed to the platform, it writes the
// milliseconds from the application object to that moment to the file descriptor named by
// TILLMATE_FIRST_PAINT_FD and ends the process with exit code 0. The console and the floor
// program run unchanged under it.

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double applicationMade = 0;

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint) {
            seen_ = true;
            // Posted: runs once the whole paint pass is drawn and flushed; of high priority, so
            // before anything the program left for after its first paint.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return false;
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            finish();
        return QObject::event(event);
    }

private:
    static void finish() {
        if (const char* fd = std::getenv("TILLMATE_FIRST_PAINT_FD")) {
            char line[64];
            const int n = std::snprintf(line, sizeof line, "%.3f\n", nowMs() - applicationMade);
            if (n > 0 && write(std::atoi(fd), line, static_cast<size_t>(n)) != n)
                _exit(3);
        }
        _exit(0);
    }
    bool seen_ = false;
};

void watch() {
    applicationMade = nowMs();
    QCoreApplication::instance()->installEventFilter(new FirstPaint);
}

__attribute__((constructor)) void registerWatch() {
    qAddPreRoutine(&watch);
}

} // namespace
