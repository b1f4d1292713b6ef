#include "driver/conversion.h"
#include "driver/dialogue.h"
#include "recio/read.h"
#include "recio/units.h"
#include "recio/write.h"

namespace driver {

void run_batch(Session& s) {
  static constexpr recio::Layout kLine("(A)");
  recio::write_free(recio::kConsole, {" enter input file name :  "});
  recio::read_formatted(recio::kConsole, kLine, {s.INFILE});
}

}  // namespace driver
