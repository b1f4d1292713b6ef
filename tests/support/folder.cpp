/*
 * Makes a uniquely named folder under the system's temporary directory, reads and writes files in
 * it by name, and removes it with its contents on destruction.
 */
#include "tests/support/folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace spcconv_test {

Folder::Folder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "spcconv-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so tmpl holds the real name afterwards.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

Folder::~Folder() {
  std::error_code ec;
  // A test may have taken the owner's rights away, and without them the contents could not be
  // removed.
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

}  // namespace spcconv_test
