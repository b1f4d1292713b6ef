#include "recio/os_write.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace recio {

Status write_error(int errno_value) {
  switch (errno_value) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return {Condition::DiskFull, errno_value};
    default: return {Condition::WriteRefused, errno_value};
  }
}

Status write_fully(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return write_error(errno);
    }
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return kOk;
}

Status write_fully_quietly(int fd, const char* p, std::size_t n) {
  sigset_t quiet, old, before;
  sigemptyset(&quiet);
  sigaddset(&quiet, SIGPIPE);
  sigaddset(&quiet, SIGXFSZ);
  pthread_sigmask(SIG_BLOCK, &quiet, &old);
  sigpending(&before);
  const Status e = write_fully(fd, p, n);
  if (e) {
    for (int sig : {SIGPIPE, SIGXFSZ}) {
      sigset_t now, one;
      sigpending(&now);
      if (sigismember(&before, sig) || !sigismember(&now, sig)) continue;  // not this write's
      sigemptyset(&one);
      sigaddset(&one, sig);
      const timespec at_once{0, 0};
      (void)sigtimedwait(&one, nullptr, &at_once);
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return e;
}

}  // namespace recio
