// The command line's outputs: a temporary file reached only through its
// descriptor, whoever else may change the folder; what is no regular file
// written to and never replaced; links followed to the file they name; the
// numbered outputs of --spectrum all checked as every other output; no
// temporary file left by a signal that ends the run; a closed standard output
// a failure; long names; a read-only output; a group that cannot be kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tests/support/conversion.h"

namespace spcconv_test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr const char* kPointY = " 4000.000\r\n 4000.000\r\n    1\r\n   .5000000E+00\r\n";

// The temporary files left in a folder and its subfolders.
std::vector<std::string> temporary_files(const std::string& folder) {
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.path().filename().string().find(".spcconv-") != std::string::npos) left.push_back(e.path().string());
  return left;
}

struct stat status_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

std::string quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// What a shell command prints on its standard output.
std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// Another user who may change the folder (no sticky bit) swaps the temporary
// file for a link to a file of root's between two steps: neither a write nor
// an owner or a mode reaches that file, the output is not put in place, and
// the name, the other user's now, is not removed.
TEST(Outputs, TemporaryFileSwappedForALinkReachesNoOtherFile) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: the swap is made by a library preloaded into a POSIX program, with a symbolic link";
  if (!can_switch_user()) GTEST_SKIP() << "SKIPPED: the swap needs another user, and the tests are not run as root";
  for (const char* step : {"created", "permissions"}) {
    Folder dir;
    open_to_all(dir);
    fs::create_directory(dir.file("private"));
    ::chmod(dir.file("private").c_str(), 0700);
    const std::string victim = dir.file("private/victim");
    dir.write("private/victim", "secret");
    ::chmod(victim.c_str(), 0600);
    dir.write("IN.XY", kPoint);
    dir.write("OUT.Y", "old");  // the other user's, written by root's run
    ASSERT_EQ(::chown(dir.file("OUT.Y").c_str(), kNobody, kNobody), 0);
    ::chmod(dir.file("OUT.Y").c_str(), 0666);
    const std::string swap = "ln -sf " + quoted(victim) + " \"$1\" && touch swapped";
    Outcome r = run_program(dir, "", {"-o", "OUT.Y", "IN.XY"}, {.environment = at_output_step(step, swap)});
    ASSERT_TRUE(dir.exists("swapped")) << step << ": the helper did not swap the file";
    EXPECT_EQ(r.code, 1) << step;
    EXPECT_EQ(r.err, "spcconv: OUT.Y: its temporary file was replaced by another meanwhile (others may change the "
                     "folder): it is not put in place\n")
        << step;
    EXPECT_EQ(dir.read("private/victim"), "secret") << step;
    const struct stat v = status_of(victim);
    EXPECT_EQ(v.st_mode & 07777, 0600u) << step;
    EXPECT_EQ(v.st_uid, 0u) << step;
    EXPECT_EQ(v.st_gid, 0u) << step;
    EXPECT_EQ(dir.read("OUT.Y"), "old") << step;
    // The temporary name is the other user's link now, and is left to them.
    const std::vector<std::string> left = temporary_files(dir.path());
    ASSERT_EQ(left.size(), 1u) << step;
    EXPECT_EQ(fs::read_symlink(left[0]), victim) << step;
  }
}

