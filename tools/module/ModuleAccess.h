// ModuleAccess.h - what tillmate-module reads and changes, through the device library's
// functions and the emulator's extension functions, and the text conversions it needs.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace module_tool {

// A failure that ends the command: the message for the user and the exit status.
struct Failure : std::runtime_error {
    Failure(const std::string& message, int status) : std::runtime_error(message), status(status) {}
    int status;
};

constexpr int kExitUsage = 2;  // bad arguments
constexpr int kExitModule = 1; // missing, damaged or refusing module

// A failure for bad arguments: the message and exit status 2.
[[noreturn]] void Usage(const std::string& message);
// A whole number within min..max, else a usage failure: what (naming the option), then the text.
long long Whole(const std::string& text, long long min, long long max, const std::string& what);

using Fields = std::vector<std::string>;

// The module memory file to use: --db, else TILLCORE_DB, else the library's default path.
std::string ModulePath(const std::string& option);

// Checks that path names an existing, non-empty module memory file, makes the library use it,
// and reads it once: a damaged file is reported (and left as it is) before anything else runs.
void OpenModule(const std::string& path);

// The fields of an answer, each ended by FS.
Fields Split(const char* answer);
// An information code's fields (FS-ended); Failure when the library refuses.
Fields Info(int code);
// Reads the journal from offset up to end (to wherever it ends, when end is negative), handing each
// piece to each as it is read (whole lines, up to 64 KB at a time): what is printed need not be held.
// Answers the offset reached.
long long ReadJournal(long long offset, long long end, const std::function<void(const std::string&)>& each);
// Answers of the extension functions that fill a buffer of room bytes, grown until the answer fits.
Fields ExtensionFields(const std::function<int(char*, int)>& call, const char* what, size_t room = 4096);

// Whether the module memory cannot be written (only reading commands work on it).
bool ReadOnly();

// Library result code to a Failure with the operation's name and the code's meaning; a module
// that cannot be written: "PATH: read-only: permission denied".
[[noreturn]] void Refused(const std::string& what, int code);

// The module's Windows-1257 text in the terminal's encoding, or in UTF-8.
std::string ToTerminal(const std::string& text);
std::string ToUtf8(const std::string& text);

} // namespace module_tool
