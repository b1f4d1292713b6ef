#include "cli/output_file.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <utility>

#include "cli/plan.h"
#include "platform/system.h"
#include "recio/os_write.h"
#include "recio/process.h"
#include "recio/status.h"

namespace cli {
namespace {

// The temporary files a signal must remove. Each slot holds a name allocated
// before it is published, or nullptr; whoever takes a name out of its slot
// (the handler, or the file once it is done with it) owns it, so that no
// thread frees a name that the handler is reading.
constexpr int kSlots = 1 << 14;
std::atomic<char*> g_pending[kSlots];
std::atomic<int> g_used{0};
// The conversions of several threads create temporary files while a signal
// may come to any thread. The handler marks the run as ending, waits for the
// creations under way on other threads, and then removes what the table
// names: a file created after it looked would be left behind. A thread holds
// the ending signals back while it creates one, so that the handler never
// waits for its own thread; nothing in that window allocates or takes a lock
// the handler's thread could hold.
std::atomic<bool> g_ending{false};
std::atomic<int> g_creating{0};

// Publishes the name (allocated by the caller) and returns its slot, -1 when
// the table is full. The name is the buffer the file's name is made in, so that no
// moment passes between the file's creation and the handler's knowing of it.
int publish(char* name) {
  for (int i = 0; i < kSlots; ++i) {
    char* expected = nullptr;
    if (g_pending[i].compare_exchange_strong(expected, name)) {
      for (int used = g_used.load(); used <= i && !g_used.compare_exchange_weak(used, i + 1);) {
      }
      return i;
    }
  }
  return -1;
}

void unpublish(int slot) {
  // The slot is emptied before the name is freed, so a handler interrupting this thread in between
  // finds nullptr and not freed memory.
  if (slot >= 0) std::free(g_pending[slot].exchange(nullptr));
}

// What the end of the process by a signal or a console event does first.
void remove_pending() {
  g_ending.store(true);
  // Other threads' creations take a few system calls; the bound only keeps a
  // hung file system from holding the end back for ever.
  for (long spins = 0; g_creating.load() != 0 && spins < 100'000'000; ++spins) {
  }
  const int used = g_used.load();
  for (int i = 0; i < used; ++i)
    if (char* p = g_pending[i].exchange(nullptr)) platform::remove_name(p);
}

std::string system_reason(const std::string& what) { return what + ": " + recio::system_words(errno); }

// The ending signals held back in this thread while it creates a temporary
// file; open() says whether the run goes on (the handler has not begun).
class CreationWindow {
 public:
  CreationWindow() {
    g_creating.fetch_add(1);
    open_ = !g_ending.load();
  }
  ~CreationWindow() { g_creating.fetch_sub(1); }
  CreationWindow(const CreationWindow&) = delete;
  CreationWindow& operator=(const CreationWindow&) = delete;
  bool open() const { return open_; }

