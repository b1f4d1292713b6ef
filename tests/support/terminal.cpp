#include "tests/support/terminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace spcconv_test {
namespace {

std::size_t count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// Reads what the program writes until `want` has appeared `times` times, or
// until the program ends or a timeout passes.
bool read_until(int fd, std::string& screen, const std::string& want, std::size_t times) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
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

}  // namespace

TerminalRun run_on_terminal(const Folder& dir, const std::vector<TypedAnswer>& answers,
                            const std::vector<std::string>& args) {
  TerminalRun run;
  int master = -1;
  pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return run;
  if (pid == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
    std::vector<std::string> words = program_command(binary_path(), args);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  // The program writes everything before a read at once, just before the
  // read: once its prompt is there, the typed line follows it on the screen.
  std::string screen;
  run.complete = true;
  for (const TypedAnswer& a : answers) {
    if (!read_until(master, screen, a.prompt, a.times)) {
      run.complete = false;
      break;
    }
    std::string typed = a.line + "\n";
    if (::write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) run.complete = false;
  }
  // A prompt that never came leaves the program waiting for an answer.
  if (!run.complete) ::kill(pid, SIGKILL);
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) ::kill(pid, SIGKILL);
    for (pollfd p{master, POLLIN, 0}; ::poll(&p, 1, 20) > 0;) {  // keep the terminal drained
      char buf[4096];
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      screen.append(buf, static_cast<std::size_t>(n));
    }
  }
  for (pollfd p{master, POLLIN, 0}; ::poll(&p, 1, 100) > 0;) {
    char buf[4096];
    ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;
    screen.append(buf, static_cast<std::size_t>(n));
  }
  ::close(master);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.screen = screen_lines(screen);
  run.raw = screen;
  return run;
}

}  // namespace spcconv_test
