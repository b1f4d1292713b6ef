#include <memory>
#include <utility>

#include "cli/command_line.h"
#include "driver/dialogue.h"
#include "driver/ending.h"

namespace driver {

int run(recio::ProcessFacts facts) {
  const recio::FpEnvironment fp;  // what every computation of the program assumes
  // The modern face when the first argument is an option; the classic
  // dialogue otherwise, whose arguments answer empty file names.
  const std::vector<std::string>& args = facts.args;
  if (!args.empty() && !args[0].empty() && args[0][0] == '-') return cli::run_command_line(args);
  recio::Runtime rt(recio::Profile::classic(), std::move(facts));
  auto s = std::make_unique<Session>();
  try {
    startup_notices(rt);
    if (ask_mode(rt, *s)) {
      run_interactive(rt, *s);
    } else {
      run_batch(rt, *s);
    }
    rt.stop("Program ends normally");
  } catch (recio::Failure& f) {
    return end_of_run(rt, std::move(f));
  }
}

}  // namespace driver
