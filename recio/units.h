// The unit table: unit numbers connected to files, devices and the console,
// and the transfers of records and bytes through them. Every operation
// returns the status it met; the statement that called it decides what
// happens then (see statement.h).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recio/console.h"
#include "recio/endpoint.h"
#include "recio/file_stream.h"
#include "recio/profile.h"
#include "recio/record_reader.h"
#include "recio/statement.h"
#include "recio/status.h"
#include "recio/unit_numbers.h"

namespace recio {

enum class Form { Text, Binary };

struct OpenOptions {
  OpenStatus status = OpenStatus::Unknown;
  Form form = Form::Text;
  Use use = Use::Read;
  // Text records end with LF alone instead of CR LF (the csv files of the
  // command line, as the tools beside it write them).
  bool lf_line_ends = false;
};

class UnitTable {
 public:
  static constexpr int kMaxUnits = 20;

  // The profile decides what names stand for and how files are written;
  // with a console of the process's, the command-line arguments are what the
  // missing-file-name procedure hands out, and whether standard input and
  // output are character devices (the keyboard and the screen) tells how it
  // reads and shows.
  UnitTable(const Profile& profile, std::vector<std::string> args, bool stdin_is_device, bool stdout_is_device);
  UnitTable(const UnitTable&) = delete;
  UnitTable& operator=(const UnitTable&) = delete;

  // Connects the unit to the endpoint: a file by its name, bytes in memory,
  // a buffer or a descriptor (recio/endpoint.h). `name` receives the name the
  // open used, for its report; a failure of the console met on the way (the
  // prompt for a missing name) goes to `st`.
  Status open(int unit, const Endpoint& endpoint, const OpenOptions& how, std::string& name, StatementStatus& st);
  // Closing an unconnected unit does nothing; the unit is free afterwards
  // whatever the close met.
  Status close(int unit);
  std::vector<int> connected_units() const;
  // After a fatal report: every unit closed, failures ignored.
  void close_all_quietly();

  // A failure of the console met on the way (the console's output written
  // out before a record of standard error) goes to `st`.
  Status write_record(int unit, std::string_view record, StatementStatus& st);
  // The stream of a file's unit that is being written, for a writer that
  // puts its records into the buffer itself; nullptr for a device, the
  // console, an unconnected unit, or a file not written yet (its first write
  // goes through write_record, which cuts the file where its reading stopped).
  FileStream* writing_file(int unit) {
    Connection* c = last_found_ && last_found_->unit == unit ? last_found_ : find(unit);
    return c && c->device == Device::None && c->file.writing() ? &c->file : nullptr;
  }
  // The reader of a file's unit, for a reader that takes plain lines from
  // its window itself (take_plain_lines); nullptr for a device, the console,
  // an unconnected unit, or a file being written.
  RecordReader* file_reader(int unit) {
    Connection* c = last_found_ && last_found_->unit == unit ? last_found_ : find(unit);
    return c && c->device == Device::None && !c->file.writing() ? &c->reader : nullptr;
  }
  // A read statement: begin_read ends an open console line and gives the
  // unit's records (a failure of the console's output goes to `st`); end_read
  // skips the rest of the record (when the run goes on) and settles the
  // console's line state.
  RecordReader& begin_read(int unit, StatementStatus& st);
  void end_read(int unit, bool run_goes_on);
  // The name a report gives for the unit (CON for the console).
  std::string_view name_of(int unit) const;
  // The line the last read of a file's unit stopped in, with its text.
  Where where(int unit) const;

  // The size in bytes of the regular file on a unit; -1 for anything else.
  std::int64_t size_of(int unit) const {
    Connection* c = find(unit);
    return c && c->device == Device::None ? c->file.size() : -1;
  }

  // Binary transfer: a read that finds too few bytes meets kEndOfFile, and
  // *got (when given) tells how many it copied.
  Status read_bytes(int unit, void* dst, std::size_t n, std::size_t* got = nullptr);
  Status write_bytes(int unit, const void* src, std::size_t n);
  // Writes out what the unit's buffer holds.
  Status flush(int unit);

  ConsoleOutput& console_out() { return out_;  }

 private:
  enum class Device { None, Console, Error, Null };
  struct Connection {
    int unit = 0;
    std::string name;
    Form form = Form::Text;
    Device device = Device::None;
    bool named = false;  // a file opened by its name: one file, one unit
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
  Status open_path(int unit, std::string name, const OpenOptions& how);
  Status connect(int unit, const Endpoint& endpoint, const OpenOptions& how);
  Route route(int unit) const;
  ConsoleOutput& output_of(Device d);
  Status missing_name(int unit, std::string& name, StatementStatus& st);

  std::array<std::unique_ptr<Connection>, kMaxUnits> slots_;
  mutable Connection* last_found_ = nullptr;  // the unit of the previous statement
  std::vector<std::string> args_;
  std::size_t next_arg_ = 0;
  bool shared_ = false;
  bool plain_paths_;
  std::size_t write_block_;
  bool quiet_writes_;
  ConsoleOutput out_;
  ConsoleOutput err_{2, false};
  ConsoleOutput null_{-1, false};
  ConsoleInput in_;
  RecordReader console_reader_{&in_};
  RecordReader empty_reader_{};
};

}  // namespace recio
