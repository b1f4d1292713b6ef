// The same bytes on every system: the program built for another one (make
// test-windows: spcconv.exe under Wine) writes what this machine's program
// writes, for every real file of other software, through the job file and
// through the command line: every output file, the console and the reports,
// and the exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/conversion.h"

namespace spcconv_test {
namespace {

namespace fs = std::filesystem;

// What a run left: its streams, its code and every file of its folder.
struct Result {
  std::string out, err;
  int code = -1;
  std::map<std::string, std::string> files;
  bool operator==(const Result&) const = default;
};

Result run_in_copy(const std::vector<fs::path>& inputs, const std::string& stdin_bytes,
                   const std::vector<std::string>& args, bool this_machine) {
  Folder dir;
  for (const fs::path& in : inputs) fs::copy_file(in, dir.file(in.filename().string()));
  fs::create_directory(dir.file("out"));
  Outcome o = run_program(dir, stdin_bytes, args, {.this_machine = this_machine});
  Result r{o.out, o.err, o.code, {}};
  for (const auto& e : fs::recursive_directory_iterator(dir.path()))
    if (e.is_regular_file()) r.files[fs::relative(e.path(), dir.path()).generic_string()] = slurp(e.path().string());
  return r;
}

// Where the two differ first, for the failure's message.
std::string first_difference(const Result& a, const Result& b) {
  if (a.code != b.code) return "exit codes " + std::to_string(a.code) + " and " + std::to_string(b.code);
  if (a.out != b.out) return "standard output:\n" + a.out + "\nagainst\n" + b.out;
  if (a.err != b.err) return "standard error:\n" + a.err + "\nagainst\n" + b.err;
  for (const auto& [name, bytes] : a.files) {
    auto other = b.files.find(name);
    if (other == b.files.end()) return name + " only from the program built apart";
    if (other->second != bytes) return name + " differs";
  }
  return "files only from this machine's program";
}

void expect_same(const std::vector<fs::path>& inputs, const std::string& stdin_bytes,
                 const std::vector<std::string>& args, const std::string& what) {
  const Result apart = run_in_copy(inputs, stdin_bytes, args, false);
  const Result here = run_in_copy(inputs, stdin_bytes, args, true);
  EXPECT_TRUE(apart == here) << what << ": " << first_difference(apart, here);
}

std::vector<fs::path> real_files(const std::string& folder, const std::vector<std::string>& extensions) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (e.is_regular_file() && std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
      files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class SameBytes : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!program_built_apart())
      GTEST_SKIP() << "SKIPPED: compares a program built for another system with this machine's (make test-windows)";
    if (realdata_dir().empty()) GTEST_SKIP() << realdata_missing();
    spc_ = real_files(realdata_dir(), {".spc"});
    jcamp_ = real_files(realdata_dir() + "/jcamp", {".jdx", ".dx"});
    ASSERT_FALSE(spc_.empty());
    ASSERT_FALSE(jcamp_.empty());
  }
  std::vector<fs::path> spc_, jcamp_;
};

// The job file converts each real SPC file to Y, XY, 6XY and old SPC; the
// console's dialogue and its reports come with it.
TEST_F(SameBytes, JobFileOfEveryRealSpcFile) {
  for (const fs::path& file : spc_) {
    const std::string in = file.filename().string();
    const std::string jobs = "4\n'" + in + "' 5 'OUT.Y' 1\n'" + in + "' 5 'OUT.XY' 2\n'" + in + "' 5 'OUT.6XY' 3\n'" +
                             in + "' 5 'OUT.SPC' 5\nthe memo of the copy\n";
    Folder jobs_dir;
    jobs_dir.write("JOBS.TXT", jobs);
    expect_same({file, jobs_dir.file("JOBS.TXT")}, "f\nJOBS.TXT\n", {}, in + " by the job file");
  }
}

// The dialogue, answered through standard input, converts one to XY.
TEST_F(SameBytes, DialogueOfARealSpcFile) {
  const fs::path& file = spc_.front();
  expect_same({file}, "k\n" + answers({file.filename().string(), 5, "OUT.XY", 2}), {}, "the dialogue");
}

// The command line converts every real SPC and JCAMP-DX file, every
// spectrum, to every format it writes, and tells what each holds. The
// outputs go to a folder of their own: NMR_SPC.spc beside NMR_SPC.SPC would
// be the input itself on Windows.
TEST_F(SameBytes, CommandLineOfEveryRealFile) {
  std::vector<fs::path> all = spc_;
  all.insert(all.end(), jcamp_.begin(), jcamp_.end());
  for (const fs::path& file : all) {
    const std::string in = file.filename().string();
    expect_same({file}, "", {"--info", in}, in + ": --info");
    for (const char* format : {"y", "xy", "6xy", "csv", "jdx", "spc", "svg"})
      expect_same({file}, "", {"-t", format, "--spectrum", "all", "-d", "out", in}, in + " to " + format);
  }
}

}  // namespace
}  // namespace spcconv_test
