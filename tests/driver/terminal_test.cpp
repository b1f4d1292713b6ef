// The dialogue on a terminal: standard input and output on a pseudo-terminal,
// where the terminal echoes the answers and the program ends the open line
// before each read.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace spcconv_test {
namespace {

std::size_t count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// Reads what the program writes until `want` has appeared `times` times (or a timeout).
bool read_until(int fd, std::string& screen, const std::string& want, std::size_t times = 1) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (count(screen, want) < times) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    char buf[4096];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    screen.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

TEST(Terminal, ScreenOfAnInteractiveConversion) {
  Folder dir;
  std::string xy;
  for (int i = 0; i <= 1800; ++i) xy += std::to_string(4000 - 2 * i) + " 0.5\n";
  dir.write("SAMPLE.XY", xy);

  int master = -1;
  pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
    std::string bin = binary_path();
    ::execl(bin.c_str(), bin.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Each answer is typed once the program has flushed the prompt before its
  // read, as a user would type it.
  struct Step {
    const char* prompt;
    std::size_t times;
    std::string answer;
  } steps[] = {{"data file (F) ?", 1, "k\n"},  {"input file name (with extension) :  ", 1, "SAMPLE.XY\n"},
               {"5= SPC", 1, "2\n"},          {"output file name (with extension) :  ", 1, "OUT.XY\n"},
               {"5= SPC", 2, "2\n"},          {"(Y/n) : ", 1, "n\n"}};
  std::string screen;
  for (const Step& s : steps) {
    ASSERT_TRUE(read_until(master, screen, s.prompt, s.times)) << screen;
    ASSERT_EQ(::write(master, s.answer.data(), s.answer.size()), static_cast<ssize_t>(s.answer.size()));
  }
  read_until(master, screen, "Program ends normally");
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Drain what is left.
  pollfd p{master, POLLIN, 0};
  while (::poll(&p, 1, 100) > 0) {
    char buf[4096];
    ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;
    screen.append(buf, static_cast<std::size_t>(n));
  }
  ::close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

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
  EXPECT_EQ(screen_lines(screen), want);
}

}  // namespace
}  // namespace spcconv_test
