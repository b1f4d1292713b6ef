#include "recio/process.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/system.h"

namespace recio {
namespace {

// Enough for the exception of a failed allocation and the work of reporting it.
// The conversions of several threads may fail at once: the one that takes it
// throws, the others find none.
constexpr std::size_t kReserve = 256 * 1024;
std::atomic<void*> reserve{nullptr};
bool closed[3] = {false, false, false};

void out_of_memory() {
  if (void* mine = reserve.exchange(nullptr)) {
    std::free(mine);
    throw std::bad_alloc();
  }
  static constexpr char kMessage[] = "spcconv: out of memory\n";
  (void)platform::write_some(2, kMessage, sizeof kMessage - 1);
  platform::end_process(1);
}

}  // namespace

void restore_memory_reserve() {
  if (reserve.load()) return;
  void* fresh = std::malloc(kReserve);
  void* none = nullptr;
  if (!reserve.compare_exchange_strong(none, fresh)) std::free(fresh);  // another thread set one aside meanwhile
}

bool closed_at_start(int fd) { return fd >= 0 && fd <= 2 && closed[fd]; }

void prepare_process() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (platform::descriptor_is_open(fd)) continue;
    closed[fd] = true;
    platform::open_null_as(fd);
  }
  platform::prepare_descriptors();
  restore_memory_reserve();
  std::set_new_handler(out_of_memory);
}

}  // namespace recio
