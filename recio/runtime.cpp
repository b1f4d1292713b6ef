/*
 * Collects the process facts the unit table starts from, narrows reals to 32-bit integers, and
 * ends a statement by returning its status or throwing through the runtime.
 */
#include "recio/runtime.h"

#include <string>

#include "platform/system.h"
#include "recio/statement.h"

namespace recio {
ProcessFacts process_facts(int argc, char** argv) {
  ProcessFacts f;
  f.args = platform::arguments(argc, argv);
  f.stdin_is_device = platform::is_character_device(0);
  f.stdout_is_device = platform::is_character_device(1);
  return f;
}

Runtime::Runtime(const Profile& profile, ProcessFacts facts)
    : profile_(profile), units_(profile, std::move(facts.args), facts.stdin_is_device, facts.stdout_is_device) {}

std::int32_t Runtime::real_to_int32(double v) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  // Negated so that a NaN, which fails both comparisons, enters the branch too.
  if (!(v < kLimit && v > -kLimit)) {
    // -2^63 itself fits 64 bits: its truncation is exact, its low 32 bits 0.
    if (v != -kLimit) math_fatal(MathCondition::Invalid);
  }
  auto t = static_cast<std::int64_t>(v);
  // Wraps modulo 2^32: 4294967297.0 gives 1, 2147483648.0 gives -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(t)));
}

Status StatementStatus::end(std::string_view name) {
  // Tested first: with status_ still kOk, the next line would return and lose the console's
  // failure.
  if (console_) rt_.fatal(console_, Statement::Write, "CON");
  if (handled(status_)) return status_;
  rt_.fatal(status_, kind_, name, where_);
}

}  // namespace recio
