#include "spc/unit_pool.h"

#include "recio/program_end.h"
#include "recio/units.h"
#include "recio/write.h"

namespace spc {

UnitPool& unit_pool() {
  static UnitPool pool;
  return pool;
}

void GETCHAN(std::int32_t& IUNIT, std::int32_t& ISTAT) {
  UnitPool& p = unit_pool();
  ISTAT = 1;
  if (p.NFREE == 0) {
    ISTAT = 13;
    return;
  }
  IUNIT = 0;
  for (int K = 0; K < UnitPool::kEntries; ++K) {
    if (p.INUSE[K] != 1) {
      IUNIT = p.UNITS[K];
      --p.NFREE;
      p.INUSE[K] = 1;
      return;
    }
  }
  ISTAT = 13;
}

void PUTCHAN(const std::int32_t& IUNIT, std::int32_t& ISTAT) {
  UnitPool& p = unit_pool();
  ISTAT = 1;
  for (int K = 0; K < UnitPool::kEntries; ++K) {
    if (p.UNITS[K] != IUNIT) continue;
    if (p.INUSE[K] != 1) break;
    int status = recio::UnitTable::get().close(IUNIT, true);
    p.INUSE[K] = 0;
    if (p.NFREE < UnitPool::kEntries) ++p.NFREE;
    if (status != 0) ISTAT = -1;
    return;
  }
  recio::write_free(recio::kConsole, {"PUTCHAN:  UNIT ", IUNIT, " WAS NOT OPEN. "});
}

std::int32_t open_on_pool_unit(std::string_view FNAME, PoolOpen how, std::string_view failure) {
  std::int32_t IUNIT = 0, ISTAT = 0;
  GETCHAN(IUNIT, ISTAT);  // the status is not examined: one unit is in use at a time
  const bool reading = how == PoolOpen::Existing;
  const auto status = reading ? recio::OpenStatus::Old : recio::OpenStatus::Unknown;
  const auto use = reading ? recio::Use::Read : recio::Use::Write;
  if (recio::UnitTable::get().open(IUNIT, FNAME, status, recio::Form::Binary, true, use) != 0)
    recio::stop(failure, 1);
  return IUNIT;
}

}  // namespace spc
