// The pool of unit numbers that the SPC reader and writer draw on: GETCHAN
// hands out the lowest free number, PUTCHAN closes the unit and frees it. The
// run owns the pool (the driver keeps it beside its session) and gives it to
// the SPC routines.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "recio/endpoint.h"
#include "recio/runtime.h"

namespace spc {

// The pool's numbers, and which of them are handed out. 5 and 6 are not in
// it. The SPC routines take one unit at a time and give it back, so the first
// number, 1, is the one handed out, and the job file's unit 7 (the pool's
// fifth) is never reached.
class UnitPool {
 public:
  static constexpr int kEntries = 20;

  // The lowest free number, now handed out; none when every one is.
  std::optional<std::int32_t> GETCHAN();
  // Frees the number, then closes its unit with a statement that handles
  // `handles`: its status. A number not handed out gets a console message and
  // changes nothing.
  recio::Status PUTCHAN(recio::Runtime& rt, std::int32_t IUNIT, recio::Handles handles);
  // Frees the number of a routine left by a failure. Its unit stays
  // connected: whoever catches the failure closes the run's units (the
  // classic end with its reports, see driver/ending.h), so that nothing is
  // written while the failure passes.
  void release(std::int32_t IUNIT);

 private:
  std::array<std::int32_t, kEntries> UNITS_ = {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  std::array<bool, kEntries> INUSE_{};
  std::int32_t NFREE_ = kEntries;
};

// A file opened as a byte file on a unit of the pool for one SPC read or
// write: an existing one only (the reader), or one created empty when missing
// (the writer). A failing open stops the program with the classic message, or
// by the modern profile is the open's own report naming the file. A routine left
// by a failure before its close gives the number back (UnitPool::release).
enum class PoolOpen { Existing, CreateIfMissing };
class PoolFile {
 public:
  PoolFile(recio::Runtime& rt, UnitPool& pool, const recio::Endpoint& FNAME, PoolOpen how, std::string_view failure);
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
