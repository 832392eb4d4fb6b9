// tillmate_startup_floor: the floor of the start-up benchmark. An empty window of the console's
// size (792 x 602 client area, fixed), caption and font, holding a tab control with the eight tabs
// the console shows, each page empty. What it takes to show this is what any Qt window of that
// shape costs on this machine; the console is measured against it.

#include "app/Startup.h"

#include <QApplication>
#include <QTabWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    SetApplicationFont();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Dravik EngineerinG. Tillmate QuentaE v1.1"));
    window.setFixedSize(792, 602);
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(0, 0, 792, 602);
    for (const char* caption : {"Settings", "Information", "Fiscal Receipt", "NonFiscal Receipt", "Other",
                                "Service", "Journal", "About"})
        tabs->addTab(new QWidget, QString::fromLatin1(caption));
    window.show();
    return QApplication::exec();
}
