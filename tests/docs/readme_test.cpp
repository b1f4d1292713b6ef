// The user's guide stays true to the program: every example in README.md is
// run here, the example files are the ones the guide shows, and every report
// the program can give is explained.
#include <gtest/gtest.h>

#include <algorithm>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "cli/options.h"
#include "recio/status.h"
#include "spectrum/units.h"
#include "tests/support/conversion.h"
#include "tests/support/terminal.h"

namespace spcconv_test {
namespace {

namespace fs = std::filesystem;
// The guide, the examples and the manual page are read from the source tree when the tests run, so
// the tree must still be at the path set at build time.
const fs::path kSource = SPCCONV_SOURCE_DIR;

// Takes one CR off each line, so files with CR LF and with LF compare equal. Blank lines inside
// the text are kept, and a final line end adds no empty line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

std::string rstrip(std::string s) {
  // For a string of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole
  // string is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The fenced block that follows the marker comment.
std::vector<std::string> block_after(const std::string& readme, const std::string& marker) {
  std::size_t at = readme.find(marker);
  EXPECT_NE(at, std::string::npos) << marker;
  // EXPECT_NE notes the failure but does not leave the function, so a missing marker must return
  // here before npos is used as a position.
  if (at == std::string::npos) return {};
  std::size_t open = readme.find("```", at);
  // The body starts on the line after the fence, which skips a language name such as sh.
  std::size_t body = readme.find('\n', open) + 1;
  std::size_t close = readme.find("\n```", body);
  // The + 1 keeps the line end before the closing fence. Without it a blank last line of the block
  // would be lost.
  return lines_of(readme.substr(body, close - body + 1));
}

// Call it once for each target folder: fs::copy without options throws when a file is already
// there. An empty sub copies into the folder itself.
void copy_examples(const Folder& dir, const std::string& sub = "") {
  fs::path to = fs::path(dir.path()) / sub;
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(kSource / "examples")) fs::copy(e.path(), to / e.path().filename());
}

class Readme : public ::testing::Test {
 protected:
  // Read anew for every test, as each one gets its own fixture object.
  std::string readme = slurp(kSource / "README.md");
};

TEST_F(Readme, InteractiveSessionIsTheScreen) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: a pseudo-terminal is POSIX's: a Windows console is another device, which Wine only imitates over one";
  Folder dir;
  copy_examples(dir);
  TerminalRun run = run_on_terminal(dir, {{"data file (F) ?", 1, "k"},
                                          {"input file name (with extension) :  ", 1, "PS.XY"},
                                          {"5= SPC", 1, "2"},
                                          {"output file name (with extension) :  ", 1, "NEW.SPC"},
                                          {"5= SPC", 2, "5"},
                                          {"Up to 130 characters: ", 1, "Polystyrene film"},
                                          {"(Y/n) : ", 1, "n"}});
  ASSERT_TRUE(run.complete);
  EXPECT_EQ(run.code, 0);
  std::vector<std::string> screen;
  for (const std::string& l : run.screen) screen.push_back(rstrip(l));
  while (!screen.empty() && screen.back().empty()) screen.pop_back();
  EXPECT_EQ(screen, block_after(readme, "<!-- example: terminal session in examples/ -->"));
  EXPECT_EQ(dir.read("NEW.SPC").substr(64, 16), "Polystyrene film");
}

TEST_F(Readme, ShowsTheExampleFilesAsTheyAre) {
  EXPECT_EQ(block_after(readme, "<!-- file: examples/JOBS.TXT -->"), lines_of(slurp(kSource / "examples/JOBS.TXT")));
  // A head marker names a file and the number of its first lines that the guide shows.
  std::regex head("<!-- head: (\\S+) (\\d+) -->");
  int heads = 0;
  for (std::sregex_iterator m(readme.begin(), readme.end(), head), end; m != end; ++m, ++heads) {
    std::vector<std::string> file = lines_of(slurp(kSource / (*m)[1].str()));
    // Cuts the file to the lines shown. A file with fewer lines is filled up with empty ones,
    // which the block then does not match.
    file.resize(std::stoul((*m)[2].str()));
    EXPECT_EQ(block_after(readme, (*m)[0].str()), file) << (*m)[1];
  }
  // Without this count the loop would pass if no marker matched at all. It must change when the
  // guide gains or loses a head block.
  EXPECT_EQ(heads, 3);
}

// Each output must equal, byte for byte, the example file of its own format. A change to one of
// the PS files can therefore mean that the others have to be made again.
TEST_F(Readme, ExampleJobFileConvertsEveryExample) {
  Folder dir;
  copy_examples(dir);
  Outcome r = run_program(dir, "f\nJOBS.TXT\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("FROMXY.SPC"), dir.read("PS.SPC"));
  EXPECT_EQ(dir.read("FROMSPC.Y"), dir.read("PS.Y"));
  EXPECT_EQ(dir.read("FROMY.6XY"), dir.read("PS.6XY"));
  EXPECT_EQ(dir.read("FROM6XY.XY"), dir.read("PS.XY"));
}

// Runs a shell command in the folder with spcconv on the PATH.
int shell(const Folder& dir, const std::string& command, std::string* out = nullptr) {
  std::string bin_dir = program_folder();
  std::string script = dir.file("command.sh");
  // The command goes into a script file, so it may contain quotes and several lines without
  // further quoting. The stream is a temporary that closes at the end of this statement, before
  // bash reads the file. The program's folder comes first on the PATH, ahead of an installed
  // spcconv.
  std::ofstream(script) << "cd '" << dir.path() << "' || exit 99\nexport PATH='" << bin_dir << "':\"$PATH\"\n"
                        << command << "\n";
  int status = std::system(("bash '" + script + "' > '" + dir.file("command.out") + "' 2>&1").c_str());
  if (out) *out = dir.read("command.out");
  // std::system returns a wait status, from which the exit code has to be taken.
  return WEXITSTATUS(status);
}

// The two commands the guide opens with work for a new user, in a copy of
// the sources: each is a target of the Makefile, and `make run` builds the
// program alone (no tests) into build-program/driver/spcconv and starts it
// in examples/, where the guide's session converts PS.XY. (`make test` is
// what runs this test.)
TEST_F(Readme, FirstCommandsWorkInACopyOfTheSources) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: it builds this machine's program from the sources, not the Windows one";
  const std::vector<std::string> block = block_after(readme, "# spcconv\n");
  std::vector<std::string> commands;
  for (const std::string& line : block) commands.push_back(rstrip(line.substr(0, line.find('#'))));
  ASSERT_EQ(commands, (std::vector<std::string>{"make run", "make test"}));
  if (std::system("make --version > /dev/null 2>&1") != 0 || std::system("cmake --version > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "SKIPPED: make or cmake is not on the PATH, so the guide's first commands were not run";
  Folder dir;
  const fs::path copy = fs::path(dir.path()) / "spcconv";
  fs::create_directory(copy);
  for (const auto& e : fs::directory_iterator(kSource)) {
    const std::string name = e.path().filename().string();
    if (!name.starts_with(".") && !name.starts_with("build")) fs::copy(e.path(), copy / name, fs::copy_options::recursive);
  }
  // A make of its own, as the user's would be: nothing of the make that runs the tests.
  const std::string make = "cd spcconv && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make";
  std::string out;
  for (const std::string& command : commands)
    EXPECT_EQ(shell(dir, make + command.substr(4) + " -n", &out), 0) << command << "\n" << out;
  dir.write("answers", "k\nPS.XY\n2\nNEW.SPC\n5\nPolystyrene film\nn\n");
  ASSERT_EQ(shell(dir, make + " run JOBS=2 < ../answers", &out), 0) << out;
  EXPECT_NE(out.find("Program ends normally"), std::string::npos) << out;
  EXPECT_EQ(dir.read("spcconv/examples/NEW.SPC").substr(64, 16), "Polystyrene film");
  EXPECT_TRUE(fs::is_regular_file(copy / "build-program/driver/spcconv"));
  EXPECT_FALSE(fs::exists(copy / "build-program/tests"));
}

TEST_F(Readme, PipedAnswersRun) {
  // Finds inline code that starts with printf and pipes into spcconv, and captures it without the
  // backticks.
  std::regex piped("`(printf '[^`]*' \\| spcconv)`");
  int n = 0;
  for (std::sregex_iterator m(readme.begin(), readme.end(), piped), end; m != end; ++m, ++n) {
    Folder dir;
    copy_examples(dir);
    std::string out;
    EXPECT_EQ(shell(dir, (*m)[1].str(), &out), 0) << (*m)[1] << "\n" << out;
    EXPECT_NE(out.find("Program ends normally"), std::string::npos) << (*m)[1];
  }
  // Guards against a pattern that matches nothing, which would leave the loop with no work and the
  // test passing.
  EXPECT_EQ(n, 2);
}

TEST_F(Readme, CommandLinesRun) {
  if (program_on_windows())
    GTEST_SKIP() << "SKIPPED: the guide's commands write PS.xy beside PS.XY, one file on Windows, where that is refused "
                    "(CommandLine.NamesThatDifferOnlyInCase)";
  Folder dir;
  copy_examples(dir);
  for (const std::string& line : block_after(readme, "<!-- run: command lines in examples/ -->")) {
    std::string out;
    EXPECT_EQ(shell(dir, line, &out), 0) << line << "\n" << out;
    const std::string shown = "<!-- output of: " + line + " -->";
    if (readme.find(shown) != std::string::npos) {  // the output the guide shows
      std::string want;
      for (const std::string& l : block_after(readme, shown)) want += l + "\n";
      EXPECT_EQ(out, want) << line;
      continue;
    }
    // Silent, but for the summary of a run of several inputs.
    EXPECT_TRUE(out.empty() || std::regex_match(out, std::regex("spcconv: [0-9]+ converted, 0 failed\n"))) << line << "\n" << out;
  }
  // The command line writes the new SPC format: its memo is at offset 88.
  EXPECT_EQ(dir.read("NEW.SPC").substr(88, 17), std::string("Polystyrene film\0", 17));
  EXPECT_EQ(dir.read("PS.xy"), dir.read("PS.XY"));
  EXPECT_EQ(dir.read("PS.spc").substr(88, 14), std::string("second sample\0", 14));
  EXPECT_EQ(dir.read("PS.csv").substr(0, 25), "x,y\n1600,0.125\n1590,0.25\n");
  // The picture of the guide is what the program draws.
  EXPECT_EQ(dir.read("PS.svg"), slurp(kSource / "examples/PS.svg"));
}

TEST_F(Readme, ParallelBatchesCollectTheirExitCodes) {
  Folder dir;
  for (const char* b : {"batch-1", "batch-2", "batch-3"}) copy_examples(dir, b);
  fs::copy(kSource / "examples/run-batch.sh", fs::path(dir.path()) / "run-batch.sh");
  std::string commands;
  // Joined into one script, so that lines which belong together run in the same shell.
  for (const std::string& l : block_after(readme, "<!-- run: batches in folders batch-1 to batch-3")) commands += l + "\n";
  std::string out;
  EXPECT_EQ(shell(dir, commands, &out), 0) << out;
  EXPECT_EQ(out, "all batches ended normally\n");
  EXPECT_EQ(dir.read("exit-codes.txt"), "batch-1/ 0\nbatch-2/ 0\nbatch-3/ 0\n");
  EXPECT_EQ(dir.read("batch-2/FROM6XY.XY"), dir.read("batch-2/PS.XY"));
  // A failing batch shows its exit code.
  fs::remove(fs::path(dir.path()) / "batch-3/JOBS.TXT");
  // The commands as a whole still end with 0 when a batch fails. The failure shows only in the
  // output.
  EXPECT_EQ(shell(dir, commands, &out), 0);
  EXPECT_EQ(out, "batch-3/ 1\n");
}

TEST_F(Readme, GnuParallelLineRuns) {
  std::regex parallel("`(parallel [^`]*)`");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(readme, m, parallel));
  // The skip comes after the search, so the guide must contain the line even where GNU parallel is
  // not installed.
  if (std::system("parallel --version > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "SKIPPED: GNU parallel is not installed, so its line of the guide was not run";
  Folder dir;
  for (const char* b : {"batch-1", "batch-2"}) copy_examples(dir, b);
  fs::copy(kSource / "examples/run-batch.sh", fs::path(dir.path()) / "run-batch.sh");
  std::string out, command = m[1].str();
  std::replace(command.begin(), command.end(), '\n', ' ');  // the guide wraps the line
  EXPECT_EQ(shell(dir, command, &out), 0) << out;
  // Looks for one line and not for the whole output, since batches that run side by side may
  // finish in either order.
  EXPECT_NE(out.find("batch-2/ 0"), std::string::npos) << out;
}

// The table of --x-units and --y-units names is the program's.
TEST_F(Readme, ListsEveryUnitName) {
  const std::size_t x = readme.find("  | x | `"), y = readme.find("  | y | `");
  ASSERT_NE(x, std::string::npos);
  ASSERT_NE(y, std::string::npos);
  const std::string xs = readme.substr(x, readme.find('\n', x) - x), ys = readme.substr(y, readme.find('\n', y) - y);
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    for (const auto& [row, name] : {std::pair{&xs, spectrum::x_unit_short_name(code)}, {&ys, spectrum::y_unit_short_name(code)}})
      if (!name.empty()) {
        EXPECT_NE(row->find("`" + std::string(name) + "` " + std::to_string(c)), std::string::npos) << name;
      }
  }
}

// Every spelling of every option the parser takes is documented where a user
// looks: on a line of --help that begins with it, in an entry (.TP) of the
// man page's OPTIONS, and in the README's code.
TEST_F(Readme, DocumentsEveryOptionOfTheTable) {
  Folder dir;
  const std::string help = run_program(dir, "", {"--help"}).out;
  const std::string page = slurp(kSource / "doc/spcconv.1");
  const std::size_t options = page.find(".SH OPTIONS"), after = page.find("\n.SH ", options + 1);
  ASSERT_NE(options, std::string::npos);
  std::vector<std::string> entries;  // the line after each .TP: the options it describes
  const std::vector<std::string> lines = lines_of(page.substr(options, after - options));
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == ".TP") entries.push_back(lines[i + 1]);
  // The words of the README's code, in spans and blocks: what lies between
  // backticks, a fence's three counted as one.
  std::set<std::string> code;
  std::vector<std::string> pieces;
  std::stringstream text(readme);
  for (std::string piece; std::getline(text, piece, '`');) pieces.push_back(piece);
  for (std::size_t i = 1; i < pieces.size(); i += 2) {
    std::istringstream words(pieces[i]);
    for (std::string w; words >> w;) code.insert(w.substr(0, w.find('=')));
  }
  // In the man page a spelling's hyphens are \-, and it stands alone: no
  // letter, hyphen or escape before or after it.
  auto in_entry = [](const std::string& line, const std::string& roff) {
    auto part_of_name = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '\\'; };
    for (std::size_t at = line.find(roff); at != std::string::npos; at = line.find(roff, at + 1))
      if ((at == 0 || !part_of_name(line[at - 1])) &&
          (at + roff.size() == line.size() || !part_of_name(line[at + roff.size()])))
        return true;
    return false;
  };
  ASSERT_FALSE(entries.empty());
  for (const cli::OptionRow& row : cli::kOptionTable)
    for (const std::string_view spelling : {row.short_spelling, row.long_spelling}) {
      if (spelling.empty()) continue;
      const std::string s(spelling);
      EXPECT_TRUE(std::regex_search(help, std::regex("\n  ([^ ]+, )?" + s + "[ ,\n]"))) << s << " in --help";
      std::string roff;
      for (char c : s) roff += c == '-' ? "\\-" : std::string(1, c);
      EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const std::string& l) { return in_entry(l, roff); }))
          << s << " in the man page's OPTIONS";
      EXPECT_TRUE(code.contains(s)) << s << " in the README";
    }
}

