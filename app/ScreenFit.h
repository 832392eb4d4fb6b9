#pragma once

// A fixed-size window on a screen smaller than itself. The window's content sits in a scroll view
// that fills the window and keeps the content at its own size. Where the screen's available area
// holds the whole window, the window is exactly the content's size and no scroll bar shows; where
// it does not, the window shrinks to the area and the content scrolls. The window is centred on
// its screen when first shown; when its screen, the screen's area or scale, or the window frame
// changes, it takes the size that area allows and, if that changed its size, is kept inside it.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QSize>

class QScreen;
class QScrollArea;
class QWidget;

// The client size for `content` in a client area of at most `room`, with scroll bars `bar` thick:
// the content's own size where it fits; else as much of it as fits, plus a bar's thickness on each
// side that takes a bar, as far as the room allows.
QSize FittedClientSize(QSize content, QSize room, int bar);

class ScreenFit : public QObject {
public:
    // Puts `content` into a frameless scroll view filling `window`. Wherever it fits, the window's
    // client area is the content's size as it is now.
    ScreenFit(QWidget* window, QWidget* content);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sizes the window for its screen's available area and places it inside; `centre` on first show.
    void fit(bool centre);
    void follow(QScreen* screen);
    void bringIntoView(const QWidget* widget);

    QWidget* window_;
    QScrollArea* view_;
    QSize full_;     // the window's client size where the screen holds it
    QMargins frame_; // the window frame the last fit allowed for
    bool shown_ = false;
    QPointer<QScreen> screen_;
};
