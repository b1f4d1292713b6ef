// The pool of unit numbers that the SPC reader and writer draw on: GETCHAN
// hands out the lowest free number, PUTCHAN closes the unit and frees it. The
// run owns the pool (the driver keeps it beside its session) and gives it to
// the SPC routines.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "recio/runtime.h"

namespace spc {

// The pool's data block: its numbers and which of them are handed out. 5 and
// 6 are not in it. The SPC routines take one unit at a time, so only unit 1
// is ever handed out.
struct UnitPool {
  static constexpr int kEntries = 20;
  std::array<std::int32_t, kEntries> UNITS = {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  std::array<bool, kEntries> INUSE{};
  std::int32_t NFREE = kEntries;

  // The lowest free number, now handed out; none when every one is.
  std::optional<std::int32_t> GETCHAN();
  // Frees the number, then closes its unit with a statement that handles
  // `handles`: its status. A number not handed out gets a console message and
  // changes nothing.
  recio::Status PUTCHAN(recio::Runtime& rt, std::int32_t IUNIT, recio::Handles handles);
  // Frees the number and closes its unit without a statement: for a routine
  // left by a failure, whose report is already made.
  void release_quietly(recio::Runtime& rt, std::int32_t IUNIT);
};

// A file opened as a byte file on a unit of the pool for one SPC read or
// write: an existing one only (the reader), or one created empty when missing
// (the writer). A failing open stops the program with the classic message, or
// with strict limits is the open's own report naming the file. A routine left
// by a failure before its close gives the unit back quietly.
enum class PoolOpen { Existing, CreateIfMissing };
class PoolFile {
 public:
  PoolFile(recio::Runtime& rt, UnitPool& pool, std::string_view FNAME, PoolOpen how, std::string_view failure,
           bool strict);
  ~PoolFile();
  PoolFile(const PoolFile&) = delete;
  PoolFile& operator=(const PoolFile&) = delete;

  std::int32_t unit() const { return IUNIT_; }
  // PUTCHAN: the status of the close statement.
  [[nodiscard]] recio::Status close(recio::Handles handles);

 private:
  recio::Runtime& rt_;
  UnitPool& pool_;
  std::int32_t IUNIT_ = 0;
  bool held_ = false;
};

}  // namespace spc
