#include "cli/walk.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/system.h"
#include "recio/status.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

struct Walker {
  const std::function<bool(std::string_view)>& wanted;
  const std::optional<fs::path>& passed_over;
  std::vector<Found> found;

  void fail(const std::string& root, const std::string& below, const std::error_code& ec) {
    found.push_back({joined(root, below), below, "cannot read the folder: " + recio::system_words(ec.value())});
  }

  // The folder `below` the root ("" for the root itself).
  void walk(const std::string& root, const std::string& below) {
    const fs::path folder = platform::path_of(below.empty() ? root : joined(root, below));
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    if (ec) return fail(root, below, ec);
    for (; it != end; it.increment(ec)) {
      const std::string name = platform::name_of(it->path().filename());
      if (name.starts_with('.')) continue;
      const std::string path = below.empty() ? name : below + "/" + name;
      std::error_code type_ec;
      const fs::file_status own = it->symlink_status(type_ec);
      if (fs::is_directory(own)) {
        // A folder link that the library takes for the folder (a reparse
        // point of Windows) is not followed either.
        if (platform::is_link(platform::name_of(it->path()))) continue;
        std::error_code same_ec;
        if (!passed_over || !fs::equivalent(it->path(), *passed_over, same_ec)) walk(root, path);
        continue;
      }
      if (fs::is_symlink(own)) {
        std::error_code target_ec;
        const fs::file_status target = fs::status(it->path(), target_ec);
        // A link to a folder is not followed; one that leads nowhere is a
        // file of its name, which fails as a missing file does.
        if (fs::is_directory(target) || (fs::exists(target) && !fs::is_regular_file(target))) continue;
      } else if (!fs::is_regular_file(own)) {
        continue;
      }
      if (wanted(name)) found.push_back({joined(root, path), path, {}});
    }
    if (ec) fail(root, below, ec);
  }
};

}  // namespace

std::string joined(const std::string& folder, const std::string& below) {
  return below.empty() ? folder : platform::joined(folder, below);
}

std::string copied_name(const std::string& folder) {
  // Separators at the end (either kind on Windows) name the same folder.
  fs::path p = platform::path_of(folder);
  while (p.filename().empty() && p.has_relative_path()) p = p.parent_path();
  const std::string last = platform::name_of(p.filename());
  return last == "." || last == ".." ? std::string() : last;
}

std::vector<Found> walk(const std::string& root, const std::function<bool(std::string_view name)>& wanted,
                        const std::optional<std::string>& passed_over) {
  std::optional<fs::path> out;
  if (passed_over) out = platform::path_of(*passed_over);
  Walker w{wanted, out, {}};
  w.walk(root, "");
  // The byte order of the paths beneath the root, which share its start.
  std::sort(w.found.begin(), w.found.end(), [](const Found& a, const Found& b) { return a.below < b.below; });
  return w.found;
}

}  // namespace cli
