// Placement.h - where the panel opens beside the console. The console opens in the middle of the
// screen; the panel goes right of it where the screen has room for the panel at its narrowest.
// Where it has not, the console has to open further left (run.sh asks `tillmate-panel
// --console-position` where): as far as gives the panel room up to its widest, or to the edge.
#pragma once

#include <QMargins>
#include <QRect>

namespace panel {

// The console's window: its client area (a fixed size), and the gap left between the two windows.
constexpr QSize kConsoleSize{792, 602};
constexpr int kGap = 8;
// A window's frame before the window manager has drawn one: a guess, about what common window
// managers draw.
constexpr QMargins kFrameGuess{4, 30, 4, 4};

struct Placement {
    int consoleLeft = 0;       // the left edge of the console's frame
    bool consoleMoved = false; // the console must open there, not in the middle of the screen
    QRect panel;               // the panel's frame
};

// area: the screen's available area; frame: the frame a window gets (the same for both);
// narrowest, widest, height: the panel's client size at its narrowest and at its widest.
Placement PlaceBesideConsole(const QRect& area, const QMargins& frame, int narrowest, int widest, int height);

} // namespace panel
