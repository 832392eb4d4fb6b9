#include "ScreenFit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>

QSize FittedClientSize(QSize content, QSize room, int bar) {
    bool across = content.width() > room.width(); // a horizontal bar
    bool down = content.height() > room.height(); // a vertical bar
    // A bar takes room from the other direction, which may then need a bar of its own.
    across = across || (down && content.width() + bar > room.width());
    down = down || (across && content.height() + bar > room.height());
    across = across || (down && content.width() + bar > room.width());
    return {std::min(content.width() + (down ? bar : 0), room.width()),
            std::min(content.height() + (across ? bar : 0), room.height())};
}

ScreenFit::ScreenFit(QWidget* window, QWidget* content)
    : QObject(window), window_(window), view_(new QScrollArea(window)), full_(content->size()) {
    view_->setObjectName(QStringLiteral("PageView"));
    view_->setFrameShape(QFrame::NoFrame);
    // Tab passes through to the content; the view itself is nothing to stop at.
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setWidgetResizable(false);
    // The window's own background shows behind the content, as without the view.
    view_->viewport()->setAutoFillBackground(false);
    view_->setWidget(content);
    view_->setGeometry(window->rect());
    // The application's filter hears of the window's own events and of focus moving anywhere.
    qApp->installEventFilter(this);
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == window_)
            view_->setGeometry(window_->rect());
        break;
    case QEvent::Show:
        if (watched == window_ && !shown_) {
            shown_ = true;
            connect(window_->windowHandle(), &QWindow::screenChanged, this, [this] { fit(false); });
            fit(true);
        }
        break;
    case QEvent::Move:
        // A window manager tells of its frame once the window is up; the window then may reach past
        // the area.
        if (watched == window_ && shown_ && window_->frameGeometry() - frame_ != window_->geometry())
            fit(false);
        break;
    case QEvent::FocusIn: {
        // A control reached by the keyboard or by a screen reader scrolls into view; one clicked
        // stays where it is under the pointer.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && view_->widget()->isAncestorOf(widget) && reason != Qt::MouseFocusReason &&
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            bringIntoView(widget);
        break;
    }
    default:
        break;
    }
    return false;
}

// The whole control with a little of what is around it, or of a control larger than the view its
// top left-hand part. (The view's own ensureWidgetVisible shows only the text cursor of a box.)
void ScreenFit::bringIntoView(const QWidget* widget) {
    const QRect at(widget->mapTo(view_->widget(), QPoint(0, 0)), widget->size());
    auto scroll = [](QScrollBar* bar, int from, int length, int room) {
        const int margin = std::clamp((room - length) / 2, 0, 50);
        if (from - margin < bar->value() || length > room)
            bar->setValue(from - margin);
        else if (from + length + margin > bar->value() + room)
            bar->setValue(from + length + margin - room);
    };
    scroll(view_->horizontalScrollBar(), at.left(), at.width(), view_->viewport()->width());
    scroll(view_->verticalScrollBar(), at.top(), at.height(), view_->viewport()->height());
}

void ScreenFit::follow(QScreen* screen) {
    if (screen == screen_)
        return;
    if (screen_)
        disconnect(screen_, nullptr, this, nullptr);
    screen_ = screen;
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { fit(false); });
}

void ScreenFit::fit(bool centre) {
    QScreen* screen = window_->screen();
    if (!screen)
        return;
    follow(screen);
    const QRect area = screen->availableGeometry();
    const QRect inner = window_->geometry();
    const QRect outer = window_->frameGeometry();
    frame_ = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                      outer.bottom() - inner.bottom());
    const QSize size =
        FittedClientSize(full_, area.size().shrunkBy(frame_), view_->verticalScrollBar()->sizeHint().width());
    const bool resized = size != window_->size();
    if (resized)
        window_->setFixedSize(size);
    // A window that keeps its size stays where it is put (say, dragged onto another screen).
    if (!centre && !resized)
        return;

    QRect placed(outer.topLeft(), size.grownBy(frame_));
    if (centre)
        placed.moveTopLeft(area.center() - QPoint(placed.width() / 2, placed.height() / 2));
    // Inside the area, the top left-hand corner (caption and tabs) before the bottom right.
    placed.moveRight(std::min(placed.right(), area.right()));
    placed.moveBottom(std::min(placed.bottom(), area.bottom()));
    placed.moveLeft(std::max(placed.left(), area.left()));
    placed.moveTop(std::max(placed.top(), area.top()));
    if (placed.topLeft() != outer.topLeft())
        window_->move(placed.topLeft());
}
