/*
 * Keeps a table of numbered connections and sends each transfer of records or bytes to the file or
 * device behind its unit. An open settles what the name or endpoint stands for, frees the unit if
 * it was in use, and fills a slot only when everything has succeeded. Transfers go through route,
 * which falls back to the console for a unit that is not connected. A read statement is bracketed
 * by begin_read and end_read, because keyboard and screen may share one line whose state both must
 * settle.
 */
#include "recio/units.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/system.h"
#include "recio/field_edit.h"
#include "recio/text.h"

namespace recio {
namespace {

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// What a name stands for: a file, one of the devices, or a device that this
// platform does not have.
enum class Named { File, Console, Error, Null, Absent };

struct DeviceName {
  std::string_view name;
  Named named;
};
constexpr DeviceName kDevices[] = {
    {"CON", Named::Console}, {"USER", Named::Console}, {"ERR", Named::Error},   {"NUL", Named::Null},
    {"PRN", Named::Absent},  {"LPT1", Named::Absent},  {"LPT2", Named::Absent}, {"LPT3", Named::Absent},
    {"LPT4", Named::Absent}, {"COM1", Named::Absent},  {"AUX", Named::Absent},  {"LINE", Named::Absent},
};

// The device a name stands for: the part before its last dot, three or four
// characters, compared without regard to case.
Named device_of(std::string_view name) {
  // Without a dot rfind gives npos, and min then keeps the whole name. "nul.txt" leaves "nul" and
  // is the null device, while "dir/con" has seven characters and stays a file.
  std::string_view base = name.substr(0, std::min(name.size(), name.rfind('.')));
  if (base.size() < 3 || base.size() > 4) return Named::File;
  std::string u = upper(base);
  for (const DeviceName& d : kDevices)
    if (d.name == u) return d.named;
  return Named::File;
}

}  // namespace

UnitTable::UnitTable(const Profile& profile, std::vector<std::string> args, bool stdin_is_device, bool stdout_is_device)
    : args_(std::move(args)),
      shared_(profile.process_console() && stdin_is_device && stdout_is_device),
      plain_paths_(profile.plain_paths()),
      write_block_(profile.write_block()),
      quiet_writes_(profile.quiet_writes()),
      out_(profile.process_console() ? 1 : -1, true),
      in_(profile.process_console() ? 0 : -1, stdin_is_device) {}

// Tries the connection found last before it walks the slots. The remembered pointer survives the
// move of a connection into its slot, and close clears it before the connection is destroyed.
UnitTable::Connection* UnitTable::find(int unit) const {
  if (last_found_ && last_found_->unit == unit) return last_found_;
  for (const auto& s : slots_)
    if (s && s->unit == unit) return last_found_ = s.get();
  return nullptr;
}

// An unconnected unit gets the default Route, whose device is the console. For a connected device
// the file is null, so callers test file first and device second.
UnitTable::Route UnitTable::route(int unit) const {
  Connection* c = find(unit);
  if (!c) return {};
  return {c->device == Device::None ? c : nullptr, c->device};
}

ConsoleOutput& UnitTable::output_of(Device d) {
  if (d == Device::Error) return err_;
  if (d == Device::Null) return null_;
  return out_;
}

std::vector<int> UnitTable::connected_units() const {
  std::vector<int> units;
  for (const auto& s : slots_)
    if (s) units.push_back(s->unit);
  return units;
}

// Supplies a name for an open whose name is blank: the next unused command-line
// argument, else the answer to a prompt. End of input while it waits is 6501.
Status UnitTable::missing_name(int unit, std::string& name, StatementStatus& st) {
  // Blank arguments are used up as well: given " " and "A.DAT", the first pass takes the blank and
  // the second returns A.DAT. Once the arguments run out, each blank answer brings the prompt
  // again.
  for (;;) {
    if (next_arg_ < args_.size()) {
      name = args_[next_arg_++];
    } else {
      Status e = out_.end_line_if_open();
      if (e.ok()) e = out_.write_raw("File name missing or blank - please enter file name\r\nUNIT ");
      // open has already checked the range, so the longest number is "-32767", six characters; the
      // blanks around it are trimmed below.
      char digits[11];
      edit_integer(digits, unit);
      if (e.ok()) e = out_.write_raw(trim_blanks(std::string_view(digits, 11)));
      if (e.ok()) e = out_.write_raw("? ");
      if (e.ok()) e = out_.flush();
      if (e) {
        st.report_console(e);
        return e;
      }
      if (Status r = in_.read_line(name)) return r;  // end of input here is the report 6501
    }
    name = std::string(trim_blanks(name));
    if (!name.empty()) return kOk;
  }
}

Status UnitTable::open(int unit, const Endpoint& endpoint, const OpenOptions& how, std::string& name,
                       StatementStatus& st) {
  const bool path = endpoint.kind() == Endpoint::Kind::Path;
  // Set before any check, so that a refused open still has a name for its report.
  name = path ? trim_blanks(endpoint.name()) : endpoint.name();
  if (unit < -32767 || unit > 32767) return Condition::UnitOutOfRange;
  if (!path) return connect(unit, endpoint, how);  // never opened by a name: no name limit applies
  if (name.empty()) {
    if (Status e = missing_name(unit, name, st)) {
      name.clear();
      return e;
    }
  }
  return open_path(unit, name, how);
}

Status UnitTable::open_path(int unit, std::string name, const OpenOptions& how) {
  // A name is held whole; one longer than any name is refused, never cut.
  if (name.size() > FileName::kMaxName) return Condition::InvalidName;
  Connection* mine = find(unit);
  const Named named = plain_paths_ ? Named::File : device_of(name);
  if (named == Named::Absent) return Condition::NoSuchDevice;
  const Device device = named == Named::Console ? Device::Console
                        : named == Named::Error ? Device::Error
                        : named == Named::Null  ? Device::Null
                                                : Device::None;

  // One file, one unit (the null device excepted).
  FileIdentity id;
  bool exists = false;
  if (device == Device::None) {
    const platform::FileInfo info = platform::info_of(name);
    exists = info.kind != platform::Kind::Missing;
    id = info.id;
  }
  for (const auto& s : slots_) {
    if (!s) continue;
    // A device matches by kind, so CON on one unit and USER on another are the same console and
    // the second is refused. A file matches by identity, not by the text of its name, and one that
    // does not exist yet matches nothing. Connections made by connect have named false and are
    // passed over.
    bool same = device != Device::None ? (device != Device::Null && s->device == device)
                                       : (exists && s->named && s->file.identity() == id);
    if (!same) continue;
    // Opening what the unit already holds changes nothing: the connection stays as it is, and the
    // options in how are not applied.
    if (s.get() == mine) return kOk;
    return Condition::AlreadyConnected;
  }
  // The old connection is closed only now, so a name refused above leaves it in place. Closing
  // before the search for a slot also lets a full table of 20 units move one of them to another
  // file.
  if (mine) {
    if (Status e = close(unit)) return e;
  }
  auto free_slot = std::find_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s; });
  if (free_slot == slots_.end()) return Condition::TooManyUnits;

  auto c = std::make_unique<Connection>();
  c->unit = unit;
  c->name = std::move(name);
  c->form = how.form;
  c->device = device;
  if (device == Device::None) {
    const Access access = plain_paths_ && how.use == Use::Read ? Access::ReadOnly : Access::ReadWrite;
    // A failure here discards c and leaves the slot empty. The unit's former connection is already
    // closed, so the unit then reaches the console.
    if (Status e = c->file.open(c->name, how.status, how.use, access)) return e;
    c->named = true;
    c->file.set_text_mode(how.form == Form::Text);
    c->file.set_lf_line_ends(how.lf_line_ends);
    c->file.set_write_block(write_block_);
    c->file.set_quiet_writes(quiet_writes_);
    c->reader.attach(&c->file);
  }
  *free_slot = std::move(c);
  return kOk;
}

