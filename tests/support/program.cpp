#include "tests/support/program.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace spcconv_test {

std::string binary_path() { return SPCCONV_BINARY; }

Folder::Folder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "spcconv-test-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

Folder::~Folder() {
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void Folder::write(std::string_view name, std::string_view bytes) const {
  std::ofstream f(file(name), std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Folder::read(std::string_view name) const {
  std::ifstream f(file(name), std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool Folder::exists(std::string_view name) const { return std::filesystem::exists(file(name)); }

namespace {

std::string slurp(int fd) {
  std::string s;
  char buf[65536];
  ::lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
  return s;
}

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
  const bool as_pipe = options.as_pipe;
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
  std::vector<std::string> argv_s{binary_path()};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    if (options.unprivileged && ::geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(125);
    }
    if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
    ::dup2(as_pipe ? pipe_fds[0] : in_fd, 0);
    ::dup2(out_fd, 1);
    ::dup2(err_fd, 2);
    if (as_pipe) ::close(pipe_fds[1]);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (as_pipe) {
    ::close(pipe_fds[0]);
    std::size_t done = 0;
    while (done < stdin_bytes.size()) {
      ssize_t n = ::write(pipe_fds[1], stdin_bytes.data() + done, stdin_bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(pipe_fds[1]);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  Outcome r;
  r.out = slurp(out_fd);
  r.err = slurp(err_fd);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  for (int fd : {in_fd, out_fd, err_fd})
    if (fd >= 0) ::close(fd);
  return r;
}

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
      if (col < l.size()) l[col] = c;
      else l.push_back(c);
      ++col;
    }
  }
  return lines;
}

}  // namespace spcconv_test
