// A file's identity, a header of its own for the headers that hold one
// without calling the system (platform/system.h calls it).
#pragma once

#include <compare>
#include <cstdint>

namespace platform {

// A file's identity on its machine: device and inode, or on Windows the
// volume's serial number and the file's index. Two names of one file have
// one identity.
struct FileId {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  auto operator<=>(const FileId&) const = default;
};

}  // namespace platform