// Makes no search for another unit on the same target, unlike open_path. Any former connection of
// the unit is closed first, which also frees its slot.
Status UnitTable::connect(int unit, const Endpoint& endpoint, const OpenOptions& how) {
  if (find(unit)) {
    if (Status e = close(unit)) return e;
  }
  auto free_slot = std::find_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s; });
  if (free_slot == slots_.end()) return Condition::TooManyUnits;
  auto c = std::make_unique<Connection>();
  c->unit = unit;
  c->name = endpoint.name();
  c->form = how.form;
  switch (endpoint.kind()) {
    case Endpoint::Kind::Bytes: c->file.open_memory(endpoint.data()); break;
    case Endpoint::Kind::Buffer: c->file.open_buffer(*endpoint.out()); break;
    // This is the descriptor case, as open sends paths to open_path.
    default:
      if (Status e = c->file.adopt_for_writing(endpoint.fd())) return e;
      break;
  }
  c->file.set_text_mode(how.form == Form::Text);
  c->file.set_lf_line_ends(how.lf_line_ends);
  c->file.set_write_block(write_block_);
  c->file.set_quiet_writes(quiet_writes_);
  c->reader.attach(&c->file);
  *free_slot = std::move(c);
  return kOk;
}

Status UnitTable::close(int unit) {
  auto slot = std::find_if(slots_.begin(), slots_.end(), [unit](const auto& s) { return s && s->unit == unit; });
  if (slot == slots_.end()) return kOk;
  std::unique_ptr<Connection> c = std::move(*slot);  // the unit is free whatever happens
  // It may point at the connection that is destroyed when c goes out of scope.
  last_found_ = nullptr;
  if (c->device == Device::None) return c->file.close();
  ConsoleOutput& out = output_of(c->device);
  if (c->form != Form::Text || !out.line_open()) return kOk;
  // Marked before the write, so that the line counts as ended even if the write fails.
  out.set_line_open(false);
  return out.write_raw("\r\n");
}

