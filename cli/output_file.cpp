#include "cli/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <utility>

#include "cli/plan.h"
#include "recio/os_write.h"
#include "recio/process.h"
#include "recio/status.h"

namespace cli {
namespace {

// The signals that end a run and that a program can catch. SIGPIPE and
// SIGXFSZ are not among them: the whole program ignores them, so that a
// closed pipe or a file-size limit is a failing write, whose failure removes
// the file.
constexpr int kEndingSignals[] = {SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGALRM,
                                  SIGVTALRM, SIGPROF, SIGXCPU, SIGUSR1, SIGUSR2};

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
// the table is full. The name is the buffer mkstemp fills in, so that no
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
  if (slot >= 0) std::free(g_pending[slot].exchange(nullptr));
}

extern "C" void remove_and_die(int sig) {
  g_ending.store(true);
  // Other threads' creations take a few system calls; the bound only keeps a
  // hung file system from holding the end back for ever.
  for (long spins = 0; g_creating.load() != 0 && spins < 100'000'000; ++spins) {
  }
  const int used = g_used.load();
  for (int i = 0; i < used; ++i)
    if (char* p = g_pending[i].exchange(nullptr)) ::unlink(p);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// The process's umask, read once before main: reading it sets it, which no
// thread may do while others create files.
const mode_t g_umask = [] {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}();

mode_t creation_mode() { return 0666 & ~g_umask; }

std::string system_reason(const std::string& what) { return what + ": " + recio::system_words(errno); }

// The ending signals held back in this thread while it creates a temporary
// file; open() says whether the run goes on (the handler has not begun).
class CreationWindow {
 public:
  CreationWindow() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int sig : kEndingSignals) sigaddset(&ending, sig);
    ::pthread_sigmask(SIG_BLOCK, &ending, &before_);
    g_creating.fetch_add(1);
    open_ = !g_ending.load();
  }
  ~CreationWindow() {
    g_creating.fetch_sub(1);
    ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  CreationWindow(const CreationWindow&) = delete;
  CreationWindow& operator=(const CreationWindow&) = delete;
  bool open() const { return open_; }

 private:
  sigset_t before_;
  bool open_;
};

// Renames without replacing: a name that exists meanwhile is left to
// whoever has it (EEXIST). The system's rename that never replaces, else a
// hard link and the temporary name's removal, else (a file system of
// neither) a look before an ordinary rename.
int rename_unless_present(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
  if (::link(from, to) == 0) {
    ::unlink(from);
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  struct stat st {};
  if (::lstat(to, &st) == 0) return EEXIST;
  return ::rename(from, to) == 0 ? 0 : errno;
}

// Why a descriptor cannot take the output: closed (before the start too,
// though the null device stands in for it now) or open for reading only.
std::string cannot_write_to(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (recio::closed_at_start(fd) || flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
    return recio::describe({recio::Condition::WriteRefused, EBADF});
  return {};
}

}  // namespace

OutputFile::OutputFile(std::string destination) : destination_(std::move(destination)) {
  namespace fs = std::filesystem;
  const char* tmp = std::getenv("TMPDIR");
  const std::string scratch = tmp && *tmp ? tmp : "/tmp";
  if (std::optional<int> fd = descriptor_named(destination_)) {
    direct_ = *fd;
    failure_ = cannot_write_to(direct_);
    if (failure_.empty()) create(scratch, "output", false);
    return;
  }
  std::string target = destination_;
  struct stat st {};
  bool exists = ::lstat(target.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode)) {
    // A link to a file replaces that file, in its own folder; one that leads
    // nowhere is not followed (a new file would appear where it points).
    char* real = ::realpath(destination_.c_str(), nullptr);
    if (!real || ::stat(real, &st) != 0) {
      failure_ = errno == ENOENT ? "a symbolic link to a file that does not exist: nothing is written through it"
                                 : system_reason("cannot follow the symbolic link");
      std::free(real);
      return;
    }
    target = real;
    std::free(real);
  }
  target_ = target;
  if (exists && !S_ISREG(st.st_mode)) {  // a device, a FIFO, a socket: written to, never replaced
    create(scratch, "output", false);
    return;
  }
  // A file the user may not write is not replaced, as cp does not replace it
  // (root may write every file, and replaces it).
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES) {
    failure_ = "the file is read-only: it is not replaced";
    return;
  }
  replace_ = true;
  const fs::path p(target);
  create(p.has_parent_path() ? p.parent_path().string() : ".", p.filename().string(), true);
}

