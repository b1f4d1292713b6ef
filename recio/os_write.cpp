/*
 * Hands a block to write(2) piece by piece until none is left, and sorts errno values into
 * disk-full and refused conditions.
 */
#include "recio/os_write.h"

#include <unistd.h>

#include <cerrno>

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
    // A short write goes on at the first byte not yet taken.
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return kOk;
}

}  // namespace recio
