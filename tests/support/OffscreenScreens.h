#pragma once

// The screens a window stands on when it is drawn without a display (Qt's offscreen platform), one
// description for the tests and the screenshot tool. Left alone, the platform makes one screen whose
// size depends on the Qt release; these are a desktop that holds the console window with room to
// spare and screens smaller than the window.

#include <QByteArray>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTemporaryFile>
#include <QWidget>

namespace testing_support {

struct OffscreenScreen {
    const char* name;
    int width; // device pixels
    int height;
    int dpi; // 96 is a display scale of 1; 192 a scale of 2, as an X desktop set to 192 dots per inch
};

// The first is the primary screen, where a window opens unless it is put on another.
inline constexpr OffscreenScreen OffscreenScreens[] = {
    {"Desktop", 1280, 1024, 96},
    {"Laptop", 1024, 600, 96},   // a small laptop: the window is a few pixels too high
    {"Small", 640, 512, 96},     // the room 1280 x 1024 leaves at a scale of 2, here at a scale of 1
    {"Scale2", 1280, 1024, 192}, // 1280 x 1024 at a display scale of 2: 640 x 512
};

// Writes the screens into `file` and selects the offscreen platform with them; call before the
// application object is made, and keep `file` until it is. Every screen at a scale of 1 is
// described, or the one screen named `only`. A screen at another scale is only ever described on
// its own: once any screen is scaled, Qt draws the text of every window differently (unhinted).
inline void UseOffscreenScreens(QTemporaryFile& file, const QString& only = {}) {
    QJsonArray screens;
    int x = 0;
    for (const OffscreenScreen& s : OffscreenScreens) {
        if (only.isEmpty() ? s.dpi != 96 : only != QLatin1String(s.name))
            continue;
        screens.append(QJsonObject{{"name", s.name},
                                   {"x", x},
                                   {"y", 0},
                                   {"width", s.width},
                                   {"height", s.height},
                                   {"logicalDpi", s.dpi},
                                   {"logicalBaseDpi", 96}});
        x += s.width;
    }
    if (screens.isEmpty())
        qFatal("no offscreen screen named %s", qPrintable(only));
    if (!file.open() || file.write(QJsonDocument(QJsonObject{{"screens", screens}}).toJson()) < 0)
        qFatal("cannot write the offscreen screens to %s", qPrintable(file.fileName()));
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.fileName().toLocal8Bit());
}

// The screen of that name, or none.
inline QScreen* ScreenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// Opens `window` on `screen` when it is next shown (a window opens on the screen it stands on).
inline void PutOnScreen(QWidget* window, QScreen* screen) {
    window->setScreen(screen);
    window->move(screen->availableGeometry().topLeft());
}

} // namespace testing_support
