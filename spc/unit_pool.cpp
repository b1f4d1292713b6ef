#include "spc/unit_pool.h"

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

}  // namespace spc
