// Tillmate: the console's process entry.

#include "CommandLine.h"
#include "Startup.h"

#include "device/DeviceLibrary.h"

#include <QApplication>

int main(int argc, char** argv) {
    // When the command line is answered on its own, its exit code ends the process before any Qt
    // setup.
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv))
        return *answered;
    QApplication application(argc, argv);
    SetUpApplication();
    return RunConsole(&device::Load);
}
