// spcconv: converts one-dimensional spectra between the Y, XY, 6XY and SPC formats.
#include <memory>
#include <string>
#include <vector>

#include "driver/dialogue.h"
#include "recio/process.h"
#include "recio/runtime.h"

int main(int argc, char** argv) {
  recio::prepare_process();  // before anything is opened
  recio::Runtime rt(recio::process_facts(argc, argv));
  auto session = std::make_unique<driver::Session>();
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  try {
    driver::run(rt, *session, args);
  } catch (const recio::ProgramEnd& end) {
    return end.code;
  }
}