// A FIFO, a socket, standard output by its names: written to once the
// conversion is complete, never replaced by a regular file. A link to a
// regular file replaces that file in its folder; a dangling one is refused.
TEST(Outputs, WhatIsNoRegularFileIsWrittenToAndLinksAreFollowed) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: sockets, FIFOs and symbolic links are POSIX's (Wine shows a Unix link as the file it leads to)";
  Folder dir;
  dir.write("IN.XY", kPoint);
  ASSERT_EQ(::mkfifo(dir.file("fifo.y").c_str(), 0644), 0);
  const int reader = ::open(dir.file("fifo.y").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  Outcome r = run_program(dir, "", {"-o", "fifo.y", "IN.XY"});
  EXPECT_EQ(r.code, 0) << r.err;
  ::fcntl(reader, F_SETFL, 0);
  std::string got;
  char buf[4096];
  for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  ::close(reader);
  EXPECT_EQ(got, kPointY) << "the FIFO's reader gets the output";
  EXPECT_TRUE(S_ISFIFO(status_of(dir.file("fifo.y")).st_mode));

  for (const char* name : {"/dev/stdout", "/dev/fd/1"}) {
    r = run_program(dir, "", {"-t", "y", "-o", name, "IN.XY"});
    EXPECT_EQ(r.code, 0) << name << ": " << r.err;
    EXPECT_EQ(r.out, kPointY) << name;
  }
  r = run_program(dir, "", {"-t", "y", "-o", "/dev/fd/999", "IN.XY"});
  EXPECT_EQ(r.err, "spcconv: /dev/fd/999: write refused by the operating system (Bad file descriptor)\n");
  EXPECT_EQ(r.code, 1);

  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  const std::string sock_path = dir.file("sock.y");
  if (sock_path.size() < sizeof at.sun_path) {
    std::memcpy(at.sun_path, sock_path.c_str(), sock_path.size() + 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    r = run_program(dir, "", {"-o", "sock.y", "IN.XY"});
    EXPECT_EQ(r.err, "spcconv: sock.y: cannot write to it: No such device or address\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(S_ISSOCK(status_of(sock_path).st_mode)) << "a socket is never replaced";
  }
  ::close(sock);

  fs::create_directory(dir.file("sub"));
  dir.write("sub/real.y", "old");
  ::chmod(dir.file("sub/real.y").c_str(), 0640);
  fs::create_symlink("sub/real.y", dir.file("link.y"));
  r = run_program(dir, "", {"-o", "link.y", "IN.XY"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(S_ISLNK(status_of(dir.file("link.y")).st_mode)) << "the link stays";
  EXPECT_EQ(dir.read("sub/real.y"), kPointY);
  EXPECT_EQ(status_of(dir.file("sub/real.y")).st_mode & 07777, 0640u);

  fs::create_symlink("sub/nothing.y", dir.file("dangling.y"));
  r = run_program(dir, "", {"-o", "dangling.y", "IN.XY"});
  EXPECT_EQ(r.err, "spcconv: dangling.y: a symbolic link to a file that does not exist: nothing is written through it\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_FALSE(dir.exists("sub/nothing.y"));
  EXPECT_EQ(temporary_files(dir.path()), std::vector<std::string>{});
}

// Root's -o /dev/null, in a mount namespace of its own with a null device on
// a file system of its own: the real one is never at stake.
TEST(Outputs, RootsNullDeviceStaysADevice) {
  if (::geteuid() != 0 || runs_under_emulator()) GTEST_SKIP() << "SKIPPED: a private /dev needs root and a native run";
  if (output_of("unshare --mount --propagation private sh -c 'mount -t tmpfs none /dev && echo yes' 2>/dev/null") !=
      "yes\n")
    GTEST_SKIP() << "SKIPPED: unshare cannot make a private mount namespace with a /dev of its own here";
  Folder dir;
  dir.write("IN.XY", kPoint);
  const std::string script =
      "cd " + quoted(dir.path()) + " && mount -t tmpfs none /dev && mknod -m 666 /dev/null c 1 3 && " +
      quoted(binary_path()) + " -t y -o /dev/null IN.XY; echo \"exit $?\"; test -c /dev/null && echo device; "
      "wc -c < /dev/null";
  EXPECT_EQ(output_of("unshare --mount --propagation private sh -c " + quoted(script) + " 2>&1"), "exit 0\ndevice\n0\n");
  EXPECT_EQ(temporary_files(dir.path()), std::vector<std::string>{});
}

TEST(Outputs, NullDeviceOfAnotherUser) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: another user is POSIX's: Wine runs the program as the tests' own user";
  if (!can_switch_user()) GTEST_SKIP() << "SKIPPED: needs another user, and the tests are not run as root";
  Folder dir;
  open_to_all(dir);
  dir.write("IN.XY", kPoint);
  ::chmod(dir.file("IN.XY").c_str(), 0644);
  Outcome r = run_program(dir, "", {"-t", "y", "-o", "/dev/null", "IN.XY"}, {.unprivileged = true});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(S_ISCHR(status_of("/dev/null").st_mode));
}

// A numbered output of --spectrum all is known only once its input is read:
// it is checked then, before anything is written, and a refusal fails that
// input alone and replaces nothing.
TEST(Outputs, NumberedOutputsAreCheckedBeforeAnyIsWritten) {
  Folder dir;
  ASSERT_EQ(run_program(dir, kPoint, {"-f", "xy", "-t", "jcamp", "-o", "one.jdx", "-"}).code, 0);
  const std::string two = dir.read("one.jdx") + dir.read("one.jdx");  // two blocks: two spectra
  fs::create_directory(dir.file("out"));
  dir.write("map-1.jdx", two);
  dir.write("a.jdx", two);
  dir.write("a-1.csv", "x,y\n1,1\n2,2\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;
    std::vector<std::string> written;  // files that exist afterwards
    std::vector<std::string> absent;
  } cases[] = {
      {{"--spectrum", "all", "-o", "map.jdx", "map-1.jdx"},
       "spcconv: map-1.jdx: 'map-1.jdx' is the input itself: it would be overwritten\n",
       {},
       {"map-2.jdx"}},
      // Whichever comes first, the second output to a name is refused.
      {{"--spectrum", "all", "-t", "xy", "-d", "out", "a-1.csv", "a.jdx"},
       "spcconv: a.jdx: 'a-1.csv' and 'a.jdx' would both be written to 'out/a-1.xy'\n"
       "spcconv: 1 converted, 1 failed\n",
       {"out/a-1.xy"},
       {"out/a-2.xy"}},
      {{"--spectrum", "all", "-t", "xy", "-d", "out", "a.jdx", "a-1.csv"},
       "spcconv: a.jdx: 'a.jdx' and 'a-1.csv' would both be written to 'out/a-1.xy'\n"
       "spcconv: 1 converted, 1 failed\n",
       {"out/a-1.xy"},
       {"out/a-2.xy"}},
      {{"--spectrum", "all", "-o", "b.xy", "a.jdx"}, "spcconv: a.jdx: 'b-2.xy' is a folder\n", {}, {"b-1.xy"}},
      // Numbers go into a file's name: what is written to as it stands takes one file.
      {{"--spectrum", "all", "-t", "xy", "-o", "/dev/null", "a.jdx"},
       "spcconv: a.jdx: '/dev/null' takes one file, and xy writes one a spectrum: give -o NAME\n",
       {},
       {}},
  };
  fs::create_directory(dir.file("b-2.xy"));
  const std::string two_points = "     1.000    .1000000E+01\r\n     2.000    .2000000E+01\r\n";  // a-1.csv as XY
  for (const Case& c : cases) {
    fs::remove_all(dir.file("out"));
    fs::create_directory(dir.file("out"));
    Outcome r = run_program(dir, "", c.args);
    EXPECT_EQ(r.err, c.err) << c.args.back();
    EXPECT_EQ(r.code, 1) << c.args.back();
    EXPECT_EQ(dir.read("map-1.jdx"), two);
    for (const std::string& name : c.written) EXPECT_EQ(dir.read(name), two_points) << name;
    for (const std::string& name : c.absent) EXPECT_FALSE(dir.exists(name)) << name;
    EXPECT_EQ(temporary_files(dir.path()), std::vector<std::string>{});
  }
  EXPECT_FALSE(fs::exists("/dev/null-1"));
}

// Every signal that ends a run and can be caught removes the temporary file
// first; one the caller ignores stays ignored. Standard output's temporary
// file has no name from the start: not even SIGKILL leaves it.
TEST(Outputs, NoSignalLeavesATemporaryFile) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: signals are POSIX's (Windows has the console's events, which no test here can send)";
  Folder dir;
  std::string xy;
  for (int i = 0; i < 20000; ++i) xy += std::to_string(99999 - i) + " 0.5\n";  // 6 writes of 64 KiB
  dir.write("IN.XY", xy);
  dir.write("OLD.Y", "old content");
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGUSR1, SIGUSR2}) {
    Outcome r = run_program(dir, "", {"-o", "OLD.Y", "IN.XY"}, {.terminate_at_write = 3, .terminating_signal = sig});
    EXPECT_EQ(r.code, 128 + sig) << strsignal(sig) << ": " << r.err;
    EXPECT_EQ(dir.read("OLD.Y"), "old content") << strsignal(sig);
    EXPECT_EQ(temporary_files(dir.path()), std::vector<std::string>{}) << strsignal(sig);
  }
  Outcome ignored = run_program(dir, "", {"-o", "OLD.Y", "IN.XY"},
                                {.terminate_at_write = 3, .terminating_signal = SIGUSR1, .ignored_signal = SIGUSR1});
  EXPECT_EQ(ignored.code, 0) << ignored.err;
  EXPECT_EQ(dir.read("OLD.Y").size(), 29u + 17u * 20000);
  fs::create_directory(dir.file("tmp"));
  for (int sig : {SIGTERM, SIGKILL}) {
    Outcome r = run_program(dir, "", {"-t", "y", "-o", "-", "IN.XY"},
                            {.terminate_at_write = 3, .terminating_signal = sig,
                             .environment = {{"TMPDIR", dir.file("tmp")}}});
    EXPECT_EQ(r.code, 128 + sig) << strsignal(sig);
    EXPECT_EQ(r.out, "") << strsignal(sig);
    EXPECT_TRUE(fs::is_empty(dir.file("tmp"))) << strsignal(sig);
  }
}

