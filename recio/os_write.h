// Handing bytes to the operating system: the whole block, retried after
// interruptions, with a refusal turned into its status.
#pragma once

#include <cstddef>

#include "recio/status.h"

namespace recio {

// Disk full for a full disk, a quota or a file-size limit; a refused write
// otherwise, with the system's error number.
Status write_error(int errno_value);
// Writes all n bytes to fd.
Status write_fully(int fd, const char* p, std::size_t n);
// The same with SIGPIPE and SIGXFSZ held back from the calling thread: a
// closed pipe or a file-size limit is then only the failing write it is, and
// a signal the write raised is taken back before it is delivered, so that
// the process's handling of signals stays its own (the library's writes; the
// program ignores both signals instead).
Status write_fully_quietly(int fd, const char* p, std::size_t n);

}  // namespace recio
