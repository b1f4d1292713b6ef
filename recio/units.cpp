#include "recio/units.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "recio/field_edit.h"
#include "recio/program_end.h"
#include "recio/text.h"

namespace recio {
namespace {

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

bool is_char_device(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
}

// Device names of the device table; those marked absent have no device here.
struct DeviceName {
  std::string_view name;
  int device;  // 0 console, 1 standard error, 2 null, -1 absent
};
constexpr DeviceName kDevices[] = {
    {"CON", 0},   {"USER", 0},  {"ERR", 1},   {"NUL", 2},  {"PRN", -1}, {"LPT1", -1},
    {"LPT2", -1}, {"LPT3", -1}, {"LPT4", -1}, {"COM1", -1}, {"AUX", -1}, {"LINE", -1},
};

// The device a name stands for: the part before its last dot, three or four
// characters, compared without regard to case. -2 when it names a file.
int device_of(std::string_view name) {
  std::string_view base = name.substr(0, std::min(name.size(), name.rfind('.')));
  if (base.size() < 3 || base.size() > 4) return -2;
  std::string u = upper(base);
  for (const DeviceName& d : kDevices)
    if (d.name == u) return d.device;
  return -2;
}

}  // namespace

UnitTable& UnitTable::get() {
  static UnitTable* table = new UnitTable();  // lives until the process ends
  return *table;
}

UnitTable::UnitTable() = default;

void UnitTable::start(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  start(std::move(args), is_char_device(0), is_char_device(1));
}

void UnitTable::start(std::vector<std::string> args, bool stdin_is_device, bool stdout_is_device) {
  for (auto& s : slots_) s.reset();
  last_found_ = nullptr;
  args_ = std::move(args);
  next_arg_ = 0;
  shared_ = stdin_is_device && stdout_is_device;
  out_ = ConsoleOutput(1, true);
  err_ = ConsoleOutput(2, false);
  null_ = ConsoleOutput(-1, false);
  in_ = ConsoleInput(0, stdin_is_device);
  console_reader_.attach(&in_, "CON");
}

void UnitTable::console_to_standard_error() {
  (void)out_.flush();
  out_ = ConsoleOutput(2, true);
  shared_ = false;
}

UnitTable::Connection* UnitTable::find(int unit) const {
  if (last_found_ && last_found_->unit == unit) return last_found_;
  for (const auto& s : slots_)
    if (s && s->unit == unit) return last_found_ = s.get();
  return nullptr;
}

int UnitTable::fail(int err, Statement st, std::string_view name, bool want_status) {
  if (want_status) return report_number(err);
  fatal(err, st, name);
}

// Supplies a name for an open whose name is blank: the next unused command-line
// argument, else the answer to a prompt. End of input while it waits is 6501.
int UnitTable::missing_name(int unit, std::string& name) {
  for (;;) {
    if (next_arg_ < args_.size()) {
      name = args_[next_arg_++];
    } else {
      int e = out_.end_line_if_open();
      if (e == kOk) e = out_.write_raw("File name missing or blank - please enter file name\r\nUNIT ");
      char digits[11];
      edit_integer(digits, 11, unit);
      if (e == kOk) e = out_.write_raw(trim_blanks(std::string_view(digits, 11)));
      if (e == kOk) e = out_.write_raw("? ");
      if (e == kOk) e = out_.flush();
      if (e != kOk) fatal(e, Statement::Write, "CON");
      int r = in_.read_line(name);
      if (r == kEndOfFile) return kErrEndOfFile;
      if (r != kOk) return r;
    }
    name = std::string(trim_blanks(name));
    if (!name.empty()) return kOk;
  }
}

int UnitTable::open(int unit, std::string_view given, OpenStatus status, Form form, bool want_status, Use use) {
  std::string name(trim_blanks(given));
  if (unit < -32767 || unit > 32767) return fail(kErrUnitOutOfRange, Statement::Open, name, want_status);
  if (name.empty() && status != OpenStatus::Scratch) {
    if (int e = missing_name(unit, name)) return fail(e, Statement::Open, "", want_status);
  }
  // A name is held whole; one longer than any name is refused, never cut.
  if (name.size() > FileName::kMaxName) return fail(kErrInvalidName, Statement::Open, name, want_status);
  Connection* mine = find(unit);
  int device = status == OpenStatus::Scratch ? -2 : device_of(name);
  if (device == -1) return fail(kErrNoSuchDevice, Statement::Open, name, want_status);

  // One file, one unit (the null device excepted).
  FileIdentity id;
  bool exists = false;
  if (device == -2 && status != OpenStatus::Scratch) {
    struct stat st {};
    exists = ::stat(name.c_str(), &st) == 0;
    id = {st.st_dev, st.st_ino};
  }
  for (const auto& s : slots_) {
    if (!s) continue;
    bool same = device >= 0 ? (device != 2 && s->device == static_cast<Device>(device + 1))
                            : (exists && s->device == Device::None && s->file.identity() == id);
    if (!same) continue;
    if (s.get() == mine) return kOk;
    return fail(kErrAlreadyConnected, Statement::Open, name, want_status);
  }
  if (mine) {
    if (int e = close(unit, want_status)) return e;
  }
  auto free_slot = std::find_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s; });
  if (free_slot == slots_.end()) return fail(kErrTooManyUnits, Statement::Open, name, want_status);

  auto c = std::make_unique<Connection>();
  c->unit = unit;
  c->name = name;
  c->form = form;
  if (device >= 0) {
    c->device = static_cast<Device>(device + 1);
  } else {
    if (int e = c->file.open(name, status, use)) return fail(e, Statement::Open, name, want_status);
    c->file.set_text_mode(form == Form::Text);
    c->reader.attach(&c->file, name);
  }
  *free_slot = std::move(c);
  return kOk;
}

