// The window font, in a file of its own so that the start-up benchmark's floor program
// (bench/startup) takes the same font without the rest of the window.

#include "Startup.h"

#include <QApplication>
#include <QFont>

void SetApplicationFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    QApplication::setFont(font);
}
