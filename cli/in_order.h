// -j: tasks run on several threads, their results handed over in the order
// of the tasks, on the calling thread, as one thread would hand them over.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace cli {

// Runs task(0) ... task(n - 1) on up to `threads` threads and calls
// settle(k, result) for each k in turn on the calling thread, before(k) as
// the turn of k comes, while it waits for its result. The tasks under way
// or done lie within `ahead` places of the one whose turn it is (that one
// counted), so that results waiting for their turn stay few. Where no thread can be started, the calling
// thread runs every task itself. An exception of a task is thrown in its turn.
template <class Result, class Task, class Before, class Settle>
void run_in_order(std::size_t n, int threads, std::size_t ahead, Task task, Before before, Settle settle) {
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr error;
  };
  std::vector<Slot> slots(n);
  std::mutex mutex;
  std::condition_variable done, room;
  std::size_t next = 0, turn = 0;  // the next task to start; the task whose turn it is

  auto work = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      room.wait(lock, [&] { return next >= n || next < turn + ahead; });
      if (next >= n) return;
      const std::size_t k = next++;
      lock.unlock();
      Slot slot;
      try {
        slot.result.emplace(task(k));
      } catch (...) {
        slot.error = std::current_exception();
      }
      lock.lock();
      slots[k] = std::move(slot);
      done.notify_all();
    }
  };
  std::vector<std::thread> pool;
  // Joins every thread started, whatever ends this call (starting them too).
  struct Joined {
    std::vector<std::thread>& pool;
    std::mutex& mutex;
    std::condition_variable& room;
    std::size_t& next;
    std::size_t n;
    ~Joined() {
      {
        const std::lock_guard lock(mutex);
        next = n;  // after an exception in a turn: no task starts any more
      }
      room.notify_all();
      for (std::thread& t : pool) t.join();
    }
  } joined{pool, mutex, room, next, n};
  try {
    for (int t = 0; t < threads && static_cast<std::size_t>(t) < n; ++t) pool.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads than asked for: those started do the work.
  }

  for (std::size_t k = 0; k < n; ++k) {
    before(k);
    Slot slot;
    if (pool.empty()) {
      try {
        slot.result.emplace(task(k));
      } catch (...) {
        slot.error = std::current_exception();
      }
    } else {
      std::unique_lock lock(mutex);
      done.wait(lock, [&] { return slots[k].result || slots[k].error; });
      slot = std::move(slots[k]);
      turn = k + 1;
      lock.unlock();
      room.notify_all();
    }
    if (slot.error) std::rethrow_exception(slot.error);
    settle(k, std::move(*slot.result));
  }
}

}  // namespace cli