void UnitTable::close_all_quietly() {
  // connected_units returns a copy of the numbers, so close can empty slots during the walk.
  for (int unit : connected_units()) (void)close(unit);
  (void)out_.end_line_if_open();
  (void)out_.flush();
}

Where UnitTable::where(int unit) const {
  Connection* c = find(unit);
  if (!c || c->device != Device::None) return {};
  return {c->reader.line(), c->reader.record_text()};
}

// The view points into the connection's own name and is valid only until the unit is closed.
std::string_view UnitTable::name_of(int unit) const {
  Connection* c = find(unit);
  return c ? std::string_view(c->name) : std::string_view("CON");
}

Status UnitTable::write_record(int unit, std::string_view record, StatementStatus& st) {
  Route r = route(unit);
  if (r.file) {
    FileStream& f = r.file->file;
    // writing_file gives nullptr until the stream is writing, so that a direct writer cannot
    // bypass this step.
    if (!f.writing()) r.file->reader.sync();
    return f.write_line(record);
  }
  if (r.device == Device::Error) st.report_console(out_.flush());  // keep the order of the two streams
  return output_of(r.device).write_record(record);
}

RecordReader& UnitTable::begin_read(int unit, StatementStatus& st) {
  Route r = route(unit);
  if (r.file) {
    r.file->reader.clear_failure();
    return r.file->reader;
  }
  // Standard error and the null device have nothing to read, so they get the reader that is
  // attached to no input.
  if (r.device != Device::Console) return empty_reader_;
  Status e;
  if (shared_) e = out_.end_line_if_open();
  if (e.ok()) e = out_.flush();  // a prompt is seen before its answer is read
  // A failure of the output is handed to st, but the reader is still returned; the caller must
  // look at st.
  st.report_console(e);
  console_reader_.clear_failure();
  return console_reader_;
}

void UnitTable::end_read(int unit, bool run_goes_on) {
  Route r = route(unit);
  if (r.file) {
    // The rest of a file's line is skipped only for a statement that goes on:
    // a line without end, such as an endless stream, is never read in vain.
    if (run_goes_on) r.file->reader.end_record();
    return;
  }
  if (r.device != Device::Console) return;
  // The console's record is ended even when the run stops, unlike a file's.
  console_reader_.end_record();
  if (shared_) out_.set_line_open(false);  // the echo of Enter has ended the line
}

Status UnitTable::flush(int unit) {
  Route r = route(unit);
  return r.file ? r.file->file.flush() : output_of(r.device).flush();
}

Status UnitTable::read_bytes(int unit, void* dst, std::size_t n, std::size_t* got) {
  // Zeroed first because a unit without a file returns end of file below without touching it.
  if (got) *got = 0;
  Route r = route(unit);
  return r.file ? r.file->file.read_exact(dst, n, got) : kEndOfFile;
}

Status UnitTable::write_bytes(int unit, const void* src, std::size_t n) {
  Route r = route(unit);
  if (r.file) return r.file->file.write(src, n);
  // The explicit length passes all n bytes on, zero bytes included.
  return output_of(r.device).write_raw(std::string_view(static_cast<const char*>(src), n));
}

}  // namespace recio