ConsoleOutput* UnitTable::output_of(Connection* c) {
  if (!c || c->device == Device::Console) return &out_;
  if (c->device == Device::Error) return &err_;
  if (c->device == Device::Null) return &null_;
  return nullptr;
}

int UnitTable::close(int unit, bool want_status) {
  auto slot = std::find_if(slots_.begin(), slots_.end(), [unit](const auto& s) { return s && s->unit == unit; });
  if (slot == slots_.end()) return kOk;
  std::unique_ptr<Connection> c = std::move(*slot);  // the unit is free whatever happens
  last_found_ = nullptr;
  int e = kOk;
  if (c->device == Device::None) {
    e = c->file.close();
  } else if (c->form == Form::Text) {
    ConsoleOutput* out = output_of(c.get());
    if (out->line_open()) {
      e = out->write_raw("\r\n");
      out->set_line_open(false);
    }
  }
  if (e != kOk) return fail(e, Statement::Close, c->name, want_status);
  return kOk;
}

void UnitTable::close_all(bool report) {
  for (auto& s : slots_) {
    if (!s) continue;
    int unit = s->unit;
    if (report) {
      close(unit, false);
    } else {
      (void)close(unit, true);  // after a fatal report nothing more is reported
    }
  }
  int e = out_.end_line_if_open();
  if (e == kOk) e = out_.flush();
  if (e != kOk && report) fatal(e, Statement::Write, "CON");
}

std::string_view UnitTable::name_of(int unit) const {
  Connection* c = find(unit);
  return c ? std::string_view(c->name) : std::string_view("CON");
}

void UnitTable::write_record(int unit, std::string_view record) {
  Connection* c = find(unit);
  if (c && c->device == Device::None) {
    FileStream& f = c->file;
    if (!f.writing()) c->reader.sync();
    int e = f.write(record.data(), record.size());
    if (e == kOk) e = f.write("\r\n", 2);
    if (e != kOk) fatal(e, Statement::Write, c->name);
    return;
  }
  if (c && c->device == Device::Error) (void)out_.flush();  // keep the order of the two streams
  if (int e = output_of(c)->write_record(record)) fatal(e, Statement::Write, c ? c->name : "CON");
}

RecordReader& UnitTable::begin_read(int unit) {
  Connection* c = find(unit);
  if (c && c->device == Device::None) return c->reader;
  if (c && c->device != Device::Console) return empty_reader_;
  int e = kOk;
  if (shared_) e = out_.end_line_if_open();
  if (e == kOk) e = out_.flush();  // a prompt is seen before its answer is read
  if (e != kOk) fatal(e, Statement::Write, "CON");
  return console_reader_;
}

void UnitTable::end_read(int unit, bool run_goes_on) {
  Connection* c = find(unit);
  if (c && c->device == Device::None) {
    // The rest of a file's line is skipped only for a statement that goes on:
    // a line without end, such as an endless stream, is never read in vain.
    if (run_goes_on) c->reader.end_record();
    return;
  }
  if (c && c->device != Device::Console) return;
  console_reader_.end_record();
  if (shared_) out_.set_line_open(false);  // the echo of Enter has ended the line
}

void UnitTable::flush(int unit) {
  Connection* c = find(unit);
  int e = (c && c->device == Device::None) ? c->file.flush() : output_of(c)->flush();
  if (e != kOk) fatal(e, Statement::Write, name_of(unit));
}

int UnitTable::read_bytes(int unit, void* dst, std::size_t n, bool want_eof, std::size_t* got) {
  Connection* c = find(unit);
  if (got) *got = 0;
  int r = (c && c->device == Device::None) ? c->file.read_exact(dst, n, got) : kEndOfFile;
  if (r == kEndOfFile && want_eof) return r;
  if (r == kEndOfFile) fatal(kErrEndOfFile, Statement::Read, name_of(unit));
  if (r != kOk) fatal(r, Statement::Read, name_of(unit));
  return kOk;
}

void UnitTable::write_bytes(int unit, const void* src, std::size_t n) {
  Connection* c = find(unit);
  int e;
  if (c && c->device == Device::None) {
    e = c->file.write(src, n);
  } else {
    e = output_of(c)->write_raw(std::string_view(static_cast<const char*>(src), n));
  }
  if (e != kOk) fatal(e, Statement::Write, name_of(unit));
}

}  // namespace recio
