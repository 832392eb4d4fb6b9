#pragma once

// Input that reaches the window while its user-interface thread is held by a device call: the
// events the window system delivers for it, addressed to the control's top-level window and put in
// the application's queue, so the window receives them the next time the thread processes events
// (the moment the call returns). post() may be called from another thread, as a user acts while
// the call runs.

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <initializer_list>
#include <memory>
#include <vector>

namespace testing_support {

class QueuedInput {
public:
    // A click (press and release) at the control's centre.
    static QueuedInput Click(QWidget* control);
    // The second click of a double click at the control's centre, as the window hands it on once
    // the first click ran the operation: the press, the double click, the release. (Qt keeps a
    // press that makes a double click from the widgets; posted here it reaches them, which makes
    // no difference to a button: it is pressed either way and clicks on the release.)
    static QueuedInput SecondClickOfDoubleClick(QWidget* control);
    // The space bar pressed and released while the control has the keyboard focus.
    static QueuedInput SpaceBar(QWidget* control);

    // This input followed by `more` (on the same window).
    QueuedInput then(QueuedInput more) &&;
    // Queues the events (once; afterwards there is nothing left to post).
    void post();

private:
    // Left-button events of these types at the control's centre.
    static QueuedInput mouse(QWidget* control, std::initializer_list<QEvent::Type> types);

    QPointer<QWindow> window_;
    std::vector<std::unique_ptr<QEvent>> events_;
};

} // namespace testing_support
