// The logo and the icon as drawn during the build (LogoPixels.cpp writes the pixels).

#include "Logo.h"

#include <QImage>

namespace logo_pixels {
extern const int LogoWidth;
extern const int LogoHeight;
extern const unsigned int LogoPixels[];
extern const int IconWidth;
extern const int IconHeight;
extern const unsigned int IconPixels[];
} // namespace logo_pixels

namespace {

QPixmap fromPixels(const unsigned int* pixels, int width, int height) {
    const QImage image(reinterpret_cast<const uchar*>(pixels), width, height, width * 4,
                       QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(image);
}

} // namespace

QPixmap LogoPixmap() {
    return fromPixels(logo_pixels::LogoPixels, logo_pixels::LogoWidth, logo_pixels::LogoHeight);
}

QPixmap IconPixmap() {
    return fromPixels(logo_pixels::IconPixels, logo_pixels::IconWidth, logo_pixels::IconHeight);
}
