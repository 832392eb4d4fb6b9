// The logo and the window icon the console shows are drawn during the build; they must be the
// drawing code's own pixels, to the last bit (same size, same premultiplied colours).

#include "app/Logo.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage pixels(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

TEST(Logo, TheBuiltPixelsAreWhatTheDrawingCodeDraws) {
    const std::pair<const char*, std::pair<QImage, QImage>> cases[] = {
        {"logo", {pixels(LogoPixmap()), pixels(DrawLogo(LogoWidth, LogoHeight))}},
        {"icon", {pixels(IconPixmap()), pixels(DrawIcon())}},
    };
    for (const auto& [what, images] : cases) {
        SCOPED_TRACE(what);
        const auto& [built, drawn] = images;
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(built.size(), drawn.size());
        EXPECT_TRUE(built == drawn);
        // Not blank: the comparison would pass for two empty pictures.
        EXPECT_GT(drawn.pixel(drawn.width() / 2, drawn.height() / 2) >> 24, 0u);
    }
}
