// Handing bytes to the operating system: the whole block, retried after
// interruptions, with a refusal turned into its error number.
#pragma once

#include <cstddef>

namespace recio {

// 6422 when the disk is full, 6421 for any other refusal.
int write_error(int errno_value);
// Writes all n bytes to fd; returns 0 or the error number of the refusal.
int write_fully(int fd, const char* p, std::size_t n);

}  // namespace recio
