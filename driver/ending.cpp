#include "driver/ending.h"

#include <string>
#include <utility>

#include "recio/os_write.h"

namespace driver {
namespace {

// The report on standard error, every unit closed without further reports.
int report(recio::Runtime& rt, const std::string& text, int exit_code) {
  recio::UnitTable& units = rt.units();
  (void)units.console_out().flush();  // the report follows what the program has written
  (void)recio::write_fully(2, text.data(), text.size());  // the report is all there is to say
  units.close_all_quietly();
  return exit_code;
}

// Every unit closed, then the console; a failure on the way is thrown.
int close_everything(recio::Runtime& rt, int exit_code) {
  recio::UnitTable& units = rt.units();
  for (int unit : units.connected_units()) {
    std::string name(units.name_of(unit));
    if (recio::Status e = units.close(unit)) rt.fatal(e, recio::Statement::Close, name);
  }
  recio::ConsoleOutput& out = units.console_out();
  recio::Status e = out.end_line_if_open();
  if (e.ok()) e = out.flush();
  if (e) rt.fatal(e, recio::Statement::Write, "CON");
  return exit_code;
}

// The stop's message on a line of its own on the console, then the end.
int stop(recio::Runtime& rt, const recio::Failure& f) {
  recio::ConsoleOutput& out = rt.units().console_out();
  recio::Status e = out.end_line_if_open();
  if (e.ok()) e = out.write_raw(f.message);
  if (e.ok()) e = out.write_raw("\r\n");
  if (e) rt.fatal(e, recio::Statement::Write, "CON");
  return close_everything(rt, f.exit_code);
}

}  // namespace

int end_of_run(recio::Runtime& rt, recio::Failure failure) {
  for (;;) {
    try {
      switch (failure.kind) {
        case recio::Failure::Kind::Report:
        case recio::Failure::Kind::Math: return report(rt, failure.classic_report(), failure.exit_code);
        case recio::Failure::Kind::Stop: return stop(rt, failure);
        case recio::Failure::Kind::Refusal: break;
      }
      // The classic routines refuse nothing: a refusal here is told as the
      // command line tells it.
      return report(rt, "spcconv: " + failure.name + ": " + failure.reason + "\n", failure.exit_code);
    } catch (recio::Failure& next) {
      failure = std::move(next);  // a report while ending: a report never fails
    }
  }
}

}  // namespace driver
