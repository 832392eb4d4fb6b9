// tillmate_logo_pixels OUTPUT.cpp: draws the About page's logo and the window icon with the code of
// Logo.cpp and writes their pixels as a C++ source that the console is built with. The console
// then shows the very pixels the drawing code makes without drawing at start-up (which loads the
// logo's font and antialiases its paths before the window can show). Runs during the build, on
// the offscreen platform.

#include "Logo.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

namespace {

void writeImage(QTextStream& out, const char* name, const QImage& image) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out << "extern const int " << name << "Width = " << pixels.width() << ";\n";
    out << "extern const int " << name << "Height = " << pixels.height() << ";\n";
    out << "extern const unsigned int " << name << "Pixels[] = {";
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            out << ((x % 8) ? " " : "\n    ") << "0x" << Qt::hex << row[x] << Qt::dec << "u,";
    }
    out << "\n};\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream out(&file);
    out << "// Written by tillmate_logo_pixels (app/LogoPixels.cpp) during the build.\n"
           "namespace logo_pixels {\n";
    writeImage(out, "Logo", DrawLogo(LogoWidth, LogoHeight).toImage());
    writeImage(out, "Icon", DrawIcon().toImage());
    out << "} // namespace logo_pixels\n";
    return out.status() == QTextStream::Ok ? 0 : 1;
}
