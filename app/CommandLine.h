#pragma once

// The console's own command-line options, answered before any window or display is needed.

#include <optional>

// `--help` prints the usage, `--version` the program's name and version, to standard output; the
// first of them on the line decides (nothing after `--` counts). Returns the exit code when one
// was answered (0, or 1 when standard output could not be written); nothing when the console is to
// start, which ignores every other argument.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv);
