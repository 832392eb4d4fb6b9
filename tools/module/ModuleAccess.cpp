// ModuleAccess.cpp - the module through libtillcore.so.1.
#include "ModuleAccess.h"

#include <iconv.h>
#include <langinfo.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tillcore.h"
#include "tillcore_module.h"

namespace module_tool {

namespace {

// Text is converted from Windows-1257; if no converter to `to` can be opened, the text is returned
// unchanged.
std::string Convert(const std::string& text, const char* to) {
    iconv_t cd = iconv_open(to, "WINDOWS-1257");
    if (cd == iconv_t(-1))
        return text;
    std::string out;
    char* in = const_cast<char*>(text.data());
    size_t left = text.size();
    char buf[4096];
    // Each pass converts into a 4 KiB buffer. E2BIG only means the buffer filled, so what was
    // converted is kept and the loop goes on.
    while (left > 0) {
        char* o = buf;
        size_t room = sizeof buf;
        size_t rc = iconv(cd, &in, &left, &o, &room);
        out.append(buf, size_t(o - buf));
        if (rc == size_t(-1) && errno != E2BIG) { // a byte the target cannot hold
            out += '?';
            ++in;
            --left;
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

void Usage(const std::string& message) {
    throw Failure(message, kExitUsage);
}

// The whole text must be one base-10 number within [min, max]. "12x", an empty text and values
// that overflow (errno set) all end in Usage.
long long Whole(const std::string& text, long long min, long long max, const std::string& what) {
    errno = 0;
    char* end = nullptr;
    long long v = text.empty() ? 0 : std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || v < min || v > max)
        Usage(what + ", not '" + text + "'");
    return v;
}

// Every field must end with TILLCORE_FS; text after the last separator is dropped, so "a<FS>b"
// gives just ["a"].
Fields Split(const char* answer) {
    Fields out;
    std::string cur;
    for (const char* p = answer; *p; ++p)
        if (*p == TILLCORE_FS) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    return out;
}

// Never returns: every path throws a Failure with the module's exit status.
void Refused(const std::string& what, int code) {
    if (code == TILLCORE_MEMORY_READ_ONLY) {
        char path[4096] = {};
        // The module file is added to the message only when it differs from `what` and is known.
        std::string file = TillcoreModulePath(path, int(sizeof path)) == 0 ? path : "";
        throw Failure((what == file || file.empty() ? what : what + ": " + file) +
                          ": read-only: permission denied",
                      kExitModule);
    }
    char meaning[256];
    // The library's meaning is appended only when it knows the code.
    bool known = TillcoreModuleResultText(code, meaning, int(sizeof meaning)) == 0;
    throw Failure(what + ": error " + std::to_string(code) + (known ? std::string(" (") + meaning + ")" : ""),
                  kExitModule);
}

// An explicit --db wins; otherwise the library's own path is used.
std::string ModulePath(const std::string& option) {
    if (!option.empty())
        return option;
    char path[4096];
    if (TillcoreModulePath(path, int(sizeof path)) != 0)
        throw Failure("no module memory file: set --db FILE, TILLCORE_DB or HOME", kExitUsage);
    return path;
}

void OpenModule(const std::string& path) {
    if (path == ":memory:")
        throw Failure("':memory:' is a module of one process only; name a module memory file", kExitUsage);
    struct stat st {};
    // A missing, non-regular or empty file is refused here, before TILLCORE_DB points the library
    // at it.
    if (::stat(path.c_str(), &st) != 0)
        throw Failure(path + ": no module memory file there (" + std::strerror(errno) + ")", kExitModule);
    if (!S_ISREG(st.st_mode))
        throw Failure(path + ": not a module memory file (not a regular file)", kExitModule);
    if (st.st_size == 0)
        throw Failure(path + ": empty file, not a module memory; left untouched", kExitModule);
    setenv("TILLCORE_DB", path.c_str(), 1);
    TillcoreModuleObserveOnly(); // the faults it sets are for the others, not for its own reads
    char answer[64] = {};
    // Asking for journal information is the first call that opens the module, so its result tells
    // whether the file is usable.
    int rc = GetFiscalInfo(TILLCORE_INFO_JOURNAL_INFO, answer);
    if (rc == TILLCORE_MEMORY_DAMAGED)
        throw Failure(path + ": damaged, or not a module memory; left untouched", kExitModule);
    // A non-empty -wal with no -shm beside it is reported apart, because its pending calls cannot
    // be read in place.
    if (rc == TILLCORE_MEMORY_CANNOT_OPEN && ::stat((path + "-wal").c_str(), &st) == 0 && st.st_size > 0 &&
        ::stat((path + "-shm").c_str(), &st) != 0)
        throw Failure(path + ": cannot be opened: its last calls are still in " + path +
                          "-wal, which cannot be read where nothing can be written beside it (copy both "
                          "files to a folder you may write)",
                      kExitModule);
    if (rc == TILLCORE_MEMORY_CANNOT_OPEN)
        throw Failure(path + ": cannot be opened", kExitModule);
    if (rc != 0)
        Refused(path, rc);
}

bool ReadOnly() {
    Fields state = ExtensionFields(TillcoreModuleState, "module state");
    // Field 12 of the module state is "1" when the module is read-only; a shorter answer counts as
    // writable.
    return state.size() > 12 && state[12] == "1";
}

Fields Info(int code) {
    char answer[1024] = {};
    if (int rc = GetFiscalInfo2Ex(code, 0, answer, int(sizeof answer)); rc != 0)
        Refused("information code " + std::to_string(code), rc);
    return Split(answer);
}

long long ReadJournal(long long offset, long long end, const std::function<void(const std::string&)>& each) {
    std::vector<char> buf(1 << 16);
    // A negative end reads until the journal ends.
    while (end < 0 || offset < end) {
        buf[0] = '\0';
        int rc = GetFiscalInfo2Ex(TILLCORE_INFO_JOURNAL, int(offset), buf.data(), int(buf.size()));
        // The room doubles from 64 KiB, up to 16 MiB, until a long line fits.
        if (rc == TILLCORE_ROOM_TOO_SMALL &&
            buf.size() < (1u << 24)) { // a line longer than the room: offer more
            buf.resize(buf.size() * 2);
            continue;
        }
        size_t n = strnlen(buf.data(), buf.size());
        // Example: at offset 100 with end 150, an 80-byte answer is cut to 50 bytes.
        if (end >= 0 && offset + (long long)n > end) // printed since the end asked for
            n = size_t(end - offset);
        if (n > 0)
            each(std::string(buf.data(), n));
        offset += (long long)n;
        // The returned offset is the byte after the last one passed to `each`.
        if (rc == TILLCORE_END_OF_JOURNAL || (rc == 0 && n == 0))
            break;
        if (rc != 0)
            Refused("journal at byte " + std::to_string(offset), rc);
    }
    return offset;
}

Fields ExtensionFields(const std::function<int(char*, int)>& call, const char* what, size_t room) {
    std::vector<char> buf(room);
    for (;;) {
        int rc = call(buf.data(), int(buf.size()));
        // The room grows fourfold per retry; beyond 256 MiB the too-small answer goes to Refused.
        if (rc == TILLCORE_ROOM_TOO_SMALL && buf.size() < (1u << 28)) {
            buf.resize(buf.size() * 4);
            continue;
        }
        if (rc != 0)
            Refused(what, rc);
        return Split(buf.data());
    }
}

std::string ToTerminal(const std::string& text) {
    // //TRANSLIT lets iconv approximate characters the terminal's codeset lacks instead of failing
    // on them.
    std::string to = std::string(nl_langinfo(CODESET)) + "//TRANSLIT";
    return Convert(text, to.c_str());
}

std::string ToUtf8(const std::string& text) {
    return Convert(text, "UTF-8");
}

} // namespace module_tool
