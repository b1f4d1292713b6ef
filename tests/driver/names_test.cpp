// File names are held whole, path included: long names and sub-folders in
// both modes, the messages that show a name, and a name too long for any
// file system.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/spc/spc_bytes.h"
#include "tests/support/conversion.h"
#include "tests/support/transcript.h"

namespace spcconv_test {
namespace {

const std::string kLong = "BC408_5mmHorizontal_second_sample_001.xy";  // 40 characters

TEST(Names, LongNamesAndSubFoldersInteractively) {
  Folder dir;
  std::filesystem::create_directories(dir.file("data/out"));
  dir.write("data/" + kLong, kPoint);
  Outcome r = convert(dir, {"data/" + kLong, 2, "data/out/" + kLong + ".spc", 5, "m"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("data/out/" + kLong + ".spc").size(), 260u);
  // The names are used as typed: nothing is created under a shortened name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("data")), {}), 2);
  EXPECT_FALSE(dir.exists(kLong.substr(0, 12)));
  // An output named after its input no longer overwrites it.
  dir.write("spectrum1.xy", kPoint);
  r = convert(dir, {"spectrum1.xy", 2, "spectrum1.xy.spc", 5, "m"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("spectrum1.xy"), kPoint);
  EXPECT_EQ(dir.read("spectrum1.xy.spc").size(), 260u);
  // An absolute path.
  r = convert(dir, {dir.file("spectrum1.xy"), 2, dir.file("data/out/abs.xy"), 2});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("data/out/abs.xy"), kPointLine);
}

TEST(Names, LongNamesInBatch) {
  Folder dir;
  std::filesystem::create_directories(dir.file("sub folder"));
  dir.write("sub folder/" + kLong, kPoint);
  const std::string jobs = kLong + ".jobs";
  dir.write(jobs, "1\n'sub folder/" + kLong + "' 2 'sub folder/" + kLong + ".out' 2\n");
  Outcome r = run_program(dir, "f\n" + jobs + "\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("sub folder/" + kLong + ".out"), kPointLine);
}

TEST(Names, MessagesShowALongNameWhole) {
  Folder dir;
  std::string six;
  for (int l = 0; l < 5461; ++l) six += "1 2 3 4 5 6\n";
  dir.write(kLong, six);
  Outcome r = convert(dir, {kLong, 3, "OUT", 0});
  EXPECT_NE(r.out.find("\r\n  File " + kLong + ":   5461 lines read & converted but end of input file not reached"),
            std::string::npos)
      << r.out;
  dir.write(kLong + ".spc", old_spc(1, 20000.0f, 1.0f, 2.0f, {}) + std::string(4 * 20000, '\0'));
  dir.write("JOBS", "1\n'" + kLong + ".spc' 5 'OUT' 2\n");
  r = run_program(dir, "f\nJOBS\n");
  EXPECT_NE(r.out.find("\r\n  File " + kLong + ".spc: Number of Points exceeds array size 16384\r\nNo output created"),
            std::string::npos)
      << r.out;
}

TEST(Names, NameLongerThanAnyFileNameIsRefused) {
  Folder dir;
  const std::string name(4096, 'a');
  dir.write("IN.XY", kPoint);
  Outcome r = convert(dir, {"IN.XY", 2, name, 2});
  EXPECT_EQ(r.err, error_report(6412, "OPEN", name, "invalid file name"));
  EXPECT_EQ(r.code, 1);
  // 4095 characters are a name: the file system then says what it thinks of it.
  r = convert(dir, {"IN.XY", 2, std::string(4095, 'a'), 2});
  EXPECT_EQ(r.err, error_report(6412, "OPEN", std::string(4095, 'a'), "invalid file name"));
  r = convert(dir, {"IN.XY", 2, std::string(200, 'b') + "/" + std::string(200, 'c'), 2});
  EXPECT_NE(r.err.find("F6416"), std::string::npos) << r.err;
}

// Windows separates folders with a backslash too: a missing file and a
// missing folder are told apart by either separator there.
TEST(Names, BackslashSeparatesFoldersOnWindows) {
  if (!program_on_windows()) GTEST_SKIP() << "SKIPPED: a backslash is a character of a name on POSIX systems";
  Folder dir;
  std::filesystem::create_directory(dir.file("SUB"));
  dir.write("SUB/IN.XY", kPoint);
  Outcome r = convert(dir, {"SUB\\IN.XY", 2, "SUB\\OUT.XY", 2});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("SUB/OUT.XY"), kPointLine);
  r = convert(dir, {"SUB\\NONE.XY", 2, "OUT.XY", 2});
  EXPECT_EQ(r.err, error_report(6416, "OPEN", "SUB\\NONE.XY", "file not found"));
  r = convert(dir, {"NODIR\\A.XY", 2, "OUT.XY", 2});
  EXPECT_EQ(r.err, error_report(6416, "OPEN", "NODIR\\A.XY", "path or drive not found"));
}

}  // namespace
}  // namespace spcconv_test