 private:
  const platform::EndingsHeld held_;  // before the count, and released after it
  bool open_;
};

// Why a descriptor cannot take the output: closed (before the start too,
// though the null device stands in for it now) or open for reading only.
std::string cannot_write_to(int fd) {
  if (recio::closed_at_start(fd) || !platform::descriptor_writes(fd))
    return recio::describe({recio::Condition::WriteRefused, EBADF});
  return {};
}

}  // namespace

OutputFile::OutputFile(std::string destination) : destination_(std::move(destination)) {
  namespace fs = std::filesystem;
  const std::string scratch = platform::scratch_folder();
  if (std::optional<int> fd = descriptor_named(destination_)) {
    direct_ = *fd;
    failure_ = cannot_write_to(direct_);
    if (failure_.empty()) create(scratch, "output", false);
    return;
  }
  std::string target = destination_;
  if (platform::is_link(target)) {
    // A link to a file replaces that file, in its own folder; one that leads
    // nowhere is not followed (a new file would appear where it points).
    target = platform::resolved(destination_);
    if (target.empty()) {
      failure_ = errno == ENOENT ? "a symbolic link to a file that does not exist: nothing is written through it"
                                 : system_reason("cannot follow the symbolic link");
      return;
    }
  }
  target_ = target;
  const platform::Kind kind = platform::info_of(target).kind;
  if (kind == platform::Kind::Other) {  // a device, a FIFO, a socket: written to, never replaced
    create(scratch, "output", false);
    return;
  }
  // A file the user may not write is not replaced, as cp does not replace it
  // (root may write every file, and replaces it).
  if (kind != platform::Kind::Missing && platform::read_only(target)) {
    failure_ = "the file is read-only: it is not replaced";
    return;
  }
  replace_ = true;
  const fs::path p = platform::path_of(target);
  create(p.has_parent_path() ? platform::name_of(p.parent_path()) : ".", platform::name_of(p.filename()), true);
}

// Creates the temporary file in the folder, named after the base when the
// folder's names are long enough for that; an unnamed one is unlinked at
// once, and no signal or crash can leave it behind.
void OutputFile::create(const std::string& folder, const std::string& base, bool named) {
  const std::string suffix = ".spcconv-XXXXXX";
  const bool fits = 1 + base.size() + suffix.size() <= platform::longest_name(folder);
  const std::string pattern = folder + "/" + (fits ? "." + base : std::string()) + suffix;
  // The table's copy, allocated before the window.
  char* name = static_cast<char*>(std::malloc(pattern.size() + 1));
  if (!name) throw std::bad_alloc();
  std::memcpy(name, pattern.c_str(), pattern.size() + 1);
  bool ending = false;
  int error = 0;
  {
    const CreationWindow window;
    ending = !window.open();
    if (!ending) {
      slot_ = publish(name);
      // A named file the table cannot hold is not made: a signal would leave it.
      if (slot_ >= 0 || !named) fd_ = platform::create_temporary(name, named);
      error = errno;
    }
  }
  if (fd_ >= 0) {
    temporary_ = name;
  } else if (ending) {
    failure_ = "the run is ending: nothing is written";
  } else if (slot_ < 0 && named) {
    failure_ = "more than " + std::to_string(kSlots) + " outputs wait to be put in place at once: it is not written";
  } else {
    errno = error;
    failure_ = system_reason("cannot create a file in " + folder);
  }
  if (slot_ < 0) {
    std::free(name);  // the table was full: the name is ours still
  } else if (fd_ < 0 || !named) {
    unpublish(slot_);  // it names nothing (now)
    slot_ = -1;
  }
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : destination_(std::move(other.destination_)),
      target_(std::move(other.target_)),
      direct_(other.direct_),
      replace_(other.replace_),
      temporary_(std::exchange(other.temporary_, {})),
      fd_(std::exchange(other.fd_, -1)),
      id_(other.id_),
      failure_(std::move(other.failure_)),
      note_(std::move(other.note_)),
      slot_(std::exchange(other.slot_, -1)),
      present_(other.present_) {}

std::string OutputFile::finish() {
  if (!replace_ || fd_ < 0) return {};
  std::string reason = platform::take_attributes(fd_, target_, note_);
  const platform::FileInfo mine = platform::info_of_descriptor(fd_);
  if (reason.empty() && mine.kind == platform::Kind::Missing) reason = system_reason("cannot examine the output");
  id_ = mine.id;
  if (platform::close_file(fd_) != 0 && reason.empty() && errno != EINTR)
    reason = recio::describe(recio::write_error(errno));
  fd_ = -1;
  if (!reason.empty()) discard();
  return reason;
}

std::string OutputFile::commit(Existing existing) {
  if (replace_ && fd_ >= 0) {
    if (std::string why = finish(); !why.empty()) return why;
  }
  present_ = false;
  std::string reason;
  if (!replace_) {
    reason = copy_out();
  } else {
    // The name is the temporary file's still, unless someone who may change
    // the folder has replaced it: then nothing is put in place.
    int error = 0;
    if (!platform::names_file(temporary_, id_)) {
      reason = "its temporary file was replaced by another meanwhile (others may change the folder): it is not put in place";
      // The name is another's now: it is left to them, never removed.
      unpublish(slot_);
      slot_ = -1;
      temporary_.clear();
    } else if (existing == Existing::Keep) {
      error = platform::rename_unless_present(temporary_, target_);
    } else {
      error = platform::rename_replacing(temporary_, target_);
    }
    if (error == EEXIST && existing == Existing::Keep) {
      present_ = true;  // the caller decides: discard, or commit over it
      return reason;
    }
    if (error != 0) {
      errno = error;
      reason = system_reason("cannot put the output in place");
    }
    if (reason.empty()) {
      unpublish(slot_);
      slot_ = -1;
      temporary_.clear();
      return reason;
    }
  }
  discard();
  return reason;
}

// Copies the finished temporary file to its descriptor or device, from where
// the descriptor stands (a report appended to a file by the shell).
std::string OutputFile::copy_out() {
  int out = direct_;
  if (out < 0) {
    out = platform::open_file(target_, platform::Open::Write);
    if (out < 0) return system_reason("cannot write to it");
    const platform::Kind kind = platform::info_of_descriptor(out).kind;
    if (kind == platform::Kind::Missing || kind == platform::Kind::Regular) {
      platform::close_file(out);
      return "it was replaced by a regular file meanwhile: nothing is written to it";
    }
  }
  std::string reason;
  char buf[64 * 1024];
  for (std::int64_t at = 0;;) {
    long long n = platform::read_at(fd_, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = system_reason("cannot read the finished output");
      break;
    }
    if (n == 0) break;
    if (recio::Status e = recio::write_fully(out, buf, static_cast<std::size_t>(n))) {
      reason = recio::describe(e);
      break;
    }
    at += n;
  }
  if (out != direct_ && platform::close_file(out) != 0 && reason.empty() && errno != EINTR)
    reason = recio::describe(recio::write_error(errno));
  return reason;
}

void OutputFile::discard() {
  if (fd_ >= 0) platform::close_file(fd_);
  fd_ = -1;
  if (replace_ && !temporary_.empty()) platform::remove_name(temporary_.c_str());  // the others have no name
  temporary_.clear();
  unpublish(slot_);
  slot_ = -1;
}

void OutputFile::remove_on_signals() { platform::before_ending(remove_pending); }

}  // namespace cli
