#pragma once

#include <QPixmap>

// Tillmate's logo and window icon, drawn in code so the program ships no image files.
constexpr int LogoWidth = 276;
constexpr int LogoHeight = 91;
QPixmap DrawLogo(int width, int height);
QPixmap DrawIcon();

// The same logo (LogoWidth x LogoHeight) and icon, drawn during the build (tillmate_logo_pixels):
// pixel for pixel what DrawLogo and DrawIcon make, without the drawing at start-up.
QPixmap LogoPixmap();
QPixmap IconPixmap();
