#pragma once

class TFormMain;

// When the controls get their accessible names and buddies.
enum class NamingTime {
    // While the window is built: whoever holds the window may read them at once (tests, tools).
    AtOnce,
    // Right after the window's first paint, so that the window shows sooner; earlier if anything
    // could read them first: an assistive technology becoming active (or already active), a key,
    // a mouse button or the wheel. Nothing outside the process can tell the difference.
    AfterFirstPaint,
};

// Keyboard and screen-reader access for the whole window: names, buddies and focus order of every
// page, hidden pages kept out of reach, Enter on buttons and the web link. Runs once, after start-up;
// the names at the time `naming` says, everything else at once.
void PrepareAccess(TFormMain& form, NamingTime naming);
