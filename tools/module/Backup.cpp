// Backup.cpp - tillmate-module backup. A copy of the module file alone (cp) misses the calls that
// are still in its write-ahead log (-wal) while a program uses it; the library's backup copies the
// database as it stands between two calls, and checks the copy.
#include "Backup.h"

#include <sys/stat.h>

#include <iostream>

#include "Json.h"
#include "ModuleAccess.h"
#include "tillcore.h"
#include "tillcore_module.h"

namespace module_tool {

int Backup(const std::string& path, const std::string& file, bool json) {
    struct stat st {};
    int rc = ::lstat(file.c_str(), &st) == 0 ? TILLCORE_BAD_VALUE : 0;
    char answer[128] = {};
    if (rc == 0)
        rc = TillcoreModuleBackup(file.c_str(), answer, int(sizeof answer));
    if (rc == TILLCORE_BAD_VALUE)
        throw Failure(file + ": already exists; backup writes a new file only (nothing written)",
                      kExitModule);
    if (rc == TILLCORE_MEMORY_WRITE_FAILED)
        throw Failure(file + ": the copy could not be written there, or failed its checks (nothing kept)",
                      kExitModule);
    if (rc != 0)
        Refused("backup to " + file, rc);
    Fields f = Split(answer); // journal length, CRC-32
    std::string length = f.size() > 0 ? f[0] : "", crc = f.size() > 1 ? f[1] : "";
    if (json)
        std::cout << JsonObject()
                         .Text("file", path)
                         .Text("backup", file)
                         .Raw("journal", JsonObject().Number("length", length).Text("crc32", crc).str())
                         .str()
                  << "\n";
    else
        std::cout << "module memory copied to " << file << " (journal " << length << " bytes, CRC-32 " << crc
                  << "); the copy opens and passes the module's checks\n";
    return 0;
}

} // namespace module_tool