TEST(ManPage, CarriesTheVersionAndAnIsoDate) {
  std::string page = slurp(kSource / "doc/spcconv.1");
  std::smatch m;
  std::string head = page.substr(0, page.find('\n'));
  // The whole first line must match. The date is checked for its shape of digits only, not for a
  // real month or day.
  ASSERT_TRUE(std::regex_match(head, m, std::regex(R"re(\.TH SPCCONV 1 "(\d{4}-\d{2}-\d{2})" "spcconv ([^"]+)" .*)re")))
      << head;
  // The version comes from the build, so the page has to be changed together with it.
  EXPECT_EQ(m[2].str(), SPCCONV_VERSION);
}

TEST_F(Readme, ExplainsEveryReport) {
  // Every row of the program's table of conditions, as a report shows it.
  for (const recio::ConditionInfo& e : recio::kConditions) {
    std::string row = "F" + std::to_string(e.number) + " " + std::string(e.description);
    EXPECT_NE(readme.find(row), std::string::npos) << row;
  }
  // These reports are not rows with an F number, so they are listed by hand, and a new one has to
  // be added here.
  for (const char* s : {"M6101", "M6103", "M6104", "ERROR OPENING SPECTRA-CALC FILE IN RSPC77",
                        "UNKNOWN SPC FILE VERSION IN RSPC77", "NO VALUE GT ZERO"})
    EXPECT_NE(readme.find(s), std::string::npos) << s;
}

}  // namespace
}  // namespace spcconv_test
