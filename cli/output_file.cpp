/*
 * Gives an output a temporary file beside its destination, then renames it into place or removes
 * it. The constructor creates the file and publishes its name in a process-wide table; the caller
 * checks failure(), writes to temporary() and calls commit(), and an object destroyed before that
 * discards the file. The table is made of atomics because remove_and_die reads it from inside a
 * signal handler, where a lock could not be taken.
 */
#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "cli/plan.h"
#include "recio/os_write.h"

namespace cli {
namespace {

// The temporary files a signal must remove. The handler only reads it: each
// slot holds a name allocated before it is published, or nullptr.
constexpr int kSlots = 1 << 14;
std::atomic<char*> g_pending[kSlots];
// One more than the highest slot ever taken. It never falls, and it spares the handler a walk over
// the whole table.
std::atomic<int> g_used{0};

// Returns the slot taken, or -1 when memory or slots run out. The output still works then, but a
// signal will not remove its file.
int publish(const std::string& path) {
  char* copy = ::strdup(path.c_str());
  if (!copy) return -1;
  for (int i = 0; i < kSlots; ++i) {
    char* expected = nullptr;
    if (g_pending[i].compare_exchange_strong(expected, copy)) {
      // Raises g_used to at least i + 1: a failed exchange reloads `used`, and the loop ends once
      // another thread has raised it far enough. With used 3 and i 5 it becomes 6.
      for (int used = g_used.load(); used <= i && !g_used.compare_exchange_weak(used, i + 1);) {
      }
      return i;
    }
  }
  std::free(copy);
  return -1;
}

void unpublish(int slot) {
  // The slot is emptied before the name is freed, so a handler interrupting this thread in between
  // finds nullptr and not freed memory.
  if (slot >= 0) std::free(g_pending[slot].exchange(nullptr));
}

extern "C" void remove_and_die(int sig) {
  const int used = g_used.load();
  for (int i = 0; i < used; ++i)
    if (char* p = g_pending[i].load()) ::unlink(p);
  // With the default action restored, the signal raised again ends the process, and the parent
  // sees a death by that signal rather than an ordinary exit.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

mode_t creation_mode() {
  // The mask can be read only by setting it, so it is set to 0 and put back. A mask of 022 gives
  // 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string system_reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// Copies the finished temporary file to standard output.
std::string copy_to_standard_output(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return system_reason("cannot read the finished output");
  std::string reason;
  char buf[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = system_reason("cannot read the finished output");
      break;
    }
    if (n == 0) break;
    if (recio::Status e = recio::write_fully(1, buf, static_cast<std::size_t>(n))) {
      reason = recio::describe(e);
      break;
    }
  }
  ::close(fd);
  return reason;
}

}  // namespace

OutputFile::OutputFile(std::string destination) : destination_(std::move(destination)) {
  namespace fs = std::filesystem;
  std::string folder;
  std::string base = "output";
  if (destination_ == kStandard) {
    const char* tmp = std::getenv("TMPDIR");
    folder = tmp && *tmp ? tmp : "/tmp";
  } else {
    const fs::path p(destination_);
    folder = p.has_parent_path() ? p.parent_path().string() : ".";
    base = p.filename().string();
  }
  // The same folder means the same file system, which rename needs. "out/map.xy" gives
  // "out/.map.xy.spcconv-" and six characters that mkstemp fills in.
  std::string pattern = folder + "/." + base + ".spcconv-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    failure_ = system_reason("cannot create a file in " + folder);
    return;
  }
  ::close(fd);
  temporary_ = pattern;
  slot_ = publish(temporary_);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : destination_(std::move(other.destination_)),
      temporary_(std::exchange(other.temporary_, {})),
      failure_(std::move(other.failure_)),
      slot_(std::exchange(other.slot_, -1)) {}

std::string OutputFile::commit() {
  std::string reason;
  if (destination_ == kStandard) {
    reason = copy_to_standard_output(temporary_);
  } else {
    struct stat old {};
    // mkstemp creates the file readable by its owner alone, so the mode is set before the rename:
    // the destination never appears with the temporary file's narrow mode.
    if (::stat(destination_.c_str(), &old) == 0) {
      if (::chmod(temporary_.c_str(), old.st_mode & 07777) != 0) reason = system_reason("cannot keep the file's permissions");
      if (::chown(temporary_.c_str(), old.st_uid, old.st_gid) != 0) {
      }  // another user's file keeps its mode; its owner is who may change it
    } else if (::chmod(temporary_.c_str(), creation_mode()) != 0) {
      reason = system_reason("cannot set the new file's permissions");
    }
    if (reason.empty() && ::rename(temporary_.c_str(), destination_.c_str()) != 0)
      reason = system_reason("cannot put the output in place");
    if (reason.empty()) {
      unpublish(slot_);
      slot_ = -1;
      // The temporary name no longer exists after the rename; clearing it leaves the destructor
      // nothing to remove. Standard output takes the other way out, through discard(), even on
      // success.
      temporary_.clear();
      return reason;
    }
  }
  discard();
  return reason;
}

void OutputFile::discard() {
  // The file goes before its slot does, so a signal in between still finds the name. A second call
  // finds an empty name and slot -1 and does nothing.
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  unpublish(slot_);
  slot_ = -1;
}

void OutputFile::remove_on_signals() {
  struct sigaction sa {};
  sa.sa_handler = remove_and_die;
  sigemptyset(&sa.sa_mask);
  // SIGPIPE stays ignored, as the whole program has it: a closed pipe makes
  // the write fail, and the failure removes the file.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    ::sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // a signal the caller ignores stays ignored (nohup)
    ::sigaction(sig, &sa, nullptr);
  }
}

}  // namespace cli
