// A hostile environment: closed standard descriptors, endless inputs, named
// pipes and a file-size limit. Each ends with its report, in bounded time and
// memory, and no file receives what it should not.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "tests/support/conversion.h"
#include "tests/support/transcript.h"

namespace spcconv_test {
namespace {

TEST(Hostile, ClosedStandardDescriptorsNeverReachAFile) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: a descriptor closed before the start is POSIX's: Wine gives the Windows program handles of its own in its place";
  for (RunOptions closed : {RunOptions{.close_stderr = true}, RunOptions{.close_stdout = true, .close_stderr = true}}) {
    Folder dir;
    dir.write("BAD.XY", "1 2\n3 x\n");
    const std::string jobs = "1\n'BAD.XY' 2 'OUT.XY' 2\n";
    dir.write("JOBS", jobs);
    // The fatal report would go to descriptor 2: the input must not get it.
    Outcome r = run_program(dir, "k\n" + answers({"BAD.XY", 2, "OUT.XY", 2}), {}, closed);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(dir.read("BAD.XY"), "1 2\n3 x\n");
    r = run_program(dir, "f\nJOBS\n", {}, closed);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(dir.read("JOBS"), jobs);
    EXPECT_EQ(dir.read("BAD.XY"), "1 2\n3 x\n");
  }
}

TEST(Hostile, EndlessInputsEndInBoundedMemory) {
  Folder dir;
  dir.write("A.XY", kPoint);
  const long baseline = convert(dir, {"A.XY", 2, "B.XY", 2}, {.measure_memory = true}).max_rss_kb;
  struct Case {
    const char* what;
    std::string stdin_text;
    std::vector<std::string> args;
    RunOptions options;
    std::string err;
  } cases[] = {
      {"/dev/zero as XY input", "k\n" + answers({"/dev/zero", 2, "OUT.XY", 2}), {}, {},
       error_report(6103, "READ", "/dev/zero", "invalid real")},
      {"/dev/zero as job file", "f\n/dev/zero\n", {}, {}, error_report(6101, "READ", "/dev/zero", "invalid integer")},
      {"a pipe of zeros as console input", "", {}, {.endless_stdin = 0},
       error_report(6407, "READ", "CON", "console input line longer than 8192 bytes")},
      {"a pipe of zeros as input file", "", {"-f", "xy", "-o", "OUT.XY", "/dev/stdin"}, {.endless_stdin = 0},
       [] {
         std::string zeros;
         for (int i = 0; i < 60; ++i) zeros += "\\x00";  // the command line shows a NUL byte as \x00
         return "spcconv: /dev/stdin:1: invalid real in '" + zeros + "...' [F6103]\n";
       }()},
  };
  for (Case& c : cases) {
    c.options.timeout_seconds = 20;
    c.options.measure_memory = true;
    Outcome r = run_program(dir, c.stdin_text, c.args, c.options);
    EXPECT_FALSE(r.timed_out) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(r.code, 1) << c.what;
    EXPECT_LT(r.max_rss_kb, baseline + 16 * 1024) << c.what;
    EXPECT_FALSE(dir.exists("OUT.XY")) << c.what;
  }
}

// Writes `bytes` into the named pipe once a reader opens it, and collects
// what comes out of another.
TEST(Hostile, NamedPipesAreReadToTheirEndAndWrittenToTheirReader) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: named pipes made by mkfifo are POSIX's";
  Folder dir;
  ASSERT_EQ(::mkfifo(dir.file("IN.FIFO").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir.file("OUT.FIFO").c_str(), 0600), 0);
  for (int fout : {2, 5}) {
    std::string got;
    std::thread feeder([&] {
      int fd = ::open(dir.file("IN.FIFO").c_str(), O_WRONLY);
      if (fd < 0) return;
      (void)!::write(fd, kPoint, std::strlen(kPoint));
      ::close(fd);
    });
    std::thread drain([&] {
      int fd = ::open(dir.file("OUT.FIFO").c_str(), O_RDONLY);
      char buf[4096];
      for (ssize_t n; fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
      if (fd >= 0) ::close(fd);
    });
    Outcome r = run_program(dir, "k\n" + answers({"IN.FIFO", 2, "OUT.FIFO", fout}), {}, {.timeout_seconds = 20});
    // The program has ended; a helper still waiting for it to open a pipe is
    // let go by the other end opened here, so the test never waits for ever.
    const int in_end = ::open(dir.file("IN.FIFO").c_str(), O_RDWR | O_NONBLOCK);
    const int out_end = ::open(dir.file("OUT.FIFO").c_str(), O_RDWR | O_NONBLOCK);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::close(in_end);
    ::close(out_end);
    feeder.join();
    drain.join();
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(fout == 2 ? got : std::to_string(got.size()), fout == 2 ? kPointLine : "260");
  }
}

TEST(Hostile, FileSizeLimitIsAFailingWriteWithItsReport) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: a file-size limit (ulimit -f) is POSIX's";
  Folder dir;
  std::string xy;
  for (int i = 0; i < 100; ++i) xy += kPoint;
  dir.write("IN.XY", xy);
  Outcome r = run_program(dir, "k\n" + answers({"IN.XY", 2, "OUT.XY", 2}), {}, {.file_size_limit = 1024});
  EXPECT_EQ(r.err, error_report(6422, "WRITE", "OUT.XY", "disk full"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find(summary("   100", "   4000.00", "   4000.00")), std::string::npos) << "the summary is not lost";
  EXPECT_EQ(dir.read("OUT.XY").size(), 1024u);
}

// A failure of the operating system is reported with its own reason: a
// closed pipe is not a denied access, nor is an output that is a folder.
TEST(Hostile, TheSystemsReasonIsReported) {
  Folder dir;
  dir.write("IN.XY", kPoint);
  std::filesystem::create_directory(dir.file("FOLDER"));
  Outcome r = run_program(dir, "k\n", {}, {.broken_stdout = true});
  EXPECT_EQ(r.err, error_report(6421, "WRITE", "CON", "write refused by the operating system (Broken pipe)"));
  EXPECT_EQ(r.code, 1);
  r = convert(dir, {"IN.XY", 2, "FOLDER", 2});
  EXPECT_EQ(r.err, error_report(6414, "OPEN", "FOLDER", "Is a directory"));
  EXPECT_EQ(r.code, 1);
}

// A memory limit just above what the loader needs: wherever the first
// allocation that fails lies, the run says so and exits with 1; it never
// aborts. The sanitizers reserve far more address space than any limit here.
TEST(Hostile, TightMemoryLimitIsReportedNeverAnAbort) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "SKIPPED: AddressSanitizer needs more address space than the limits tried";
#else
  if (runs_under_emulator()) GTEST_SKIP() << "SKIPPED: under an emulator the memory limit binds the emulator itself";
  Folder dir;
  dir.write("IN.XY", kPoint);
  int reported = 0;
  // Down from a limit the run fits in, until the loader itself cannot map the
  // program (its own message, exit code 127).
  for (long kib = 16 * 1024; kib > 1024; kib -= 16) {
    Outcome r = run_program(dir, "k\n" + answers({"IN.XY", 2, "OUT.XY", 2}), {}, {.address_space_limit = kib << 10});
    if (r.code == 127) break;  // the loader's; the program never exits with 127
    if (r.code == 0) continue;
    EXPECT_EQ(r.code, 1) << kib << " KiB: " << r.err;
    EXPECT_NE(r.err.find("spcconv: out of memory"), std::string::npos) << kib << " KiB: " << r.err;
    ++reported;
  }
  EXPECT_GT(reported, 0) << "no limit tried made an allocation fail";
#endif
}

}  // namespace
}  // namespace spcconv_test
