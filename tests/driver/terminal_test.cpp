// The dialogue on a terminal: standard input and output on a pseudo-terminal,
// where the terminal echoes the answers and the program ends the open line
// before each read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/terminal.h"

namespace spcconv_test {
namespace {

// Plays one keyboard-mode conversion from the first prompt to the normal end, then compares the
// whole screen, so a change to the wording, spacing or order of the dialogue shows up here.
TEST(Terminal, ScreenOfAnInteractiveConversion) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: a pseudo-terminal is POSIX's: a Windows console is another device, which Wine only imitates over one";
  Folder dir;
  std::string xy;
  // The bound is inclusive, so this makes 1801 points: i = 0 gives 4000 and i = 1800 gives 4000 -
  // 3600 = 400. The count and both wavenumbers in the expected summary come from these numbers,
  // and must change with them.
  for (int i = 0; i <= 1800; ++i) xy += std::to_string(4000 - 2 * i) + " 0.5\n";
  dir.write("SAMPLE.XY", xy);
  // Each step pairs a piece of prompt text with the answer to type. The format menu appears twice
  // with the same last line, once for the input and once for the output, so the second menu's step
  // carries 2 where the others carry 1.
  TerminalRun run = run_on_terminal(dir, {{"data file (F) ?", 1, "k"},
                                          {"input file name (with extension) :  ", 1, "SAMPLE.XY"},
                                          {"5= SPC", 1, "2"},
                                          {"output file name (with extension) :  ", 1, "OUT.XY"},
                                          {"5= SPC", 2, "2"},
                                          {"(Y/n) : ", 1, "n"}});
  // A fatal check: the exit code and the screen are compared only when the run is complete.
  ASSERT_TRUE(run.complete);
  EXPECT_EQ(run.code, 0);
  // Typed answers stand on lines of their own, as the terminal echoes them: "k" is the echo, "  k
  // entered" the program's reply. After a menu an empty line comes before the echo; after the
  // other prompts the echo follows directly.
  std::vector<std::string> want = {"",
                                   " Type 5 input files are limited to 16384 points.",
                                   " No output is produced from larger files",
                                   "",
                                   " Only the first 16384 points are processed from input",
                                   " files of types 1, 2 and 3.",
                                   "",
                                   " The program does not yet handle type 4 input files",
                                   "",
                                   " Is the input from keyboard (K) or data file (F) ?",
                                   "k",
                                   "  k entered",
                                   " enter input file name (with extension) :  ",
                                   "SAMPLE.XY",
                                   "enter input file format ",
                                   "1= Y  (single column)",
                                   "2= XY (two columns)",
                                   "3= 6XY (6 columns)",
                                   "4= JCAMP ",
                                   "5= SPC",
                                   "",
                                   "2",
                                   " enter output file name (with extension) :  ",
                                   "OUT.XY",
                                   "enter output file format ",
                                   "1= Y  (single column)",
                                   "2= XY (two columns)",
                                   "3= 6XY (6 columns)",
                                   "4= JCAMP ",
                                   "5= SPC",
                                   "",
                                   "2",
                                   "  Number of Data Points =   1801",
                                   "  Highest wavenumber   =    4000.00 cm-1",
                                   "  lowest wavenumber =     400.00 cm-1",
                                   " want to do another conversion ? (Y/n) : ",
                                   "n",
                                   "Program ends normally",
                                   ""};
  // Compares line by line, so leading and trailing spaces and empty lines count too.
  EXPECT_EQ(run.screen, want);
}

}  // namespace
}  // namespace spcconv_test
