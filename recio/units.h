// The unit table: unit numbers connected to files, devices and the console,
// and the transfers of records and bytes through them. Every operation
// returns 0 or the number of the condition it met; the statement that called
// it decides what happens then (see statement.h).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recio/console.h"
#include "recio/errors.h"
#include "recio/file_stream.h"
#include "recio/record_reader.h"
#include "recio/unit_numbers.h"

namespace recio {

enum class Form { Text, Binary };

struct OpenSpec {
  OpenStatus status = OpenStatus::Unknown;
  Form form = Form::Text;
  Use use = Use::Read;
};

class UnitTable {
 public:
  static constexpr int kMaxUnits = 20;

  // The command-line arguments that the missing-file-name procedure hands
  // out, and what standard input and output are.
  UnitTable(std::vector<std::string> args, bool stdin_is_device, bool stdout_is_device);
  UnitTable(const UnitTable&) = delete;
  UnitTable& operator=(const UnitTable&) = delete;

  // From now on the console's output is standard error (for a run from the
  // command line, whose standard output stays empty).
  void console_to_standard_error();

  // `name` receives the name the open used, for its report.
  int open(int unit, std::string_view given, const OpenSpec& spec, std::string& name);
  // Closing an unconnected unit does nothing; the unit is free afterwards
  // whatever the close met.
  int close(int unit);
  bool connected(int unit) const { return find(unit) != nullptr; }
  std::vector<int> connected_units() const;
  // After a fatal report: every unit closed, failures ignored.
  void close_all_quietly();

  int write_record(int unit, std::string_view record);
  // A read statement: begin_read ends an open console line and gives the
  // unit's records; end_read skips the rest of the record (when the run goes
  // on) and settles the console's line state.
  RecordReader& begin_read(int unit);
  void end_read(int unit, bool run_goes_on);
  // The name a report gives for the unit (CON for the console).
  std::string_view name_of(int unit) const;

  // Binary transfer: a read that finds too few bytes meets kEndOfFile, and
  // *got (when given) tells how many it copied.
  int read_bytes(int unit, void* dst, std::size_t n, std::size_t* got = nullptr);
  int write_bytes(int unit, const void* src, std::size_t n);
  // Writes out what the unit's buffer holds.
  int flush(int unit);

  ConsoleOutput& console_out() { return out_; }
  // A failure of the console's output met inside an operation of another
  // statement (a prompt written out before a read): taken by the statement's end.
  int take_console_failure() { return std::exchange(console_failure_, kOk); }
  int console_failure() const { return console_failure_; }

 private:
  enum class Device { None, Console, Error, Null };
  struct Connection {
    int unit = 0;
    std::string name;
    Form form = Form::Text;
    Device device = Device::None;
    FileStream file;
    RecordReader reader;
  };
  // What a unit number reaches: a connected file, or a device. A unit that no
  // open has connected reaches the console, as units 5 and 6 do before their
  // opens.
  struct Route {
    Connection* file = nullptr;  // a connected file, else a device
    Device device = Device::Console;
  };

  Connection* find(int unit) const;
  Route route(int unit) const;
  ConsoleOutput& output_of(Device d);
  int missing_name(int unit, std::string& name);
  void console_failed(int e);

  std::array<std::unique_ptr<Connection>, kMaxUnits> slots_;
  mutable Connection* last_found_ = nullptr;  // the unit of the previous statement
  std::vector<std::string> args_;
  std::size_t next_arg_ = 0;
  bool shared_ = false;
  int console_failure_ = kOk;
  ConsoleOutput out_{1, true};
  ConsoleOutput err_{2, false};
  ConsoleOutput null_{-1, false};
  ConsoleInput in_{0, false};
  RecordReader console_reader_{&in_};
  RecordReader empty_reader_{};
};

}  // namespace recio
