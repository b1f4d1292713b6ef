// Every pair of the formats Y, XY, 6XY and SPC converts, interactively, in
// batch and from the command line (old-format SPC), and gives the same file
// as a direct conversion (so round trips hold).
#include <gtest/gtest.h>

#include "tests/support/program.h"

namespace spcconv_test {
namespace {

const char* kName[] = {"", "A.Y", "A.XY", "A.6XY", "", "A.SPC"};

// Nine evenly spaced points whose values every format holds exactly.
const char* kBase =
    "4000 0.5\n3900 -1.25\n3800 0.375\n3700 2\n3600 -0.0625\n3500 1\n3400 0\n3300 -2\n3200 0.75\n";

Outcome interactive(const Folder& dir, const std::string& in, int fin, const std::string& out, int fout) {
  std::string a = "k\n" + in + "\n" + std::to_string(fin) + "\n" + out + "\n" + std::to_string(fout) + "\n";
  if (fout == 5) a += "memo\n";
  return run_program(dir, a + "n\n");
}

TEST(FormatPairs, EveryPairConvertsInEveryMode) {
  const int formats[] = {1, 2, 3, 5};
  Folder dir;
  dir.write("BASE.XY", kBase);
  for (int f : formats) ASSERT_EQ(interactive(dir, "BASE.XY", 2, kName[f], f).code, 0) << f;

  std::string jobs = "16\n";
  for (int f : formats) {
    for (int g : formats) {
      std::string tag = std::to_string(f) + std::to_string(g);
      ASSERT_EQ(interactive(dir, kName[f], f, "I" + tag, g).code, 0) << tag;
      // The command line takes both formats from the extensions; its SPC
      // output is the dialogue's old format when it is asked for, with the
      // x unit the dialogue writes stated (it states none of its own).
      std::string out = "C" + tag + std::string(kName[g]).substr(1);
      std::vector<std::string> args = {"-m", "memo", "-o", out, kName[f]};
      if (g == 5) args.insert(args.begin(), {"--spc-format", "old", "--x-units", "cm-1"});
      Outcome c = run_program(dir, "", args);
      EXPECT_EQ(c.code, 0) << tag << c.err;
      // A text output holds no title: its note says that the title, -m's,
      // is not written (and whatever else the input said of itself).
      const std::string format = g == 1 ? "Y" : g == 2 ? "XY" : "6XY";
      if (g == 5) {
        EXPECT_EQ(c.out + c.err, "") << tag;
      } else {
        EXPECT_EQ(c.out, "") << tag;
        EXPECT_EQ(c.err.rfind("spcconv: " + out + ": the title", 0), 0u) << tag << ": " << c.err;
        EXPECT_NE(c.err.find(" not written: the " + format + " format does not hold"), std::string::npos) << c.err;
      }
      jobs.append("'").append(kName[f]).append("' ").append(std::to_string(f));
      jobs.append(" 'B").append(tag).append("' ").append(std::to_string(g)).append("\n");
      if (g == 5) jobs += "memo\n";
    }
  }
  dir.write("JOBS.TXT", jobs);
  Outcome r = run_program(dir, "f\nJOBS.TXT\n");
  ASSERT_EQ(r.code, 0) << r.err;
  for (int f : formats) {
    for (int g : formats) {
      std::string tag = std::to_string(f) + std::to_string(g);
      std::string direct = dir.read(kName[g]);
      EXPECT_FALSE(direct.empty());
      EXPECT_EQ(dir.read("I" + tag), direct) << "interactive " << tag;
      EXPECT_EQ(dir.read("B" + tag), direct) << "batch " << tag;
      EXPECT_EQ(dir.read("C" + tag + std::string(kName[g]).substr(1)), direct) << "command line " << tag;
    }
  }
}

}  // namespace
}  // namespace spcconv_test
