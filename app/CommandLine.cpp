/*
 * Answers the --help and --version options before any window exists, printing to standard output.
 * The caller gets an exit code for either option, or nothing when the console should start.
 */
#include "CommandLine.h"

#include "app/Version.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* Usage =
    "Usage: tillmate [--help | --version]\n"
    "\n"
    "Opens the Tillmate console, with which a service engineer configures, exercises and inspects\n"
    "a Quenta fiscal module through the device library libtillcore.so.1.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Other arguments are ignored, apart from the Qt toolkit's own (such as -platform).\n"
    "The environment it reads (LD_LIBRARY_PATH, TILLCORE_DB, TILLCORE_TRACE) is described in\n"
    "tillmate(1).\n";

// The flush makes a write failure, such as a closed standard output, surface here as exit code 1.
int print(const char* text) {
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
        std::fputs("tillmate: cannot write to standard output\n", stderr);
        return 1;
    }
    return 0;
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv) {
    // The null check stops at argv's terminating null. The first match wins, so "--version --help"
    // prints only the version.
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--help") == 0)
            return print(Usage);
        if (std::strcmp(argv[i], "--version") == 0)
            return print("tillmate " TILLMATE_VERSION "\n");
    }
    return std::nullopt;
}
