// hostile_calls.h - device calls (and the emulator's reading extension functions) with hostile arguments
// (null, empty and overlong texts, every byte value, extreme and non-finite numbers), every choice drawn from
// a source of numbers: a seeded generator in the sanitized emulator test, the fuzzer's input in the fuzz
// target. Every text and every answer is handed in a heap buffer of exactly its size (a text and its
// terminating zero; LoadJournalCrc's text without one; a text of exactly the bytes a function may read of it
// without one), so that a read or write one byte past what the caller gave is caught by AddressSanitizer.
// Between the calls, the module's call log file may be damaged the way anyone who may write the module's
// folder can: cut short, grown, replaced, overwritten.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostile {

// Where every choice comes from.
void setSource(uint64_t (*source)());

// The texts the calls choose from (and a null pointer besides); defaultTexts() holds the empty,
// short, long, every-byte-value, FS and line-feed texts.
std::vector<std::string>& texts();
std::vector<std::string> defaultTexts();

// One call, or a few related ones, of the kind `which` (0 .. callKinds-1) with drawn arguments.
// Empty when every answer was sound; else what was wrong with one (not terminated within its buffer,
// a call log answer whose fields do not frame its calls).
constexpr int callKinds = 53;
std::string oneCall(int which);

// A valid receipt with a drawn item, so that the deep paths run between the hostile calls.
void validReceipt();

// What is wrong with an answer of TillcoreModuleCalls (after the number `after`), or empty: every call
// is nine fields, its number above `after` and above the one before, its time, process id, result and
// duration numbers, its function a name, no field holding a control byte.
std::string callsAnswerFault(const char* answer, unsigned long long after);

} // namespace hostile
