// The system calls of Linux, the BSDs and macOS (platform/system.h).
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/system.h"

namespace platform {
namespace {

Kind kind_of(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return Kind::Regular;
  if (S_ISDIR(st.st_mode)) return Kind::Folder;
  return Kind::Other;
}

FileInfo info_from(const struct stat& st) {
  return {kind_of(st), {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
          static_cast<std::int64_t>(st.st_size)};
}

// The two forms of strerror_r: GNU's returns the text, POSIX's fills the buffer.
[[maybe_unused]] std::string words_of(const char* text, const char*) { return text; }
[[maybe_unused]] std::string words_of(int failed, const char* buffer) {
  return failed == 0 ? buffer : "error " + std::to_string(failed);
}

static_assert(sizeof(sigset_t) <= 128, "QuietWrites keeps two signal sets");

}  // namespace

const char* const kNullDevice = "/dev/null";

std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// macOS tells a folder's case sensitivity; other systems' folders keep case.
bool folder_ignores_case([[maybe_unused]] const std::string& folder) {
#ifdef _PC_CASE_SENSITIVE
  return ::pathconf(folder.c_str(), _PC_CASE_SENSITIVE) == 0;
#else
  return false;
#endif
}

std::string compared_name(const std::string& path) {
  if (!folder_ignores_case(folder_of(path))) return path;
  std::string folded = path;
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

std::optional<std::string> stored_name(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

SystemDevice system_device(const std::string&) { return SystemDevice::None; }

FileInfo info_of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return info_from(st);
}

FileInfo info_of_descriptor(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  return info_from(st);
}

bool is_link(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string resolved(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string r = real;
  std::free(real);
  struct stat st {};
  if (::stat(r.c_str(), &st) != 0) return {};
  return r;
}

bool read_only(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

int open_file(const std::string& path, Open how) {
  switch (how) {
    case Open::Read: return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    case Open::Write: return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    case Open::ReadWrite: return ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    case Open::CreateNew: return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  }
  return -1;
}

int close_file(int fd) { return ::close(fd); }
long long read_some(int fd, void* buf, std::size_t n) { return ::read(fd, buf, n); }
long long read_at(int fd, void* buf, std::size_t n, std::int64_t offset) {
  return ::pread(fd, buf, n, static_cast<off_t>(offset));
}
long long write_some(int fd, const void* p, std::size_t n) { return ::write(fd, p, n); }
int cut_at(int fd, std::int64_t size) { return ::ftruncate(fd, static_cast<off_t>(size)); }
int seek_to(int fd, std::int64_t offset) { return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0 ? -1 : 0; }

bool is_character_device(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
}
bool is_terminal(int fd) { return ::isatty(fd) == 1; }
bool descriptor_is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }
bool descriptor_writes(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

void open_null_as(int fd) {
  // The lowest free descriptor is this one: the null device takes its place.
  const int null_fd = ::open(kNullDevice, fd == 0 ? O_RDONLY : O_WRONLY);
  if (null_fd >= 0 && null_fd != fd) {
    ::dup2(null_fd, fd);
    ::close(null_fd);
  }
}

void end_process(int code) { ::_exit(code); }

std::string error_words(int e) {
  char buffer[256] = {};
  return words_of(::strerror_r(e, buffer, sizeof buffer), buffer);
}

bool is_no_room(int e) { return e == ENOSPC || e == EDQUOT || e == EFBIG; }
bool is_access_refusal(int e) { return e == EACCES || e == EPERM || e == EROFS || e == ETXTBSY || e == EISDIR; }

std::vector<std::string> arguments(int argc, char** argv) { return std::vector<std::string>(argv + 1, argv + argc); }

namespace {

// The process's umask. Reading it sets it, which no thread may do while
// others create files, and a library loaded into a process of threads
// never does: the program reads it once as it starts, before any thread.
std::atomic<int> g_umask{-1};

mode_t read_umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

mode_t process_umask() {
  const int known = g_umask.load();
  if (known >= 0) return static_cast<mode_t>(known);
  const mode_t mask = read_umask();  // a caller that never prepared the process
  g_umask.store(static_cast<int>(mask));
  return mask;
}

}  // namespace

void prepare_descriptors() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  g_umask.store(static_cast<int>(read_umask()));
}

QuietWrites::QuietWrites() {
  sigset_t quiet;
  sigemptyset(&quiet);
  sigaddset(&quiet, SIGPIPE);
  sigaddset(&quiet, SIGXFSZ);
  pthread_sigmask(SIG_BLOCK, &quiet, reinterpret_cast<sigset_t*>(old_));
  sigpending(reinterpret_cast<sigset_t*>(before_));
}

QuietWrites::~QuietWrites() { pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(old_), nullptr); }

void QuietWrites::take_back() {
  const sigset_t* before = reinterpret_cast<const sigset_t*>(before_);
  for (int sig : {SIGPIPE, SIGXFSZ}) {
    sigset_t now, one;
    sigpending(&now);
    if (sigismember(before, sig) || !sigismember(&now, sig)) continue;  // not this write's
    sigemptyset(&one);
    sigaddset(&one, sig);
#ifdef __APPLE__
    int taken;  // macOS has no sigtimedwait; the signal is known to be pending
    (void)sigwait(&one, &taken);
#else
    const timespec at_once{0, 0};
    (void)sigtimedwait(&one, nullptr, &at_once);
#endif
  }
}

std::string scratch_folder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

std::size_t longest_name(const std::string& folder) {
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return static_cast<std::size_t>(longest > 0 ? longest : NAME_MAX);
}

int create_temporary(char* pattern, bool named) {
  const int fd = ::mkstemp(pattern);
  if (fd >= 0) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  if (fd >= 0 && !named) ::unlink(pattern);
  return fd;
}

std::string take_attributes(int fd, const std::string& replaced, std::string& note) {
  auto failed = [](const char* what) { return std::string(what) + ": " + error_words(errno); };
  struct stat old {};
  if (::stat(replaced.c_str(), &old) != 0)
    return ::fchmod(fd, 0666 & ~process_umask()) == 0 ? std::string() : failed("cannot set the new file's permissions");
  // The owner is who may give a file away (root): another user's file
  // becomes the user's, in the old group where the user belongs to it.
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  mode_t mode = old.st_mode & 07777;
  struct stat now {};
  const bool known = ::fstat(fd, &now) == 0;
  // A set-user-ID or set-group-ID bit runs the file as its owner or group:
  // never kept for an owner or group the file has not.
  const bool other_owner = !known || now.st_uid != old.st_uid, other_group = !known || now.st_gid != old.st_gid;
  std::string lost;
  if (other_owner && (mode & S_ISUID)) {
    mode &= ~static_cast<mode_t>(S_ISUID);
    lost = "the owner of the file it replaces cannot be kept, and its set-user-ID bit is left out";
  }
  if (other_group && (mode & (S_ISGID | 070))) {  // nor what the old file let its group do
    mode &= ~static_cast<mode_t>(S_ISGID | 070);
    lost += (lost.empty() ? "" : "; ") +
            std::string("the group of the file it replaces cannot be kept, and its permissions for that group are left out");
  }
  if (!lost.empty()) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode));
    note = std::string("written with mode ") + octal + ": " + lost;
  }
  return ::fchmod(fd, mode) == 0 ? std::string() : failed("cannot keep the file's permissions");
}