// Creates the temporary file in the folder, named after the base when the
// folder's names are long enough for that; an unnamed one is unlinked at
// once, and no signal or crash can leave it behind.
void OutputFile::create(const std::string& folder, const std::string& base, bool named) {
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  const std::string suffix = ".spcconv-XXXXXX";
  const bool fits = 1 + base.size() + suffix.size() <= static_cast<std::size_t>(longest > 0 ? longest : NAME_MAX);
  const std::string pattern = folder + "/" + (fits ? "." + base : std::string()) + suffix;
  char* name = ::strdup(pattern.c_str());  // the table's copy, allocated before the window
  if (!name) throw std::bad_alloc();
  bool ending = false;
  int error = 0;
  {
    const CreationWindow window;
    ending = !window.open();
    if (!ending) {
      slot_ = publish(name);
      fd_ = ::mkstemp(name);
      error = errno;
      if (fd_ >= 0 && !named) ::unlink(name);
    }
  }
  if (fd_ >= 0) {
    temporary_ = name;
  } else {
    errno = error;
    failure_ = ending ? "the run is ending: nothing is written" : system_reason("cannot create a file in " + folder);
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
      dev_(other.dev_),
      ino_(other.ino_),
      failure_(std::move(other.failure_)),
      note_(std::move(other.note_)),
      slot_(std::exchange(other.slot_, -1)),
      present_(other.present_) {}

std::string OutputFile::finish() {
  if (!replace_ || fd_ < 0) return {};
  std::string reason;
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0) {
    // The owner is who may give a file away (root): another user's file
    // becomes the user's, in the old group where the user belongs to it.
    if (::fchown(fd_, old.st_uid, old.st_gid) != 0) (void)!::fchown(fd_, static_cast<uid_t>(-1), old.st_gid);
    mode_t mode = old.st_mode & 07777;
    struct stat now {};
    if (::fstat(fd_, &now) == 0 && now.st_gid != old.st_gid && (mode & 070) != 0) {
      // What the old file let its group do, the new one's group may not.
      mode &= ~static_cast<mode_t>(070);
      char octal[8];
      std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode));
      note_ = std::string("written with mode ") + octal +
              ": the group of the file it replaces cannot be kept, and its permissions for that group are left out";
    }
    if (::fchmod(fd_, mode) != 0) reason = system_reason("cannot keep the file's permissions");
  } else if (::fchmod(fd_, creation_mode()) != 0) {
    reason = system_reason("cannot set the new file's permissions");
  }
  struct stat mine {};
  if (reason.empty() && ::fstat(fd_, &mine) != 0) reason = system_reason("cannot examine the output");
  dev_ = mine.st_dev;
  ino_ = mine.st_ino;
  if (::close(fd_) != 0 && reason.empty() && errno != EINTR) reason = recio::describe(recio::write_error(errno));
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
    struct stat st {};
    int error = 0;
    if (::lstat(temporary_.c_str(), &st) != 0 || st.st_dev != dev_ || st.st_ino != ino_)
      reason = "its temporary file was replaced by another meanwhile (others may change the folder): it is not put in place";
    else if (existing == Existing::Keep)
      error = rename_unless_present(temporary_.c_str(), target_.c_str());
    else if (::rename(temporary_.c_str(), target_.c_str()) != 0)
      error = errno;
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
    out = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (out < 0) return system_reason("cannot write to it");
    if (::fstat(out, &st) != 0 || S_ISREG(st.st_mode)) {
      ::close(out);
      return "it was replaced by a regular file meanwhile: nothing is written to it";
    }
  }
  std::string reason;
  char buf[64 * 1024];
  for (off_t at = 0;;) {
    ssize_t n = ::pread(fd_, buf, sizeof buf, at);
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
  if (out != direct_ && ::close(out) != 0 && reason.empty() && errno != EINTR)
    reason = recio::describe(recio::write_error(errno));
  return reason;
}

void OutputFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (replace_ && !temporary_.empty()) ::unlink(temporary_.c_str());  // the others have no name
  temporary_.clear();
  unpublish(slot_);
  slot_ = -1;
}

void OutputFile::remove_on_signals() {
  struct sigaction sa {};
  sa.sa_handler = remove_and_die;
  sigemptyset(&sa.sa_mask);
  for (int sig : kEndingSignals) sigaddset(&sa.sa_mask, sig);  // one handler at a time
  for (int sig : kEndingSignals) {
    struct sigaction old {};
    ::sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // a signal the caller ignores stays ignored (nohup)
    ::sigaction(sig, &sa, nullptr);
  }
}

}  // namespace cli
