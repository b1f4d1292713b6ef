/*
 * Runs a binary of the program as a child process and gathers its output, exit code and peak
 * memory in an Outcome. run_program prepares the descriptors and the command line in the parent,
 * forks, sets up user, limits, streams and environment in the child, then feeds a pipe if there is
 * one and waits with a deadline. The emulator's words go in front of the command in
 * program_command, and an empty list of them means a native run. Helper folders are made on first
 * use and kept in function statics, so they last until the test process exits.
 */
#include "tests/support/program.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "emulator.h"

namespace spcconv_test {

std::string binary_path() { return SPCCONV_BINARY; }

std::vector<std::pair<std::string, std::string>> failing_close_of(const std::string& name) {
  // A sanitized program wants its runtime first among the libraries; the
  // preloaded one takes nothing from it.
  return {{"LD_PRELOAD", SPCCONV_CLOSE_FAILS}, {"SPCCONV_FAIL_CLOSE", name},
          {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
}

std::vector<std::pair<std::string, std::string>> at_output_step(const std::string& step, const std::string& command) {
  return {{"LD_PRELOAD", SPCCONV_STEP_SHIM}, {"SPCCONV_STEP", step}, {"SPCCONV_STEP_COMMAND", command},
          {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
}

namespace {

const std::vector<std::string>& emulator() {
  static const std::vector<std::string> words{SPCCONV_EMULATOR_ARGS};
  return words;
}

// A variable of the program's environment. Under the emulator a library to
// preload is the program's and not the emulator's: the emulator hands it to
// the program alone (QEMU_SET_ENV), and its own loader never sees it.
void set_program_variable(const std::string& variable, const std::string& value) {
  // Only LD_PRELOAD under an emulator needs the detour; anything else is inherited through the
  // ordinary environment.
  if (emulator().empty() || variable != "LD_PRELOAD") {
    ::setenv(variable.c_str(), value.c_str(), 1);
    return;
  }
  // QEMU_SET_ENV is a comma-separated list, so an earlier entry is kept: "A=1" becomes
  // "A=1,LD_PRELOAD=x.so", and an unset or empty list gets no leading comma.
  const char* before = std::getenv("QEMU_SET_ENV");
  std::string list = before && *before ? std::string(before) + "," : std::string();
  ::setenv("QEMU_SET_ENV", (list + variable + "=" + value).c_str(), 1);
}

// Inside single quotes the shell takes everything literally except the quote itself, which is
// written by closing, escaping and reopening: it's becomes 'it'\''s'.
std::string shell_quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A folder of its own with a script named spcconv that runs the program
// through the emulator.
class EmulatedProgramFolder {
 public:
  EmulatedProgramFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "spcconv-emulated-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
    // With exec the shell is replaced by the command, so signals and the exit code are the
    // command's own; "$@" hands on the arguments unsplit.
    std::string script = "#!/bin/sh\nexec";
    for (const std::string& word : program_command(binary_path())) script += " " + shell_quoted(word);
    script += " \"$@\"\n";
    std::ofstream(dir_ + "/spcconv") << script;
    ::chmod(dir_.c_str(), 0755);
    ::chmod((dir_ + "/spcconv").c_str(), 0755);
  }
  ~EmulatedProgramFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& path() const { return dir_; }

 private:
  std::string dir_;
};

}  // namespace

std::vector<std::string> program_command(const std::string& binary, const std::vector<std::string>& args) {
  std::vector<std::string> words = emulator();
  words.push_back(binary);
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

std::string program_folder() {
  if (emulator().empty()) return std::filesystem::path(binary_path()).parent_path().string();
  static EmulatedProgramFolder folder;
  return folder.path();
}

namespace {

// A copy of the binary in a folder of its own that every user may enter: a
// run as nobody must not depend on the permissions of the checkout's folders.
class ReachableBinary {
 public:
  // Failure throws nothing: path_ stays empty, and can_switch_user then answers no.
  ReachableBinary() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "spcconv-bin-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return;
    dir_ = tmpl;
    std::error_code ec;
    std::filesystem::copy_file(SPCCONV_BINARY, dir_ + "/spcconv", ec);
    ::chmod(dir_.c_str(), 0755);
    ::chmod((dir_ + "/spcconv").c_str(), 0755);
    if (!ec) path_ = dir_ + "/spcconv";
  }
  ~ReachableBinary() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string dir_, path_;
};

// The copy is made at the first call. can_switch_user asks for it last, so tests that do not run
// as root never make one.
const std::string& reachable_binary() {
  static ReachableBinary copy;
  return copy.path();
}

}  // namespace

bool runs_under_emulator() { return !emulator().empty(); }

bool program_on_windows() { return SPCCONV_PROGRAM_ON_WINDOWS == 1; }

bool program_built_apart() { return std::string_view(SPCCONV_BINARY) != SPCCONV_OWN_BINARY; }

// Wine refuses a prefix of another user, and another user is POSIX's.
bool can_switch_user() { return ::geteuid() == 0 && !program_on_windows() && !reachable_binary().empty(); }

bool nothing_is_denied() { return ::geteuid() == 0 && !can_switch_user(); }

namespace {

// The child's descriptor shares this one's file offset, which stands wherever the child's writes
// left it, hence the rewind.
std::string slurp(int fd) {
  std::string s;
  char buf[65536];
  ::lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
  return s;
}

// The name is removed at once; the file lives on through its descriptors and vanishes when the
// last one closes.
int temp_fd(const std::string& dir, const char* name) {
  std::string p = dir + "/." + name + "-XXXXXX";
  int fd = ::mkstemp(p.data());
  ::unlink(p.c_str());
  return fd;
}

}  // namespace

void open_to_all(const Folder& dir) { ::chmod(dir.path().c_str(), 0777); }

Outcome run_program(const Folder& dir, std::string_view stdin_bytes, const std::vector<std::string>& args,
                    RunOptions options) {
  // The setting is process-wide and survives fork and exec, so the program too starts with SIGPIPE
  // ignored and sees EPIPE instead of dying.
  std::signal(SIGPIPE, SIG_IGN);  // a program that ends stops reading its input
  const bool as_pipe = options.as_pipe || options.endless_stdin >= 0;
  const bool switch_user = options.unprivileged && can_switch_user();
  std::string scratch = std::filesystem::temp_directory_path().string();
  int in_fd = -1, pipe_fds[2] = {-1, -1};
  if (as_pipe) {
    if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  } else {
    in_fd = temp_fd(scratch, "stdin");
    if (::write(in_fd, stdin_bytes.data(), stdin_bytes.size()) != static_cast<ssize_t>(stdin_bytes.size()))
      throw std::runtime_error("stdin write failed");
    ::lseek(in_fd, 0, SEEK_SET);
  }
  int out_fd = temp_fd(scratch, "stdout"), err_fd = temp_fd(scratch, "stderr");
  std::vector<std::string> argv_s = program_command(switch_user ? reachable_binary() : binary_path(), args);
  // Replaces the whole command, emulator words and nobody's copy included.
  if (options.this_machine) {
    argv_s = {SPCCONV_OWN_BINARY};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
  }
  // These pointers look into argv_s, which must not change from here to the exec.
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    // Groups go first and the user last, since after setuid the process may no longer change its
    // groups. The folder is entered and stdout_path opened as nobody, so their permissions must
    // allow it. Exit codes 124 to 126 report a setup step that failed, 127 a failed exec.
    if (switch_user) {
      constexpr uid_t kNobody = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(125);
    }
    if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
    if (options.address_space_limit > 0) {
      rlimit limit{static_cast<rlim_t>(options.address_space_limit), static_cast<rlim_t>(options.address_space_limit)};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    // Captured output goes to a regular file as well, so this limit also applies to it.
    if (options.file_size_limit > 0) {
      rlimit limit{static_cast<rlim_t>(options.file_size_limit), static_cast<rlim_t>(options.file_size_limit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::dup2(as_pipe ? pipe_fds[0] : in_fd, 0);
    if (options.broken_stdout) {
      int p[2];
      if (::pipe(p) != 0) ::_exit(124);
      ::close(p[0]);  // nobody reads: every write fails with EPIPE
      ::dup2(p[1], 1);
    } else if (options.stdout_path.empty()) {
      ::dup2(out_fd, 1);
    } else {
      // Opened after chdir, so a relative path lands in the test's folder.
      const int fd = ::open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) ::_exit(124);
      ::dup2(fd, 1);
    }
    ::dup2(err_fd, 2);
    if (options.measure_memory) ::setenv("ASAN_OPTIONS", "quarantine_size_mb=0", 1);
    if (options.terminate_at_write > 0) {
      set_program_variable("LD_PRELOAD", SPCCONV_SIGNAL_SHIM);
      ::setenv("SPCCONV_SIGNAL_AT_WRITE", std::to_string(options.terminate_at_write).c_str(), 1);
      ::setenv("SPCCONV_SIGNAL", std::to_string(options.terminating_signal).c_str(), 1);
      ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);  // the library comes before the sanitizer's
    }
    if (options.ignored_signal > 0) std::signal(options.ignored_signal, SIG_IGN);  // ignored across the exec
    // A signal whose default dumps core (SIGQUIT, SIGXCPU) leaves no core file.
    rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    // Set last, so that a value given here replaces one set above, such as ASAN_OPTIONS.
    for (const auto& [variable, value] : options.environment) set_program_variable(variable, value);
    if (options.close_stdout) ::close(1);
    if (options.close_stderr) ::close(2);
    // If the child kept its copy of the write end, its standard input would never reach end of
    // file.
    if (as_pipe) ::close(pipe_fds[1]);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  Outcome r;
  // One deadline covers both feeding the input and waiting for the end.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
  if (as_pipe) {
    ::close(pipe_fds[0]);
    // The writes stop when the program stops reading (the pipe breaks) or the time is up.
    ::fcntl(pipe_fds[1], F_SETFL, O_NONBLOCK);
    std::string endless(options.endless_stdin >= 0 ? 65536 : 0, static_cast<char>(options.endless_stdin));
    std::string_view rest = options.endless_stdin >= 0 ? std::string_view(endless) : stdin_bytes;
    while (!rest.empty() && std::chrono::steady_clock::now() < deadline) {
      ssize_t n = ::write(pipe_fds[1], rest.data(), rest.size());
      // The pipe is full: wait at most 100 ms for room, then look at the deadline again.
      if (n < 0 && errno == EAGAIN) {
        pollfd p{pipe_fds[1], POLLOUT, 0};
        ::poll(&p, 1, 100);
        continue;
      }
      if (n <= 0) break;
      // Endless input never shrinks, so the same block is sent until the pipe breaks or time runs
      // out.
      if (options.endless_stdin < 0) rest.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(pipe_fds[1]);
  }
  int status = 0;
  rusage usage {};
  // Polls instead of blocking so that the deadline can be enforced; after the kill the loop goes
  // on until the child is reaped.
  for (;;) {
    pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() >= deadline && !r.timed_out) {
      r.timed_out = true;
      ::kill(pid, SIGKILL);
    }
    ::usleep(2000);
  }
  r.out = slurp(out_fd);
  r.err = slurp(err_fd);
  // A run killed at the deadline by SIGKILL (9) gives 137.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.max_rss_kb = usage.ru_maxrss;
  for (int fd : {in_fd, out_fd, err_fd})
    if (fd >= 0) ::close(fd);
  return r;
}

// "abc\rX" gives "Xbc", as a return erases nothing. Empty input gives one empty line, and a final
// newline leaves an empty last line.
std::vector<std::string> screen_lines(std::string_view bytes) {
  std::vector<std::string> lines(1);
  std::size_t col = 0;
  for (char c : bytes) {
    if (c == '\r') {
      col = 0;
    } else if (c == '\n') {
      lines.emplace_back();
      col = 0;
    } else {
      std::string& l = lines.back();
      // col never passes the line's length, so a character either overwrites or appends.
      if (col < l.size()) l[col] = c;
      else l.push_back(c);
      ++col;
    }
  }
  return lines;
}

}  // namespace spcconv_test
