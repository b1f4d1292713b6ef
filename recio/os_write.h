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

}  // namespace recio
