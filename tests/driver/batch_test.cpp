// Batch mode end to end: the job file, its comments, memo lines and errors.
#include <gtest/gtest.h>


#include "tests/spc/spc_bytes.h"
#include "tests/support/program.h"
#include "tests/support/transcript.h"

namespace spcconv_test {
namespace {

// Each test writes a job file into its own folder, runs the real program in batch mode on it, and
// compares console text, error text, exit code and output files. The batch helper does the writing
// and running; begin gives the console text expected up to the job file prompt, so whatever
// follows it in a test comes from the jobs themselves.
const std::string kJobPrompt = "\r\n enter input file name :  ";

// The program gets just two typed lines, the mode letter and the job file's name, so names, codes
// and memos must all come from the job file.
Outcome batch(const Folder& dir, const std::string& jobs, const std::string& name = "JOBS.TXT") {
  dir.write(name, jobs);
  return run_program(dir, "f\n" + name + "\n");
}

std::string begin() { return kNotices + mode('f') + kJobPrompt; }

TEST(Batch, TheThreeJobExample) {
  Folder dir;
  dir.write("PS1.XY", "4000 1\n3000 2\n");
  dir.write("PS3.6XY", "1 2 3 4 5 6\n");
  // The second job's input, made by a batch run of its own.
  dir.write("PS2.XY", "10 0.5\n");
  // Output code 5 takes the next line as its memo, here "second". ASSERT stops the test early,
  // since the main batch reads PS2.SPC.
  ASSERT_EQ(batch(dir, "1\n'PS2.XY' 2 'PS2.SPC' 5\nsecond\n", "MAKE.TXT").code, 0);
  Outcome r = batch(dir,
                    "3\n"
                    "'PS1.XY' 2 'PS1.SPC' 5\n"
                    "Polystyrene film, first sample\n"
                    "'PS2.SPC', 5, 'PS2.Y', 1\n"
                    "'PS3.6XY' 3 'PS3.XY' 2   last job\n");
  EXPECT_EQ(r.out, begin() + kEnd);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(dir.read("PS1.SPC").substr(64, 30), "Polystyrene film, first sample");
  EXPECT_EQ(dir.read("PS2.Y"), "   10.000\r\n   10.000\r\n    1\r\n   .5000000E+00\r\n");
  // The six numbers pair up as (1,2), (3,4), (5,6), one output line each.
  EXPECT_EQ(dir.read("PS3.XY"), "     1.000    .2000000E+01\r\n     3.000    .4000000E+01\r\n     5.000    .6000000E+01\r\n");
}

TEST(Batch, NoJobsForZeroOrNegativeCounts) {
  for (const char* count : {"0\n", "-4\n", "0 jobs today\n"}) {
    Folder dir;
    // A.XY is never written, so running this job would end in a file-not-found error instead of
    // the normal ending.
    Outcome r = batch(dir, std::string(count) + "'A.XY' 2 'B.XY' 2\n");
    EXPECT_EQ(r.out, begin() + kEnd) << count;
    EXPECT_FALSE(dir.exists("A.XY"));
  }
}

TEST(Batch, CommentsAndJobsOverTwoLines) {
  Folder dir;
  dir.write("A.XY", "1 2\n");
  // The first job continues on a second line and a blank line follows it; the second uses commas
  // and ends in a remark.
  Outcome r = batch(dir, "2 jobs follow\n'A.XY' 2\n'B.XY' 2\n\n'A.XY',2,'C.XY',2 copy again\n");
  EXPECT_EQ(r.out, begin() + kEnd);
  EXPECT_EQ(dir.read("B.XY"), "     1.000    .2000000E+01\r\n");
  EXPECT_EQ(dir.read("C.XY"), dir.read("B.XY"));
}

TEST(Batch, MemoLineIsTakenAsItStands) {
  Folder dir;
  dir.write("A.XY", "1 2\n");
  std::string memo = "   it's 'quoted', with blanks" + std::string(120, '.');
  Outcome r = batch(dir, "1\n'A.XY' 2 'A.SPC' 5\n" + memo + "\n");
  EXPECT_EQ(r.code, 0) << r.err;
  // The memo has 29 + 120 = 149 characters; the first 130 must stand from byte 64, leading blanks
  // and apostrophes included.
  EXPECT_EQ(dir.read("A.SPC").substr(64, 130), memo.substr(0, 130));
}

TEST(Batch, MemoAfterANonSpcJobIsTheNextJob) {
  Folder dir;
  dir.write("A.XY", "1 2\n");
  // Output code 1 takes no memo, so the text line is read as the second job's input name.
  Outcome r = batch(dir, "2\n'A.XY' 2 'B.XY' 1\nPolystyrene film\n'A.XY' 2 'C.XY' 2\n");
  EXPECT_EQ(r.err, "\r\nrun-time error F6505: READ(JOBS.TXT)\r\n- text value without apostrophes\r\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(dir.exists("B.XY"));  // the job before it is complete
  EXPECT_FALSE(dir.exists("C.XY"));
}

TEST(Batch, MissingJobsAndMissingMemoAreEndOfFile) {
  const std::string eof = "\r\nrun-time error F6501: READ(JOBS.TXT)\r\n- end of file encountered\r\n";
  Folder dir;
  dir.write("A.XY", "1 2\n");
  Outcome r = batch(dir, "3\n'A.XY' 2 'B.XY' 2\n");
  EXPECT_EQ(r.err, eof);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(dir.exists("B.XY"));
  // Here the job itself is complete, but code 5 still needs a memo line.
  r = batch(dir, "1\n'A.XY' 2 'B.SPC' 5\n");
  EXPECT_EQ(r.err, eof);
}

TEST(Batch, CapacityMessageNamesTheInputFile) {
  Folder dir;
  dir.write("A.XY", "1 2\n");
  std::string big(256, '\0');
  // The point count is a float at byte 4; 20000 exceeds the 16384 limit, and four bytes per point
  // follow the header.
  big.replace(4, 4, spcconv_test::f32(20000.0f));
  big[1] = 0x4D;
  big += std::string(4 * 20000, '\0');
  dir.write("BIG.SPC", big);
  Outcome r = batch(dir, "2\n'BIG.SPC' 5 'OUT.XY' 2\n'A.XY' 2 'B.XY' 2\n");
  EXPECT_EQ(r.out, begin() + "\r\n  File BIG.SPC     : Number of Points exceeds array size 16384\r\nNo output created" + kEnd);
  EXPECT_FALSE(dir.exists("OUT.XY"));
  EXPECT_TRUE(dir.exists("B.XY"));
}

TEST(Batch, InputCodeFourAndUnknownCodes) {
  Folder dir;
  dir.write("A.XY", "1 2\n");
  Outcome r = batch(dir, "3\n'X.JDX' 4 'Y.XY' 2\n'A.XY' 2 'B.XY' 2\n'Z' 9 'C.XY' 2\n");
  EXPECT_EQ(r.out, begin() + "\r\n option not available" + kEnd);
  EXPECT_FALSE(dir.exists("Y.XY"));
  EXPECT_EQ(dir.read("C.XY"), dir.read("B.XY"));  // code 9 writes the buffer again
  // With no earlier job to fill the buffer, code 9 yields no points.
  Folder first;
  r = batch(first, "1\n'Z' 9 'C.XY' 2\n");
  EXPECT_EQ(r.out, begin() + kEnd);
  EXPECT_EQ(first.read("C.XY"), "");
}

TEST(Batch, JobNamingTheJobFileIsAlreadyConnected) {
  Folder dir;
  Outcome r = batch(dir, "1\n'JOBS.TXT' 2 'B.XY' 2\n");
  EXPECT_EQ(r.err, "\r\nrun-time error F6413: OPEN(JOBS.TXT)\r\n- file already connected to another unit\r\n");
  EXPECT_EQ(r.code, 1);
}

}  // namespace
}  // namespace spcconv_test
