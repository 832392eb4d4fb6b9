#pragma once

// The console's binding to the device library. At start the console loads libtillcore.so.1 by
// that name (the system's library search decides which build, LD_LIBRARY_PATH included), failing
// that the one beside the executable, and resolves each of the 82 functions by name. The
// functions in namespace device call through the binding table; a function the loaded library
// lacks raises "Device library has no function NAME" when an operation needs it. Beside the 82 it
// looks up, optionally, the function with which the module emulator says what a result code means.

#include "framework/Exception.h"
#include "tillcore.h"

#include <QString>
#include <array>

namespace device {

constexpr const char* LibraryName = "libtillcore.so.1";

// The name under which the emulator exports its result texts: (code, answer, room) writes the
// meaning of code as a zero-terminated text and answers 0, or answers nonzero for a code it does
// not know. Other builds of the library need not have it.
constexpr const char* ResultTextFunctionName = "TillcoreModuleResultText";
using ResultTextFunction = int (*)(int code, char* answer, int room);

struct FunctionTable {
#define TILLCORE_POINTER(result, name, params, args) result(*name) params = nullptr;
    TILLCORE_FUNCTIONS(TILLCORE_POINTER)
#undef TILLCORE_POINTER
    ResultTextFunction ResultText = nullptr; // not one of the 82; null when the library lacks it
};

// The table the console calls through.
FunctionTable& Functions();

// Loads the library and resolves every function; on failure returns false with the loader's message.
bool Load(QString* error);
// Replaces the table (the tests' recording device does this).
void Install(const FunctionTable& table);

// What the loaded library says `code` means ("paper out"); empty when it has no result-text
// function or no text for the code.
QString ResultMeaning(int code);

#define TILLCORE_WRAPPER(result, name, params, args)                                                         \
    inline result name params {                                                                              \
        auto function = Functions().name;                                                                    \
        if (!function)                                                                                       \
            throw framework::Exception(QStringLiteral("Device library has no function " #name));             \
        return function args;                                                                                \
    }
TILLCORE_FUNCTIONS(TILLCORE_WRAPPER)
#undef TILLCORE_WRAPPER

// An answer buffer for the library. It is larger than any answer the library documents and is
// zero-terminated at its last byte before it is read, so an overlong answer cannot overrun it.
class AnswerBuffer {
public:
    static constexpr int Size = 1024;
    char* data() { return bytes_.data(); }
    const char* text() {
        bytes_.back() = '\0';
        return bytes_.data();
    }

private:
    std::array<char, Size> bytes_{};
};

} // namespace device
