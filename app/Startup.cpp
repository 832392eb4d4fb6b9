/*
 * Sets the application up, then loads the device library and runs the main window until it closes.
 * If the load fails, a stop box shows the loader's message instead. A standard exception escaping
 * the window is shown in a box rather than ending the process.
 */
#include "Startup.h"

#include "FormMain.h"

#include "device/DeviceLibrary.h"
#include "framework/MessageBox.h"
#include "framework/Operations.h"

#include <QApplication>

void SetUpApplication() {
    QApplication::setApplicationName(QString::fromLatin1(framework::ApplicationTitle));
    SetApplicationFont();
    framework::SetResultMeaningLookup(&device::ResultMeaning);
}

int RunConsole(const std::function<bool(QString* error)>& load) {
    QString error;
    if (!load(&error)) {
        framework::ShowMessageBox(QStringLiteral("Error"),
                                  QStringLiteral("Cannot load the device library %1:\n%2")
                                      .arg(QString::fromLatin1(device::LibraryName), error),
                                  framework::mbStop);
        return 1;
    }
    try {
        TFormMain FormMain(&QDateTime::currentDateTime, nullptr, NamingTime::AfterFirstPaint);
        FormMain.show();
        QApplication::exec();
    } catch (const std::exception& e) {
        framework::ShowApplicationException(e);
    }
    // An exception caught above still ends with 0, after its box.
    return 0;
}
