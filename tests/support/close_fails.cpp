// Loaded into the program with LD_PRELOAD by the tests: close() of a file
// whose name matches the value of SPCCONV_FAIL_CLOSE (the whole path, or its
// last part; a shell pattern, for a temporary file's name) closes it, then
// fails with EIO, as a network file system may when it writes out at close
// what it had cached. Every other close is the system's.
#include <dlfcn.h>
#include <fnmatch.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool named(int fd, const char* name) {
  char link[64], path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = '\0';
  const char* last = std::strrchr(path, '/');
  return ::fnmatch(name, path, 0) == 0 || (last && ::fnmatch(name, last + 1, 0) == 0);
}

}  // namespace

extern "C" int close(int fd) {
  using Close = int (*)(int);
  static const Close real = reinterpret_cast<Close>(::dlsym(RTLD_NEXT, "close"));
  const char* name = std::getenv("SPCCONV_FAIL_CLOSE");
  const bool fail = name && *name && named(fd, name);
  const int r = real(fd);
  if (!fail || r != 0) return r;
  errno = EIO;
  return -1;
}
