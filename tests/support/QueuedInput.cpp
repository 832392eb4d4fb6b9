/*
 * Builds batches of synthetic mouse and key events aimed at a control's top-level window and posts
 * them into the application's event queue. The static factories find the window and fill events_
 * up front. then() moves another batch's events onto the end of this one. post() hands every event
 * to the queue and empties the batch. The window is held through a QPointer, so if the window is
 * destroyed before post(), the receiver passed is null rather than a dangling pointer.
 */
#include "QueuedInput.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace testing_support {

namespace {

// The control's top-level window; the control must be shown.
QWindow* windowOf(QWidget* control) {
    QWindow* window = control->window()->windowHandle();
    // EXPECT_NE records a failure without stopping the test, so a control in an unshown window
    // still yields an input whose window is null.
    EXPECT_NE(window, nullptr) << control->objectName().toStdString() << " is not in a shown window";
    return window;
}

// A mouse event of the left button at the control's centre, in its window's coordinates.
std::unique_ptr<QEvent> mouseEvent(QWidget* control, QEvent::Type type) {
    const QPoint centre = control->rect().center();
    // The event goes to the window, not the widget, so its local and window positions are both
    // this window-relative point.
    const QPointF inWindow = control->mapTo(control->window(), centre);
    const QPointF global = control->mapToGlobal(centre);
    // A press or double click reports the left button as held, and a release reports no button
    // held, as after a real left click.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    return std::make_unique<QMouseEvent>(type, inWindow, inWindow, global, Qt::LeftButton, held,
                                         Qt::NoModifier);
}

} // namespace

QueuedInput QueuedInput::mouse(QWidget* control, std::initializer_list<QEvent::Type> types) {
    QueuedInput input;
    input.window_ = windowOf(control);
    for (QEvent::Type type : types)
        input.events_.push_back(mouseEvent(control, type));
    return input;
}

QueuedInput QueuedInput::Click(QWidget* control) {
    return mouse(control, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease});
}

QueuedInput QueuedInput::SecondClickOfDoubleClick(QWidget* control) {
    return mouse(control,
                 {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
}

QueuedInput QueuedInput::SpaceBar(QWidget* control) {
    QueuedInput input;
    input.window_ = windowOf(control);
    // Key events posted to the window reach its focus widget, so focus is set before queuing, and
    // the check below confirms the control took it.
    control->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(control->window()->focusWidget(), control) << control->objectName().toStdString();
    input.events_.push_back(
        std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
    input.events_.push_back(
        std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
    return input;
}

// Consumes this input; only this input's window is kept, and the window of `more` is ignored.
QueuedInput QueuedInput::then(QueuedInput more) && {
    for (auto& event : more.events_)
        events_.push_back(std::move(event));
    return std::move(*this);
}

void QueuedInput::post() {
    for (auto& event : events_)
        QCoreApplication::postEvent(window_.data(), event.release());
    events_.clear();
}

} // namespace testing_support
