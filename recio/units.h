// The unit table: unit numbers connected to files, devices and the console, and
// the statements that move records and bytes through them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "recio/console.h"
#include "recio/errors.h"
#include "recio/file_stream.h"
#include "recio/record_reader.h"

namespace recio {

enum class Form { Text, Binary };

// The console in statements that name no unit. No open can give this number.
constexpr int kConsole = 1 << 20;

class UnitTable {
 public:
  static constexpr int kMaxUnits = 20;

  static UnitTable& get();

  // Program start: the command-line arguments that the missing-file-name
  // procedure hands out, and what standard input and output are.
  void start(int argc, char** argv);
  void start(std::vector<std::string> args, bool stdin_is_device, bool stdout_is_device);
  // From now on the console's output is standard error (for a run from the
  // command line, whose standard output stays empty).
  void console_to_standard_error();

  // Returns 0, or the error number when a status is wanted; otherwise a
  // failure is fatal. `use` matters only for a pipe or a device (see Use).
  int open(int unit, std::string_view name, OpenStatus status, Form form, bool want_status, Use use = Use::Read);
  int close(int unit, bool want_status);
  bool connected(int unit) const { return find(unit) != nullptr; }

  // Text records. A failure is fatal.
  void write_record(int unit, std::string_view record);
  // A read statement: begin_read ends an open console line and gives the unit's
  // records; end_read skips the rest of the record and settles the line state
  // (run_goes_on false: the statement failed and the program ends).
  RecordReader& begin_read(int unit);
  void end_read(int unit, bool run_goes_on = true);
  // The name a fatal report gives for the unit (CON for the console).
  std::string_view name_of(int unit) const;

  // Binary transfer. A read that finds too few bytes meets end of file
  // (kEndOfFile, fatal unless want_eof; *got then tells how many it copied);
  // other failures are fatal.
  int read_bytes(int unit, void* dst, std::size_t n, bool want_eof, std::size_t* got = nullptr);
  void write_bytes(int unit, const void* src, std::size_t n);
  // Writes out what the unit's buffer holds; a failure is fatal, as for a write.
  void flush(int unit);

  // The end of the program: every unit closed, then the console. Failures end
  // in a fatal report when report is set, and are ignored otherwise.
  void close_all(bool report);
  ConsoleOutput& console_out() { return out_; }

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

  UnitTable();
  Connection* find(int unit) const;
  int fail(int err, Statement st, std::string_view name, bool want_status);
  int missing_name(int unit, std::string& name);
  int open_device(Connection& c, std::string_view base);
  ConsoleOutput* output_of(Connection* c);

  std::array<std::unique_ptr<Connection>, kMaxUnits> slots_;
  mutable Connection* last_found_ = nullptr;  // the unit of the previous statement
  std::vector<std::string> args_;
  std::size_t next_arg_ = 0;
  bool shared_ = false;
  bool closing_ = false;
  ConsoleOutput out_{1, true};
  ConsoleOutput err_{2, false};
  ConsoleOutput null_{-1, false};
  ConsoleInput in_{0, false};
  RecordReader console_reader_{&in_, "CON"};
  RecordReader empty_reader_{};
};

}  // namespace recio
