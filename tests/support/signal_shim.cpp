// Loaded with LD_PRELOAD into a run of the program: on the Nth write to one
// of the program's temporary output files (SPCCONV_SIGNAL_AT_WRITE=N, from
// 1), the process receives the signal SPCCONV_SIGNAL (a number, SIGTERM when
// not given) just before the bytes would go out, as if the user or the
// system had sent it there.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool is_temporary_output(int fd) {
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  return std::strstr(target, ".spcconv-") != nullptr;
}

long number_of(const char* variable, long otherwise) {
  const char* v = std::getenv(variable);
  return v && *v ? std::atol(v) : otherwise;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t count) {
  using Write = ssize_t (*)(int, const void*, size_t);
  static Write real = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
  static long at = number_of("SPCCONV_SIGNAL_AT_WRITE", 0);
  static int sig = static_cast<int>(number_of("SPCCONV_SIGNAL", SIGTERM));
  static std::atomic<long> seen{0};  // writes of several threads at once (-j)
  if (at > 0 && fd > 2 && is_temporary_output(fd) && ++seen == at) ::raise(sig);
  return real(fd, buf, count);
}
