// The frame of a run over all 2^32 bit patterns: the patterns in blocks of
// 2^20, taken by threads as they come, each thread with its own state.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace exhaustive {

constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
constexpr std::uint64_t kBlock = std::uint64_t{1} << 20;

// The threads a run asks for: its first argument, else every core.
inline unsigned threads_asked(int argc, char** argv) {
  const unsigned n = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

// Runs each_block(first) for every block on `threads` threads, after
// start_thread() in each; returns the seconds it took.
template <class StartThread, class EachBlock>
double run_blocks(unsigned threads, StartThread start_thread, EachBlock each_block) {
  std::atomic<std::uint64_t> next{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < threads; ++i)
    pool.emplace_back([&] {
      auto state = start_thread();
      for (std::uint64_t first; (first = next.fetch_add(kBlock)) < kPatterns;) each_block(state, first);
    });
  for (std::thread& th : pool) th.join();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace exhaustive
