// Faults tried for real: a full disk, read-only and unreadable files,
// directories and missing folders, readers that fail before anything is
// written, and inputs far larger than the buffer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tests/spc/spc_bytes.h"
#include "tests/support/conversion.h"
#include "tests/support/transcript.h"

namespace spcconv_test {
namespace {

TEST(Faults, FullDiskIsFatalAndEarlierFilesKeepTheirContent) {
  Folder dir;
  dir.write("IN.XY", kPoint);
  Outcome r = run_program(dir, "k\n" + answers({"IN.XY", 2, "FIRST.XY", 2}, true) + answers({"IN.XY", 2, "/dev/full", 2}));
  EXPECT_EQ(r.err, error_report(6422, "CLOSE", "/dev/full", "disk full"));
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(dir.read("FIRST.XY"), kPointLine);
  // A longer output meets the full disk when its first buffer is written.
  std::string many;
  for (int i = 0; i < 100; ++i) many += kPoint;
  dir.write("MANY.XY", many);
  r = convert(dir, {"MANY.XY", 2, "/dev/full", 2});
  EXPECT_EQ(r.err, error_report(6422, "WRITE", "/dev/full", "disk full"));
  // SPC output: the writer writes its last buffer out itself, so the full disk
  // is reported there too and not lost in the unit pool's close.
  r = convert(dir, {"IN.XY", 2, "/dev/full", 5});
  EXPECT_EQ(r.err, error_report(6422, "WRITE", "/dev/full", "disk full"));
  EXPECT_EQ(r.code, 1);
}

TEST(Faults, ReadOnlyOutputRefusesTheFirstWriteAndIsUnchanged) {
  // Windows's read-only attribute (a file of no write permission, to Wine)
  // binds every user.
  if (nothing_is_denied() && !program_on_windows())
    GTEST_SKIP() << "SKIPPED: the program runs as root, whom no permission denies a file";
  Folder dir;
  open_to_all(dir);
  dir.write("IN.XY", kPoint);
  for (auto [name, code] : {std::pair{"RO.XY", 2}, std::pair{"RO.SPC", 5}}) {
    dir.write(name, "read-only content");
    ::chmod(dir.file(name).c_str(), 0444);
    Outcome r = convert(dir, {"IN.XY", 2, name, code}, {.unprivileged = true});
    EXPECT_EQ(r.err, error_report(6421, "WRITE", name, "write refused by the operating system (access denied)"));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(dir.read(name), "read-only content");
  }
}

TEST(Faults, UnreadableInputs) {
  if (nothing_is_denied()) GTEST_SKIP() << "SKIPPED: the program runs as root, whom no permission denies a file";
  Folder dir;
  open_to_all(dir);
  ::mkdir(dir.file("ADIR").c_str(), 0755);
  dir.write("SECRET.XY", kPoint);
  ::chmod(dir.file("SECRET.XY").c_str(), 0000);
  dir.write("WONLY.XY", kPoint);
  ::chmod(dir.file("WONLY.XY").c_str(), 0222);
  struct Case {
    const char* in;
    int number;
    const char* statement;
    const char* what;
  } cases[] = {
      {"ADIR", 6414, "OPEN", "Is a directory"},  // the system's reason: a folder is no denial
      {"NODIR/A.XY", 6416, "OPEN", "path or drive not found"},
      {"PRN", 6416, "OPEN", "no such device"},
      {"SECRET.XY", 6414, "OPEN", "access denied"},
      // Write permission only: the open falls back to writing, the read fails.
      {"WONLY.XY", 6500, "READ", "error reading file"},
  };
  for (const Case& c : cases) {
    Outcome r = convert(dir, {c.in, 2, "OUT.XY", 2}, {.unprivileged = true});
    EXPECT_EQ(r.err, error_report(c.number, c.statement, c.in, c.what));
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(dir.exists("OUT.XY")) << c.in;
  }
}

TEST(Faults, FailingReadersNeverTouchTheOutput) {
  Folder dir;
  std::string spc(256, '\0');
  spc[1] = 0x4D;
  spc.replace(4, 4, spcconv_test::f32(5.0f));
  dir.write("BAD.XY", "1 2\n3 x\n");
  dir.write("SHORT.Y", "1\n2\n5\n1\n");
  dir.write("CUT.SPC", spc + std::string(8, '\0'));
  dir.write("BAD.6XY", "1 2 3 4 5 6\n'7'\n");
  struct Case {
    const char* in;
    int fin;
    int number;
  } cases[] = {{"BAD.XY", 2, 6103}, {"SHORT.Y", 1, 6501}, {"CUT.SPC", 5, 6501}, {"BAD.6XY", 3, 6504}};
  for (const Case& c : cases) {
    for (int fout : {1, 2, 3, 5}) {
      dir.write("KEEP", "earlier bytes\r\n");
      Outcome r = convert(dir, {c.in, c.fin, "KEEP", fout});
      EXPECT_EQ(r.code, 1) << c.in;
      std::string code = "F";
      code += std::to_string(c.number);
      EXPECT_NE(r.err.find(code), std::string::npos) << c.in << ": " << r.err;
      EXPECT_EQ(dir.read("KEEP"), "earlier bytes\r\n") << c.in << " to " << fout;
    }
  }
}

// A file of `size` bytes made of `line` repeated, written in large blocks.
void write_repeated(const Folder& dir, const char* name, const std::string& line, std::size_t size,
                    const std::string& tail = "") {
  std::ofstream f(dir.file(name), std::ios::binary);
  std::string block;
  while (block.size() < (1 << 20)) block += line;
  for (std::size_t done = 0; done < size; done += block.size()) f.write(block.data(), static_cast<std::streamsize>(block.size()));
  f << tail;
}

TEST(Faults, HundredMegabyteXyFileGivesItsFirst16384Points) {
  Folder dir;
  write_repeated(dir, "HUGE.XY", "1234.5 -0.25\n", 100u << 20);
  Outcome r = convert(dir, {"HUGE.XY", 2, "OUT.XY", 0});
  EXPECT_EQ(r.out, one_conversion(summary(" 16384", "   1234.50", "   1234.50")));
  EXPECT_EQ(r.code, 0);
}

TEST(Faults, HundredMegabyteLineIsReadWithoutHoldingIt) {
  Folder dir;
  // Blanks for a long way, then one point: the reader streams through them.
  write_repeated(dir, "LONG.XY", std::string(4096, ' '), 100u << 20, "7 8\n");
  Outcome r = convert(dir, {"LONG.XY", 2, "OUT.XY", 2});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("OUT.XY"), "     7.000    .8000000E+01\r\n");
  // A binary file given as text: its first value is far too long to be a number.
  write_repeated(dir, "BIN.XY", std::string("\x01\x02\x7f\xff\xfe", 5), 100u << 20);
  r = convert(dir, {"BIN.XY", 2, "OUT.XY", 2});
  EXPECT_EQ(r.err, error_report(6103, "READ", "BIN.XY", "invalid real"));
}

TEST(Faults, JobFileOfHundredThousandJobsRunsInFlatMemory) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: under Wine every open is a round trip to wineserver: a hundred thousand jobs take minutes, and the memory measured would be Wine's";
  Folder dir;
  dir.write("A.XY", kPoint);
  const long one_job = run_program(dir, "f\nONE.TXT\n", {}, {.measure_memory = true}).max_rss_kb;  // the smallest run
  // Every other job converts (to the null device, so that the time goes to
  // the program rather than to the file system); the last writes a file.
  std::string jobs = "100000\n";
  for (int i = 1; i < 100000; ++i) jobs += (i % 2) ? "'A.XY' 2 'NUL' 2\n" : "'X' 4 'Y' 2\n";
  jobs += "'A.XY' 2 'B.XY' 2\n";
  dir.write("JOBS.TXT", jobs);
  Outcome r = run_program(dir, "f\nJOBS.TXT\n", {}, {.measure_memory = true});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("B.XY"), kPointLine);
  std::string note = "\r\n option not available";
  std::size_t n = 0;
  for (std::size_t at = r.out.find(note); at != std::string::npos; at = r.out.find(note, at + 1)) ++n;
  EXPECT_EQ(n, 49999u);
  EXPECT_LT(r.max_rss_kb, one_job + 4096) << "memory grows with the jobs";
}

}  // namespace
}  // namespace spcconv_test
