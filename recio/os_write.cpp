/*
 * Loops over partial writes until a block is out, turning a refusal's errno into a Status.
 */
#include "recio/os_write.h"

#include <cerrno>

#include "platform/system.h"

namespace recio {

Status write_error(int errno_value) {
  if (platform::is_no_room(errno_value)) return {Condition::DiskFull, errno_value};
  return {Condition::WriteRefused, errno_value};
}

Status write_fully(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    long long k = platform::write_some(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return write_error(errno);
    }
    // A write may take only part: with 600 of 1000 bytes taken, the next pass offers 400.
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return kOk;
}

Status write_fully_quietly(int fd, const char* p, std::size_t n) {
  platform::QuietWrites quiet;
  const Status e = write_fully(fd, p, n);
  // The status already holds errno, so take_back cannot alter the report.
  if (e) quiet.take_back();
  return e;
}

}  // namespace recio
