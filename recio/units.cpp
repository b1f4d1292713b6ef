#include "recio/units.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "recio/field_edit.h"
#include "recio/text.h"

namespace recio {
namespace {

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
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

UnitTable::UnitTable(std::vector<std::string> args, bool stdin_is_device, bool stdout_is_device)
    : args_(std::move(args)), shared_(stdin_is_device && stdout_is_device), in_(0, stdin_is_device) {}

void UnitTable::console_to_standard_error() {
  console_failed(out_.flush());
  out_ = ConsoleOutput(2, true);
  shared_ = false;
}

void UnitTable::console_failed(int e) {
  if (e != kOk && console_failure_ == kOk) console_failure_ = e;
}

UnitTable::Connection* UnitTable::find(int unit) const {
  if (last_found_ && last_found_->unit == unit) return last_found_;
  for (const auto& s : slots_)
    if (s && s->unit == unit) return last_found_ = s.get();
  return nullptr;
}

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
int UnitTable::missing_name(int unit, std::string& name) {
  for (;;) {
    if (next_arg_ < args_.size()) {
      name = args_[next_arg_++];
    } else {
      int e = out_.end_line_if_open();
      if (e == kOk) e = out_.write_raw("File name missing or blank - please enter file name\r\nUNIT ");
      char digits[11];
      edit_integer(digits, unit);
      if (e == kOk) e = out_.write_raw(trim_blanks(std::string_view(digits, 11)));
      if (e == kOk) e = out_.write_raw("? ");
      if (e == kOk) e = out_.flush();
      if (e != kOk) {
        console_failed(e);
        return e;
      }
      int r = in_.read_line(name);
      if (r == kEndOfFile) return kErrEndOfFile;
      if (r != kOk) return r;
    }
    name = std::string(trim_blanks(name));
    if (!name.empty()) return kOk;
  }
}

int UnitTable::open(int unit, std::string_view given, const OpenSpec& spec, std::string& name) {
  name = trim_blanks(given);
  if (unit < -32767 || unit > 32767) return kErrUnitOutOfRange;
  if (name.empty()) {
    if (int e = missing_name(unit, name)) {
      name.clear();
      return e;
    }
  }
  // A name is held whole; one longer than any name is refused, never cut.
  if (name.size() > FileName::kMaxName) return kErrInvalidName;
  Connection* mine = find(unit);
  int device = device_of(name);
  if (device == -1) return kErrNoSuchDevice;

  // One file, one unit (the null device excepted).
  FileIdentity id;
  bool exists = false;
  if (device == -2) {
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
    return kErrAlreadyConnected;
  }
  if (mine) {
    if (int e = close(unit)) return e;
  }
  auto free_slot = std::find_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s; });
  if (free_slot == slots_.end()) return kErrTooManyUnits;

  auto c = std::make_unique<Connection>();
  c->unit = unit;
  c->name = name;
  c->form = spec.form;
  if (device >= 0) {
    c->device = static_cast<Device>(device + 1);
  } else {
    if (int e = c->file.open(name, spec.status, spec.use)) return e;
    c->file.set_text_mode(spec.form == Form::Text);
    c->reader.attach(&c->file);
  }
  *free_slot = std::move(c);
  return kOk;
}

int UnitTable::close(int unit) {
  auto slot = std::find_if(slots_.begin(), slots_.end(), [unit](const auto& s) { return s && s->unit == unit; });
  if (slot == slots_.end()) return kOk;
  std::unique_ptr<Connection> c = std::move(*slot);  // the unit is free whatever happens
  last_found_ = nullptr;
  if (c->device == Device::None) return c->file.close();
  ConsoleOutput& out = output_of(c->device);
  if (c->form != Form::Text || !out.line_open()) return kOk;
  out.set_line_open(false);
  return out.write_raw("\r\n");
}

void UnitTable::close_all_quietly() {
  for (int unit : connected_units()) (void)close(unit);
  (void)out_.end_line_if_open();
  (void)out_.flush();
}

std::string_view UnitTable::name_of(int unit) const {
  Connection* c = find(unit);
  return c ? std::string_view(c->name) : std::string_view("CON");
}

int UnitTable::write_record(int unit, std::string_view record) {
  Route r = route(unit);
  if (r.file) {
    FileStream& f = r.file->file;
    if (!f.writing()) r.file->reader.sync();
    return f.write_line(record);
  }
  if (r.device == Device::Error) console_failed(out_.flush());  // keep the order of the two streams
  return output_of(r.device).write_record(record);
}

RecordReader& UnitTable::begin_read(int unit) {
  Route r = route(unit);
  if (r.file) {
    r.file->reader.clear_failure();
    return r.file->reader;
  }
  if (r.device != Device::Console) return empty_reader_;
  int e = kOk;
  if (shared_) e = out_.end_line_if_open();
  if (e == kOk) e = out_.flush();  // a prompt is seen before its answer is read
  console_failed(e);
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
  console_reader_.end_record();
  if (shared_) out_.set_line_open(false);  // the echo of Enter has ended the line
}

int UnitTable::flush(int unit) {
  Route r = route(unit);
  return r.file ? r.file->file.flush() : output_of(r.device).flush();
}

int UnitTable::read_bytes(int unit, void* dst, std::size_t n, std::size_t* got) {
  if (got) *got = 0;
  Route r = route(unit);
  return r.file ? r.file->file.read_exact(dst, n, got) : kEndOfFile;
}

int UnitTable::write_bytes(int unit, const void* src, std::size_t n) {
  Route r = route(unit);
  if (r.file) return r.file->file.write(src, n);
  return output_of(r.device).write_raw(std::string_view(static_cast<const char*>(src), n));
}

}  // namespace recio
