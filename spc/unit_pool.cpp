#include "spc/unit_pool.h"

#include "recio/file_statements.h"
#include "recio/write.h"

namespace spc {

void GETCHAN(recio::Runtime& rt, std::int32_t& IUNIT, std::int32_t& ISTAT) {
  recio::UnitPool& p = rt.pool();
  ISTAT = 1;
  if (p.NFREE == 0) {
    ISTAT = 13;
    return;
  }
  IUNIT = 0;
  for (int K = 0; K < recio::UnitPool::kEntries; ++K) {
    if (p.INUSE[K] != 1) {
      IUNIT = p.UNITS[K];
      --p.NFREE;
      p.INUSE[K] = 1;
      return;
    }
  }
  ISTAT = 13;
}

void PUTCHAN(recio::Runtime& rt, const std::int32_t& IUNIT, std::int32_t& ISTAT) {
  recio::UnitPool& p = rt.pool();
  ISTAT = 1;
  for (int K = 0; K < recio::UnitPool::kEntries; ++K) {
    if (p.UNITS[K] != IUNIT) continue;
    if (p.INUSE[K] != 1) break;
    recio::Status status = recio::close(rt, IUNIT, recio::Handles::Everything);
    p.INUSE[K] = 0;
    if (p.NFREE < recio::UnitPool::kEntries) ++p.NFREE;
    if (status) ISTAT = -1;
    return;
  }
  recio::write_free(rt, recio::kConsole, {"PUTCHAN:  UNIT ", IUNIT, " WAS NOT OPEN. "});
}

std::int32_t open_on_pool_unit(recio::Runtime& rt, std::string_view FNAME, PoolOpen how, std::string_view failure) {
  std::int32_t IUNIT = 0, ISTAT = 0;
  GETCHAN(rt, IUNIT, ISTAT);  // the status is not examined: one unit is in use at a time
  const bool reading = how == PoolOpen::Existing;
  const recio::OpenOptions options{reading ? recio::OpenStatus::Old : recio::OpenStatus::Unknown, recio::Form::Binary,
                                   reading ? recio::Use::Read : recio::Use::Write};
  if (recio::open(rt, IUNIT, FNAME, options, recio::Handles::Everything)) rt.stop(failure, 1);
  return IUNIT;
}

}  // namespace spc
