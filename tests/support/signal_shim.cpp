// Loaded with LD_PRELOAD into a run of the program: on the Nth write to one
// of the program's temporary output files (SPCCONV_TERM_AT_WRITE=N, from 1),
// the process receives SIGTERM just before the bytes would go out, as if
// the user had ended it there.
#include <dlfcn.h>
#include <unistd.h>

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

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t count) {
  using Write = ssize_t (*)(int, const void*, size_t);
  static Write real = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
  static long at = [] {
    const char* v = std::getenv("SPCCONV_TERM_AT_WRITE");
    return v ? std::atol(v) : 0L;
  }();
  static long seen = 0;
  if (at > 0 && fd > 2 && is_temporary_output(fd) && ++seen == at) ::raise(SIGTERM);
  return real(fd, buf, count);
}
