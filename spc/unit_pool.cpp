/*
 * Lends unit numbers from a fixed table and ties each to one open file. PoolFile takes a number
 * and opens its file there; its close goes through PUTCHAN, while the destructor and a failed
 * constructor only free the number through release. NFREE_ counts the false entries of INUSE_, so
 * the two change together.
 */
#include "spc/unit_pool.h"

#include "recio/file_statements.h"
#include "recio/write.h"

namespace spc {

std::optional<std::int32_t> UnitPool::GETCHAN() {
  if (NFREE_ == 0) return std::nullopt;
  for (int K = 0; K < kEntries; ++K) {
    if (!INUSE_[K]) {
      --NFREE_;
      INUSE_[K] = true;
      return UNITS_[K];
    }
  }
  return std::nullopt;
}

recio::Status UnitPool::PUTCHAN(recio::Runtime& rt, std::int32_t IUNIT, recio::Handles handles) {
  for (int K = 0; K < kEntries; ++K) {
    if (UNITS_[K] != IUNIT) continue;
    if (!INUSE_[K]) break;
    // Freed before the close statement, so a close that throws still leaves the number free.
    INUSE_[K] = false;
    if (NFREE_ < kEntries) ++NFREE_;
    return recio::close(rt, IUNIT, handles);
  }
  recio::write_free(rt, recio::kConsole, {"PUTCHAN:  UNIT ", IUNIT, " WAS NOT OPEN. "});
  return recio::kOk;
}

void UnitPool::release(std::int32_t IUNIT) {
  for (int K = 0; K < kEntries; ++K) {
    // A number not handed out is passed over silently, and NFREE_ keeps its value.
    if (UNITS_[K] != IUNIT || !INUSE_[K]) continue;
    INUSE_[K] = false;
    ++NFREE_;
  }
}

PoolFile::PoolFile(recio::Runtime& rt, UnitPool& pool, const recio::Endpoint& FNAME, PoolOpen how, std::string_view failure)
    : rt_(rt), pool_(pool) {
  const std::optional<std::int32_t> unit = pool.GETCHAN();
  if (!unit) rt.stop(failure, 1);  // cannot happen: one unit is in use at a time
  IUNIT_ = *unit;
  held_ = true;
  const bool reading = how == PoolOpen::Existing;
  const recio::OpenOptions options{reading ? recio::OpenStatus::Old : recio::OpenStatus::Unknown, recio::Form::Binary,
                                   reading ? recio::Use::Read : recio::Use::Write};
  try {
    if (rt.profile().strict()) {
      recio::open(rt, IUNIT_, FNAME, options);  // its report names the file
    } else if (recio::open(rt, IUNIT_, FNAME, options, recio::Handles::Everything)) {
      rt.stop(failure, 1);
    }
  } catch (...) {
    pool.release(IUNIT_);  // no destructor runs for a constructor that fails
    throw;
  }
}

PoolFile::~PoolFile() {
  if (held_) pool_.release(IUNIT_);
}

recio::Status PoolFile::close(recio::Handles handles) {
  // Cleared first: PUTCHAN frees the number even if its close throws, and the destructor must not
  // free it again.
  held_ = false;
  return pool_.PUTCHAN(rt_, IUNIT_, handles);
}

}  // namespace spc
