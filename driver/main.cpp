// spcconv: converts one-dimensional spectra between the Y, XY, 6XY, csv,
// JCAMP-DX and SPC formats and draws them as svg, as the dialogue, the job
// file or the command line (driver::run tells which from the arguments).
#include <new>

#include "driver/dialogue.h"
#include "platform/system.h"
#include "recio/process.h"
#include "recio/runtime.h"

int main(int argc, char** argv) {
  recio::prepare_process();  // before anything is opened
  try {
    return driver::run(recio::process_facts(argc, argv));
  } catch (const std::bad_alloc&) {
    // Even the first allocations can fail under a tight memory limit.
    static constexpr char kMessage[] = "spcconv: out of memory\n";
    (void)platform::write_some(2, kMessage, sizeof kMessage - 1);
    return 1;
  }
}