bool name_exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool names_file(const std::string& path, const FileId& id) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && info_from(st).id == id;
}

int rename_replacing(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// The system's rename that never replaces, else a hard link and the
// temporary name's removal, else (a file system of neither) a look before an
// ordinary rename.
int rename_unless_present(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  if (name_exists(to)) return EEXIST;
  return rename_replacing(from, to);
}

void remove_name(const char* path) { ::unlink(path); }

namespace {

// The signals that end a run and that a program can catch. SIGPIPE and
// SIGXFSZ are not among them: the program ignores them, so that a closed
// pipe or a file-size limit is a failing write, whose failure removes the file.
constexpr int kEndingSignals[] = {SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGALRM,
                                  SIGVTALRM, SIGPROF, SIGXCPU, SIGUSR1, SIGUSR2};
void (*g_remove)() = nullptr;

extern "C" void remove_and_die(int sig) {
  if (g_remove) g_remove();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

EndingsHeld::EndingsHeld() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int sig : kEndingSignals) sigaddset(&ending, sig);
  ::pthread_sigmask(SIG_BLOCK, &ending, reinterpret_cast<sigset_t*>(before_));
}

EndingsHeld::~EndingsHeld() { ::pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(before_), nullptr); }

void before_ending(void (*remove)()) {
  g_remove = remove;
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

}  // namespace platform
