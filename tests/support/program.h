// Runs the real spcconv binary in a temporary folder with a given standard
// input and command line, and returns its exact output bytes and exit code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace spcconv_test {

struct Outcome {
  std::string out;
  std::string err;
  int code = -1;  // exit code, or 128 + signal number
};

class Folder {
 public:
  Folder();
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
  void write(std::string_view name, std::string_view bytes) const;
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;

 private:
  std::string path_;
};

struct RunOptions {
  bool as_pipe = false;       // standard input through a pipe instead of a file
  bool unprivileged = false;  // when the tests run as root, run the program as nobody
};

// stdin_bytes go to the program's standard input; stdout and stderr are
// captured separately.
Outcome run_program(const Folder& dir, std::string_view stdin_bytes, const std::vector<std::string>& args = {},
                    RunOptions options = {});

// Lets every user into the folder (for runs as nobody).
void open_to_all(const Folder& dir);

// The lines a terminal shows for the bytes written to it (CR returns to the
// start of the line, LF moves down, later characters overwrite earlier ones).
std::vector<std::string> screen_lines(std::string_view bytes);

std::string binary_path();

}  // namespace spcconv_test