// A standard output that was closed is no success: the null device that
// stands in for it takes nothing of the command line's.
TEST(Outputs, ClosedStandardOutputIsAFailure) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: a descriptor closed before the start is POSIX's: Wine gives the Windows program handles of its own in its place";
  Folder dir;
  dir.write("IN.XY", kPoint);
  const std::string closed = ": write refused by the operating system (Bad file descriptor)\n";
  struct Case {
    std::vector<std::string> args;
    std::string shown;  // the name the message gives
  } cases[] = {
      {{"-t", "y", "-o", "-", "IN.XY"}, "standard output"}, {{"-t", "y", "-o", "/dev/stdout", "IN.XY"}, "/dev/stdout"},
      {{"--info", "IN.XY"}, "standard output"},           {{"--help"}, "standard output"},
      {{"--version"}, "standard output"},
  };
  for (const Case& c : cases) {
    Outcome r = run_program(dir, "", c.args, {.close_stdout = true});
    EXPECT_EQ(r.code, 1) << c.args.front() << " " << c.shown;
    EXPECT_EQ(r.err, "spcconv: " + c.shown + closed) << c.args.front() << " " << c.shown;
  }
}

// Names up to the longest a folder takes: the temporary file's name is a
// short one when the output's own would not fit beside it.
TEST(Outputs, LongNames) {
  Folder dir;
  dir.write("IN.XY", kPoint);
  for (std::size_t length : {240u, 241u, 250u, 255u}) {
    const std::string name = std::string(length - 2, 'n') + ".y";
    Outcome r = run_program(dir, "", {"-o", name, "IN.XY"});
    EXPECT_EQ(r.code, 0) << length << ": " << r.err;
    EXPECT_EQ(dir.read(name), kPointY) << length;
  }
  const std::string too_long = std::string(254, 'n') + ".y";
  Outcome r = run_program(dir, "", {"-o", too_long, "IN.XY"});
  EXPECT_EQ(r.err, "spcconv: " + too_long + ": cannot put the output in place: File name too long\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(temporary_files(dir.path()), std::vector<std::string>{});
}

// A read-only output is not replaced, as cp does not replace it; root, who
// may write every file, replaces it and keeps its mode.
TEST(Outputs, ReadOnlyOutputIsRefused) {
  if (!can_switch_user()) GTEST_SKIP() << "SKIPPED: a read-only file binds only an unprivileged user";
  Folder dir;
  open_to_all(dir);
  dir.write("IN.XY", kPoint);
  ::chmod(dir.file("IN.XY").c_str(), 0644);
  dir.write("OUT.Y", "old");
  ASSERT_EQ(::chown(dir.file("OUT.Y").c_str(), kNobody, kNobody), 0);
  ::chmod(dir.file("OUT.Y").c_str(), 0444);
  Outcome r = run_program(dir, "", {"-o", "OUT.Y", "IN.XY"}, {.unprivileged = true});
  EXPECT_EQ(r.err, "spcconv: OUT.Y: the file is read-only: it is not replaced\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(dir.read("OUT.Y"), "old");
  r = run_program(dir, "", {"-o", "OUT.Y", "IN.XY"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("OUT.Y"), kPointY);
  const struct stat st = status_of(dir.file("OUT.Y"));
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(st.st_uid, kNobody);
}

// A replaced file keeps its owner and group where the user may give them;
// where the group cannot be kept, the new file's group may not do what the
// old one's could, and a note says so.
// Windows keeps one mode in a file, the read-only attribute (a file of no
// write permission, to Wine), and a file of it is not replaced, whoever runs.
TEST(Outputs, ReadOnlyAttributeKeepsTheFileOnWindows) {
  if (!program_on_windows()) GTEST_SKIP() << "SKIPPED: Windows's read-only attribute (elsewhere Outputs.ReadOnlyOutputIsRefused)";
  Folder dir;
  dir.write("IN.XY", kPoint);
  dir.write("OUT.Y", "old");
  ::chmod(dir.file("OUT.Y").c_str(), 0444);
  Outcome r = run_program(dir, "", {"-o", "OUT.Y", "IN.XY"});
  EXPECT_EQ(r.err, "spcconv: OUT.Y: the file is read-only: it is not replaced\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(dir.read("OUT.Y"), "old");
}

TEST(Outputs, OwnerOrGroupThatCannotBeKeptLosesWhatTheModeGaveThem) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: owners, groups and modes are POSIX's";
  if (!can_switch_user()) GTEST_SKIP() << "SKIPPED: a group that cannot be kept needs an unprivileged user";
  Folder dir;
  open_to_all(dir);
  dir.write("IN.XY", kPoint);
  ::chmod(dir.file("IN.XY").c_str(), 0644);
  dir.write("OUT.Y", "old");
  ASSERT_EQ(::chown(dir.file("OUT.Y").c_str(), kNobody, 0), 0);  // nobody's file in root's group
  ::chmod(dir.file("OUT.Y").c_str(), 0664);
  Outcome r = run_program(dir, "", {"-o", "OUT.Y", "IN.XY"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "") << "root keeps owner, group and mode";
  struct stat st = status_of(dir.file("OUT.Y"));
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  r = run_program(dir, "", {"-o", "OUT.Y", "IN.XY"}, {.unprivileged = true});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "spcconv: OUT.Y: written with mode 0604: the group of the file it replaces cannot be kept, and its "
                   "permissions for that group are left out\n");
  st = status_of(dir.file("OUT.Y"));
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_NE(st.st_gid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(dir.read("OUT.Y"), kPointY);
  // Nor is a set-user-ID or set-group-ID bit kept for a user and group that
  // are not the file's: root's world-writable 6777 file, replaced by nobody.
  dir.write("SUID.Y", "old");
  ::chmod(dir.file("SUID.Y").c_str(), 06777);
  r = run_program(dir, "", {"-o", "SUID.Y", "IN.XY"}, {.unprivileged = true});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "spcconv: SUID.Y: written with mode 0707: the owner of the file it replaces cannot be kept, and its "
                   "set-user-ID bit is left out; the group of the file it replaces cannot be kept, and its permissions "
                   "for that group are left out\n");
  st = status_of(dir.file("SUID.Y"));
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_mode & 07777, 0707u);
}

}  // namespace
}  // namespace spcconv_test
