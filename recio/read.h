// Input statements: free-form reads of numbers and quoted texts, and formatted
// reads with A, Aw and Fw.d fields, from a unit (or kConsole) or a text.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "recio/items.h"
#include "recio/layout.h"
#include "recio/units.h"

namespace recio {

// What a read may ask to be told instead of ending the program: end of file
// (an end-of-file branch), or any failure (a status result).
enum class OnFailure { Stop, ReportEndOfFile, ReportAll };

struct ReadResult {
  int status = kOk;  // kOk, kEndOfFile or an error number
  int stored = 0;    // items that received a value before the read ended
};

ReadResult read_free(int unit, std::span<const Target> items, OnFailure on = OnFailure::Stop);
inline ReadResult read_free(int unit, std::initializer_list<Target> items, OnFailure on = OnFailure::Stop) {
  return read_free(unit, std::span<const Target>(items.begin(), items.size()), on);
}

ReadResult read_formatted(int unit, const Layout& layout, std::span<const Target> items,
                          OnFailure on = OnFailure::Stop);
inline ReadResult read_formatted(int unit, const Layout& layout, std::initializer_list<Target> items,
                                 OnFailure on = OnFailure::Stop) {
  return read_formatted(unit, layout, std::span<const Target>(items.begin(), items.size()), on);
}

// Internal read: the text is one record; every character of it is data.
ReadResult read_internal(std::string_view text, const Layout& layout, std::span<const Target> items,
                         OnFailure on = OnFailure::Stop);
inline ReadResult read_internal(std::string_view text, const Layout& layout, std::initializer_list<Target> items,
                                OnFailure on = OnFailure::Stop) {
  return read_internal(text, layout, std::span<const Target>(items.begin(), items.size()), on);
}

// Settles a failed read (r.status != kOk): returns it where the caller asked
// to be told, otherwise ends the program with the fatal report naming the unit.
// Callers pass the name only on failure, so a successful read never looks it up.
ReadResult settle_read(ReadResult r, OnFailure on, std::string_view name);

// Whether the statement goes on after its result: it succeeded, or it asked
// to be told about what happened.
bool read_goes_on(const ReadResult& r, OnFailure on);

}  // namespace recio
