// The job loop over an arbitrary job file, jobs and conversions included. The
// jobs name files, so the target makes the folder it starts in its root (it
// must run as root for that) and works in /work there: no job can reach a
// file outside. Give the corpus as a path inside that folder, such as /corpus.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "driver/dialogue.h"
#include "driver/session.h"
#include "driver/unit_numbers.h"
#include "harness.h"
#include "recio/file_statements.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (::chroot(".") != 0) {
    std::perror("fuzz_job_file confines the jobs to its folder with chroot, which needs root");
    std::exit(1);
  }
  std::filesystem::create_directories("/work");
  if (::chdir("/work") != 0) std::exit(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int runs = 0;
  if (++runs % 1000 == 0) {  // what the jobs wrote
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/work", ec)) std::filesystem::remove_all(e.path(), ec);
  }
  const recio::Endpoint jobs = fuzz::input(data, size, "JOBS");
  auto session = std::make_unique<driver::Session>();
  fuzz::run_case(recio::Profile::classic(), [&](recio::Runtime& rt) {
    recio::open(rt, driver::kJobUnit, jobs, {.status = recio::OpenStatus::Old});
    driver::run_jobs(rt, *session);
  });
  return 0;
}

// The leak check at exit reads /proc, which the confined root does not have;
// the other targets check the same code for leaks.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
