#include "recio/process.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <new>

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
  (void)!::write(2, kMessage, sizeof kMessage - 1);
  ::_exit(1);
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
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    closed[fd] = true;
    // The lowest free descriptor is this one: the null device takes its place.
    int null_fd = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null_fd >= 0 && null_fd != fd) {
      ::dup2(null_fd, fd);
      ::close(null_fd);
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  restore_memory_reserve();
  std::set_new_handler(out_of_memory);
}

}  // namespace recio
