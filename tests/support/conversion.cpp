/*
 * Builds the text typed into an interactive conversion and the error text expected back, and finds
 * the sample files. A conversion runs by joining the menu choice to its answers and passing them
 * to run_program as standard input.
 */
#include "tests/support/conversion.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace spcconv_test {

std::string answers(const Conversion& c, bool more) {
  std::string a = c.in + "\n" + std::to_string(c.fin) + "\n" + c.out + "\n" + std::to_string(c.fout) + "\n";
  // Only format 5 asks for a memo; an extra line elsewhere would be taken as the answer to the
  // next question.
  if (c.fout == 5) a += c.memo + "\n";
  return a + (more ? "y\n" : "n\n");
}

Outcome convert(const Folder& dir, const Conversion& c, RunOptions options) {
  return run_program(dir, "k\n" + answers(c), {}, options);
}

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string error_report(int number, std::string_view statement, std::string_view name, std::string_view what) {
  std::string s = "\r\nrun-time error F" + std::to_string(number) + ": ";
  s.append(statement).append("(").append(name).append(")\r\n- ").append(what).append("\r\n");
  return s;
}

std::string realdata_dir() {
  std::error_code ec;
  // Errors go to ec, so a missing folder yields an empty string and no exception.
  std::filesystem::path p = std::filesystem::weakly_canonical(SPCCONV_REALDATA, ec);
  return !ec && std::filesystem::is_directory(p, ec) ? p.string() : std::string();
}

std::string realdata_missing() {
  return std::string("SKIPPED: the real SPC files of other software are not at ") + SPCCONV_REALDATA +
         " (the folder shared/realdata beside the project)";
}

}  // namespace spcconv_test
