// Loaded with LD_PRELOAD into a run of the program by the tests: at one step
// of putting a temporary output in place (SPCCONV_STEP), runs the shell
// command SPCCONV_STEP_COMMAND, with the temporary file's name as $1, in a
// child process as user nobody, and waits for it. That user stands for
// another who may change the output's folder: what the command does to the
// temporary file's name between two steps must reach no other file.
//   created      just after mkstemp made the temporary file
//   permissions  just before its owner or mode is first set (by name or by
//                descriptor)
// The command runs once, at the first such moment.
#include <dlfcn.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool is_temporary(const char* path) { return path && std::strstr(path, ".spcconv-") != nullptr; }

std::string path_of(int fd) {
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return {};
  return std::string(target, static_cast<std::size_t>(n));
}

void at_step(const char* step, const char* path) {
  static bool done = false;
  const char* wanted = std::getenv("SPCCONV_STEP");
  const char* command = std::getenv("SPCCONV_STEP_COMMAND");
  if (done || !wanted || !command || std::strcmp(wanted, step) != 0 || !is_temporary(path)) return;
  done = true;
  const pid_t pid = ::fork();
  if (pid == 0) {
    constexpr uid_t kNobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(125);
    // The shell is the machine's own: this library is not for it (under an
    // emulator it is not even of its machine).
    ::unsetenv("LD_PRELOAD");
    ::execl("/bin/sh", "sh", "-c", command, "sh", path, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (pid > 0) ::waitpid(pid, &status, 0);
}

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int mkstemp(char* pattern) {
  static const auto next = real<int (*)(char*)>("mkstemp");
  const int fd = next(pattern);
  if (fd >= 0) at_step("created", pattern);
  return fd;
}

extern "C" int chmod(const char* path, mode_t mode) {
  static const auto next = real<int (*)(const char*, mode_t)>("chmod");
  at_step("permissions", path);
  return next(path, mode);
}

extern "C" int chown(const char* path, uid_t uid, gid_t gid) {
  static const auto next = real<int (*)(const char*, uid_t, gid_t)>("chown");
  at_step("permissions", path);
  return next(path, uid, gid);
}

extern "C" int fchmod(int fd, mode_t mode) {
  static const auto next = real<int (*)(int, mode_t)>("fchmod");
  at_step("permissions", path_of(fd).c_str());
  return next(fd, mode);
}

extern "C" int fchown(int fd, uid_t uid, gid_t gid) {
  static const auto next = real<int (*)(int, uid_t, gid_t)>("fchown");
  at_step("permissions", path_of(fd).c_str());
  return next(fd, uid, gid);
}
