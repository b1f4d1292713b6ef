// An npm package of the peers, installed from its pinned lock file into a
// folder of the build tree, once: the tests that need it may run at the same
// time (ctest -j), and two `npm ci` in one folder break each other.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace spcconv_test {

struct NpmInstall {
  bool installed = false;
  bool registry_unreachable = false;  // the only reason to skip rather than fail
  std::string log;                    // where npm said why, when not installed
};

// npm with its cache, its logs and its idea of a home in the folder, so that
// it needs nothing of the user who runs the tests (who may have no home).
inline std::string npm_command(const std::string& dir, const std::string& args) {
  return "cd '" + dir + "' && HOME='" + dir + "/npm-home' npm_config_cache='" + dir +
         "/npm-cache' npm_config_update_notifier=false timeout 300 npm " + args;
}

// Installs `package` in `dir` unless it is there, holding the folder's lock
// while it looks and installs.
inline NpmInstall install_npm_package(const std::string& dir, const std::string& package) {
  NpmInstall r;
  const std::string marker = dir + "/node_modules/" + package + "/package.json";
  const int lock = ::open((dir + "/install.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock >= 0) ::flock(lock, LOCK_EX);
  const std::string quick = " --fetch-retries=1 --fetch-timeout=20000";
  if (std::filesystem::exists(marker) ||
      std::system(npm_command(dir, "ci --no-audit --no-fund" + quick + " > npm-ci.log 2>&1").c_str()) == 0) {
    r.installed = true;
  } else if (std::system(npm_command(dir, "ping" + quick + " > npm-ping.log 2>&1").c_str()) != 0) {
    r.registry_unreachable = true;
    r.log = dir + "/npm-ping.log";
  } else {
    r.log = dir + "/npm-ci.log";
  }
  if (lock >= 0) ::close(lock);  // closing releases the lock
  return r;
}

}  // namespace spcconv_test
