// Placement.cpp - the panel beside the console.
#include "Placement.h"

#include <algorithm>

namespace panel {

Placement PlaceBesideConsole(const QRect& area, const QMargins& frame, int narrowest, int widest,
                             int height) {
    const int console = kConsoleSize.width() + frame.left() + frame.right();
    const int panelMin = narrowest + frame.left() + frame.right();
    const int panelMax = std::max(panelMin, widest + frame.left() + frame.right());
    const int end = area.left() + area.width(); // just past the area's right edge
    Placement p;
    p.consoleLeft = area.left() + (area.width() - console) / 2;
    if (end - (p.consoleLeft + console + kGap) < panelMin) { // no room right of the middle
        // Moved anyway: as far left as gives the panel room up to its widest.
        int left = std::max(area.left(), end - panelMax - kGap - console);
        p.consoleMoved = left != p.consoleLeft;
        p.consoleLeft = left;
    }
    int x = p.consoleLeft + console + kGap;
    int w = std::clamp(end - x, panelMin, panelMax);
    // A screen too narrow for both: the panel at its right edge, over the console.
    x = std::max(area.left(), std::min(x, end - w));
    int h = std::min(height + frame.top() + frame.bottom(), area.height());
    p.panel = QRect(x, area.top(), w, h);
    return p;
}

} // namespace panel
