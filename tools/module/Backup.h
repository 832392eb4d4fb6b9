// Backup.h - tillmate-module backup: a consistent copy of a module memory, also of one in use.
#pragma once

#include <string>

namespace module_tool {

// Copies the open module memory (at path) into the new file `file` through the library, which
// checks the copy as a module memory; prints what was copied. Failure when something is at
// `file` already or the copy cannot be made.
int Backup(const std::string& path, const std::string& file, bool json);

} // namespace module_tool
