// The program built for Windows is one file: it needs no DLL beside it, only
// the system's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>

#include "tests/support/program.h"

namespace spcconv_test {
namespace {

TEST(WindowsProgram, ImportsOnlyTheSystemsDlls) {
  if (!program_on_windows()) GTEST_SKIP() << "SKIPPED: tells the DLLs of the program built for Windows (make test-windows)";
  FILE* p = ::popen(("x86_64-w64-mingw32-objdump -p '" + binary_path() + "' 2>/dev/null").c_str(), "r");
  ASSERT_TRUE(p);
  std::string text;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
  if (::pclose(p) != 0) GTEST_SKIP() << "SKIPPED: needs MinGW-w64's objdump (apt-get install binutils-mingw-w64-x86-64)";
  std::set<std::string> dlls;
  const std::regex dll("DLL Name: (\\S+)");
  for (std::sregex_iterator m(text.begin(), text.end(), dll), end; m != end; ++m) dlls.insert((*m)[1]);
  EXPECT_EQ(dlls, (std::set<std::string>{"KERNEL32.dll", "msvcrt.dll"}));
}

}  // namespace
}  // namespace spcconv_test
