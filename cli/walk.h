// -r: the files of a folder and of the folders in it that a conversion takes,
// in the byte order of their paths (as `find ROOT | LC_ALL=C sort` lists
// them), so that a run over an archive is the same run each time.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct Found {
  std::string path;     // the root joined with `below`
  std::string below;    // the path beneath the root: "a/s.spc"
  std::string failure;  // a folder that cannot be read: why (its files are not known)
};

// What lies beneath `root`: the files whose names `wanted` takes, and the
// folders that cannot be read. Names that begin with a dot (hidden files and
// folders, the temporary files of a run, the ._ files another system leaves
// on a stick) are passed over, and so are what is no file (a FIFO, a device,
// a socket), links to folders (not followed: no loop, no file reached twice)
// and the folder `passed_over` (the one the outputs go to, where it lies in
// the tree). A link to a file, or one that leads nowhere, is a file of its
// name. The root itself is followed where it is a link.
std::vector<Found> walk(const std::string& root, const std::function<bool(std::string_view name)>& wanted,
                        const std::optional<std::string>& passed_over);

// The path beneath a folder given as `folder` ("tree", "tree/", "/").
std::string joined(const std::string& folder, const std::string& below);

// The name a folder given on the command line takes beneath -d, as cp -r
// copies it: its last part ("data/tree/" is "tree"); empty for ".", ".." and
// "/", whose files go straight into the folder.
std::string copied_name(const std::string& folder);

}  // namespace cli
