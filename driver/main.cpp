// spcconv: converts one-dimensional spectra between the Y, XY, 6XY and SPC formats.
#include <memory>
#include <string>
#include <vector>

#include "driver/command_line.h"
#include "driver/dialogue.h"
#include "recio/process.h"
#include "recio/program_end.h"
#include "recio/units.h"

int main(int argc, char** argv) {
  recio::prepare_process();  // before anything is opened
  recio::UnitTable::get().start(argc, argv);
  auto session = std::make_unique<driver::Session>();
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Options first: a script's command line, which asks nothing. Otherwise the
  // arguments are answers for empty file names of the dialogue.
  if (!args.empty() && !args[0].empty() && args[0][0] == '-') driver::run_command_line(args, *session);
  driver::startup_notices();
  if (driver::ask_mode(*session)) {
    driver::run_interactive(*session);
  } else {
    driver::run_batch(*session);
  }
  recio::stop("Program ends normally");
}
