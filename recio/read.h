// Input statements: free-form reads of numbers and quoted texts, and formatted
// reads with A, Aw and Fw.d fields, from a unit (or kConsole). A
// statement given no Handles handles nothing: every condition it meets ends
// the run, so it has nothing to return.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "recio/items.h"
#include "recio/layout.h"
#include "recio/runtime.h"
#include "recio/statement.h"

namespace recio {

struct [[nodiscard]] ReadResult {
  ReadResult() = default;
  ReadResult(Status s, int n) : status(s), stored(n) {}

  Status status;              // kOk, or the condition the statement handles
  int stored = 0;             // items that received a value before the read ended
  bool more_on_line = false;  // read_line: the line holds values beyond the items
  bool line_end_seen = false; // read_line: the rest of a line that fell short is known to end soon
  // read_line: a line whose first value is no number holds a number all the
  // same (see line_holds_number), or is not wholly at hand to tell.
  bool holds_number = false;
  Where where;                // read_line: the line read, and its text where the read fell short
};

ReadResult read_free(Runtime& rt, int unit, std::span<const Target> items, Handles handles);
inline ReadResult read_free(Runtime& rt, int unit, std::initializer_list<Target> items, Handles handles) {
  return read_free(rt, unit, std::span<const Target>(items.begin(), items.size()), handles);
}
inline void read_free(Runtime& rt, int unit, std::initializer_list<Target> items) {
  (void)read_free(rt, unit, items, Handles::Nothing);
}

// A free-form read of one line: the values of the current record alone, for
// readers that take a file line by line. Its end ends the read (stored
// tells how many items it filled), a null value or a slash is no number, and
// more_on_line tells whether the line goes on with further values. What a
// read leaves of its line is skipped by the next read of a line, so that the
// rest of an endless line is never read in vain.
ReadResult read_line(Runtime& rt, int unit, std::span<const Target> items, Handles handles);
inline ReadResult read_line(Runtime& rt, int unit, std::initializer_list<Target> items, Handles handles) {
  return read_line(rt, unit, std::span<const Target>(items.begin(), items.size()), handles);
}

// Whether a line holds a number among its fields (apart by blanks, tabs and
// commas): a field that a read of the line takes as a number and that has a
// digit or is a word such as nan or inf, or one with a number's digits beyond
// the range of single precision. A line of words ("Wavenumber (cm-1),
// Absorbance", "x,y", quoted texts) holds none.
bool line_holds_number(std::string_view line);

// The plain lines that follow on a file's unit, taken without a statement
// each (take_plain_lines): as read_free statements of per_line reals would
// store them from those lines, or as read_line statements would (rounded once,
// with the places of their last digits where `places` is given). Each line's
// values go to values[per_line * j + k]: at most values.size() / per_line
// lines. 0 when the next line is not plain (the statement reads it) or the
// unit is no file.
std::int32_t read_free_plain(Runtime& rt, int unit, int per_line, std::span<float> values);
std::int32_t read_line_plain(Runtime& rt, int unit, int per_line, std::span<float> values, std::span<int> places = {});

// The next line of a file's unit as its text, without reading it: for a
// reader that reads a line of its own kind itself (the csv header) and
// leaves any other to its statements. Nothing when the unit is no file, no
// line is left, or the line goes on beyond the reader's window (a line of
// many kilobytes). skip_line then reads that line and none of its values.
std::optional<std::string_view> next_line(Runtime& rt, int unit);
void skip_line(Runtime& rt, int unit);

ReadResult read_formatted(Runtime& rt, int unit, const Layout& layout, std::span<const Target> items, Handles handles);
inline ReadResult read_formatted(Runtime& rt, int unit, const Layout& layout, std::initializer_list<Target> items,
                                 Handles handles) {
  return read_formatted(rt, unit, layout, std::span<const Target>(items.begin(), items.size()), handles);
}
inline void read_formatted(Runtime& rt, int unit, const Layout& layout, std::initializer_list<Target> items) {
  (void)read_formatted(rt, unit, layout, items, Handles::Nothing);
}

}  // namespace recio
