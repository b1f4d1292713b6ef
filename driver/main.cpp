// spcconv: converts one-dimensional spectra between the Y, XY, 6XY, csv,
// JCAMP-DX and SPC formats and draws them as svg, as the dialogue, the job
// file or the command line (driver::run tells which from the arguments).
#include <unistd.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "driver/dialogue.h"
#include "recio/process.h"
#include "recio/runtime.h"

int main(int argc, char** argv) {
  recio::prepare_process();  // before anything is opened
  try {
    recio::Runtime rt(recio::process_facts(argc, argv));
    auto session = std::make_unique<driver::Session>();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    driver::run(rt, *session, args);
  } catch (const recio::ProgramEnd& end) {
    return end.code;
  } catch (const std::bad_alloc&) {
    // Even the first allocations can fail under a tight memory limit.
    static constexpr char kMessage[] = "spcconv: out of memory\n";
    (void)!::write(2, kMessage, sizeof kMessage - 1);
    return 1;
  }
}
