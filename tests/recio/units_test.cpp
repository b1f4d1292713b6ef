// Files, units and the console: opening never empties a file, the first
// write cuts it, records end at CR or LF, trailing Ctrl-Z and NUL bytes are
// ignored, one file is one unit, and the console's carriage control.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cfenv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ended.h"
#include "tests/recio/print_status.h"
#include "recio/console.h"
#include "recio/file_statements.h"
#include "recio/read.h"
#include "recio/runtime.h"
#include "recio/statement.h"
#include "recio/write.h"

namespace recio {
namespace {

using testing::ended;

// An open statement that asks for its status.
Status open_unit(Runtime& rt, int unit, const std::string& name, OpenStatus status = OpenStatus::Unknown) {
  // Handles::Everything makes a failed open come back as a Status the tests can compare;
  // unhandled, it would end the program with a report.
  return open(rt, unit, name, {.status = status}, Handles::Everything);
}

class UnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("recio-units-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  void put(const char* name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string get(const char* name) const {
    std::ifstream f(path(name), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // The records of a text file as (A) reads them, until end of file.
  std::vector<std::string> records(const char* name) {
    static constexpr Layout kLine("(A)");
    EXPECT_TRUE(open_unit(rt_, 5, path(name)).ok());
    std::vector<std::string> out;
    for (;;) {
      Text<20> line;
      if (read_formatted(rt_, 5, kLine, {line}, Handles::EndOfFile).status == kEndOfFile) break;
      out.emplace_back(trim_blanks(line.view()));
    }
    close(rt_, 5);
    return out;
  }
  std::filesystem::path dir_;
  Runtime rt_{Profile::classic()};
};

TEST_F(UnitsTest, OpeningNeverEmptiesTheFirstWriteCuts) {
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "line " + std::to_string(i) + "\r\n";
  put("TEN.TXT", ten);
  UnitTable& t = rt_.units();
  ASSERT_TRUE(open_unit(rt_, 6, path("TEN.TXT"), OpenStatus::Unknown).ok());
  ASSERT_TRUE(t.close(6).ok());
  EXPECT_EQ(get("TEN.TXT"), ten);
  ASSERT_TRUE(open_unit(rt_, 6, path("TEN.TXT"), OpenStatus::Unknown).ok());
  StatementStatus st(rt_, Statement::Write, Handles::Nothing);
  // The ten old lines of 8 bytes make 80, the three new records 9. Without the cut at the first
  // write, 71 old bytes would follow them.
  for (const char* r : {"a", "b", "c"}) ASSERT_TRUE(t.write_record(6, r, st).ok());
  ASSERT_TRUE(t.close(6).ok());
  EXPECT_EQ(get("TEN.TXT"), "a\r\nb\r\nc\r\n");
}

TEST_F(UnitsTest, RecordsEndAtCrOrLf) {
  // The CR after "three" ends that record and the rest up to the LF is skipped, so "lost" never
  // appears. The last record counts although no line end follows it.
  put("LF.TXT", "one\ntwo\r\nthree\rlost\nfour");
  EXPECT_EQ(records("LF.TXT"), (std::vector<std::string>{"one", "two", "three", "four"}));
  put("EMPTY.TXT", "");
  EXPECT_TRUE(records("EMPTY.TXT").empty());
}

TEST_F(UnitsTest, CtrlZAndNulAtTheVeryEndAreIgnored) {
  put("Z.TXT", "one\r\ntwo\r\n\x1a");
  EXPECT_EQ(records("Z.TXT"), (std::vector<std::string>{"one", "two"}));
  // The length 11 is given because the constructor would otherwise stop at the embedded NUL. The
  // case also shows that a mixed run of both bytes is dropped when no line end comes before it.
  put("Z2.TXT", std::string("one\r\ntwo\x1a\0\x1a", 11));
  EXPECT_EQ(records("Z2.TXT"), (std::vector<std::string>{"one", "two"}));
  // Elsewhere they are data; a long run before more text is no end of file.
  std::string mid = "a\x1a" "b\n" + std::string(5000, '\0') + "\nlast\n";
  put("MID.TXT", mid);
  auto r = records("MID.TXT");
  ASSERT_EQ(r.size(), 3u);
  // The literal is split because b is a hexadecimal digit: written in one piece, \x1ab would be a
  // single escape.
  EXPECT_EQ(r[0], "a\x1a" "b");
  EXPECT_EQ(r[2], "last");
}

// Bytes in memory read as a file of them reads, and a buffer receives what a
// file would: the same records, the same end of the data, the same bytes.
TEST_F(UnitsTest, BytesAndBuffersAreReadAndWrittenAsFiles) {
  const std::string text[] = {
      "one\ntwo\r\nthree\rlost\nfour",
      std::string("one\r\ntwo\x1a\0\x1a", 11),
      "a\x1a" "b\n" + std::string(5000, '\0') + "\nlast\n",
      std::string(70000, 'x') + "\n" + std::string(70000, '\0'),  // padding beyond a block
  };
  static constexpr Layout kLine("(A)");
  for (const std::string& bytes : text) {
    put("F.TXT", bytes);
    const std::vector<std::string> from_file = records("F.TXT");
    ASSERT_TRUE(open(rt_, 5, Endpoint::bytes("memory", bytes), {.status = OpenStatus::Old}, Handles::Nothing).ok());
    std::vector<std::string> from_memory;
    for (;;) {
      Text<20> line;
      if (read_formatted(rt_, 5, kLine, {line}, Handles::EndOfFile).status == kEndOfFile) break;
      from_memory.emplace_back(trim_blanks(line.view()));
    }
    close(rt_, 5);
    EXPECT_EQ(from_memory, from_file);
  }
  // Binary bytes, and the size a reader checks a count against.
  const std::string binary("\x4b\x00\x1a\x00", 4);
  ASSERT_TRUE(open(rt_, 5, Endpoint::bytes("memory", binary), {.form = Form::Binary}, Handles::Nothing).ok());
  EXPECT_EQ(rt_.units().size_of(5), 4);
  std::uint8_t got[6] = {};
  std::size_t n = 0;
  EXPECT_EQ(rt_.units().read_bytes(5, got, 6, &n), kEndOfFile);
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(got), 4), binary);
  close(rt_, 5);
  // Writing: a buffer and a file of the same records, blocks beyond one.
  std::string written;
  ASSERT_TRUE(open(rt_, 6, Endpoint::buffer("buffer", written), {.use = Use::Write}, Handles::Nothing).ok());
  ASSERT_TRUE(open_unit(rt_, 7, path("OUT.TXT")).ok());
  StatementStatus st(rt_, Statement::Write, Handles::Nothing);
  for (int i = 0; i < 500; ++i) {
    const std::string record = "record " + std::to_string(i);
    ASSERT_TRUE(rt_.units().write_record(6, record, st).ok());
    ASSERT_TRUE(rt_.units().write_record(7, record, st).ok());
  }
  close(rt_, 6);
  close(rt_, 7);
  EXPECT_EQ(written, get("OUT.TXT"));
  // Bytes are never written.
  ASSERT_TRUE(open(rt_, 5, Endpoint::bytes("memory", binary), {.use = Use::Write}, Handles::Nothing).ok());
  EXPECT_EQ(rt_.units().write_record(5, "x", st), Condition::WriteRefused);
  close(rt_, 5);
}

// A modern runtime's write to a pipe nobody reads fails as a write, in a
// process whose SIGPIPE would end it: the signal is held back and taken back.
TEST(Writes, AClosedPipeIsAFailingWriteNeverASignal) {
  auto write_to_closed_pipe = [] {
    std::signal(SIGPIPE, SIG_DFL);
    int fds[2];
    if (::pipe(fds) != 0) std::_Exit(2);
    ::close(fds[0]);
    Runtime rt{Profile::modern()};
    try {
      open(rt, 6, Endpoint::descriptor("PIPE", fds[1]), {.use = Use::Write});
      write_free(rt, 6, {"to nobody"});
      close(rt, 6);
    } catch (const Failure& f) {
      std::_Exit(f.report == "F6421" && f.reason.find("Broken pipe") != std::string::npos ? 0 : 3);
    }
    std::_Exit(4);
  };
  EXPECT_EXIT(write_to_closed_pipe(), ::testing::ExitedWithCode(0), "");
}

TEST_F(UnitsTest, OneFileOneUnit) {
  UnitTable& t = rt_.units();
  put("A.TXT", "x\n");
  ASSERT_TRUE(open_unit(rt_, 7, path("A.TXT"), OpenStatus::Unknown).ok());
  EXPECT_TRUE(open_unit(rt_, 7, path("A.TXT"), OpenStatus::Unknown).ok());  // the same unit: nothing changes
  EXPECT_EQ(open_unit(rt_, 5, path("A.TXT"), OpenStatus::Unknown), Condition::AlreadyConnected);
  // Another name for the same file is the same file.
  std::filesystem::create_symlink(path("A.TXT"), path("B.TXT"));
  EXPECT_EQ(open_unit(rt_, 5, path("B.TXT"), OpenStatus::Unknown), Condition::AlreadyConnected);
  EXPECT_EQ(t.connected_units(), std::vector<int>{7});
  // The null device may be connected to several units.
  EXPECT_TRUE(open_unit(rt_, 5, "NUL", OpenStatus::Unknown).ok());
  EXPECT_TRUE(open_unit(rt_, 6, "nul.dat", OpenStatus::Unknown).ok());
}

TEST_F(UnitsTest, OpenFailures) {
  UnitTable& t = rt_.units();
  EXPECT_EQ(open_unit(rt_, 40000, path("X"), OpenStatus::Unknown), Condition::UnitOutOfRange);
  EXPECT_EQ(open_unit(rt_, 5, path("NO/SUCH/DIR/X"), OpenStatus::Unknown), Condition::PathNotFound);
  EXPECT_EQ(open_unit(rt_, 5, "LPT1", OpenStatus::Unknown), Condition::NoSuchDevice);
  EXPECT_EQ(open_unit(rt_, 5, "com1.txt", OpenStatus::Unknown), Condition::NoSuchDevice);
  EXPECT_EQ(open_unit(rt_, 5, dir_.string(), OpenStatus::Unknown), Status(Condition::AccessDenied, EISDIR));  // a directory
  put("OLD", "");
  EXPECT_EQ(open_unit(rt_, 5, path("NEW"), OpenStatus::Old), Condition::FileNotFound);
  EXPECT_FALSE(std::filesystem::exists(path("NEW")));
  // Twenty units fill the table, so the next open must be refused although OLD exists and unit 5
  // is free. The null device serves here because an ordinary file cannot be connected to a second
  // unit.
  for (int u = 100; u < 120; ++u) ASSERT_TRUE(open_unit(rt_, u, "NUL", OpenStatus::Unknown).ok());
  EXPECT_EQ(open_unit(rt_, 5, path("OLD"), OpenStatus::Unknown), Condition::TooManyUnits);
  for (int u = 100; u < 120; ++u) ASSERT_TRUE(t.close(u).ok());
  ASSERT_TRUE(t.close(5).ok());
  ASSERT_TRUE(t.close(5).ok());  // closing twice is harmless
}

TEST_F(UnitsTest, NullDeviceDiscardsAndReadsEndOfFile) {
  UnitTable& t = rt_.units();
  ASSERT_TRUE(open_unit(rt_, 5, "NUL", OpenStatus::Unknown).ok());
  StatementStatus st(rt_, Statement::Write, Handles::Nothing);
  ASSERT_TRUE(t.write_record(5, " discarded", st).ok());
  float v = 1.0f;
  EXPECT_EQ(read_free(rt_, 5, {v}, Handles::EndOfFile).status, kEndOfFile);
}

TEST_F(UnitsTest, ReadOnlyFileOpensAndRefusesTheFirstWrite) {
  put("RO.TXT", "keep\r\n");
  ::chmod(path("RO.TXT").c_str(), 0444);
  ::chmod(dir_.c_str(), 0777);
  auto open_and_write = [&] {
    // The group goes first: once the user id is given up, the process no longer has the right to
    // change it. Exit codes 3, 4 and 5 tell which step went wrong.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);  // root could still write
    UnitTable& t = rt_.units();
    // A Status tests true when it holds a failure, the opposite of ok().
    if (open_unit(rt_, 6, path("RO.TXT"), OpenStatus::Unknown)) std::_Exit(4);
    StatementStatus st(rt_, Statement::Write, Handles::Everything);
    std::_Exit(t.write_record(6, "x", st) == Condition::WriteRefused ? 0 : 5);
  };
  // The death test runs the lambda in a child process, so neither the changed user id nor _Exit
  // touches the test program, which then checks the file's bytes itself.
  EXPECT_EXIT(open_and_write(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(get("RO.TXT"), "keep\r\n");
}

TEST(ConsoleOutputTest, CarriageControlInBothLineStates) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ConsoleOutput out(fds[1], false);
  // The line break comes before a record, not after it: ' ' puts CR LF ahead of its text, '0' two
  // of them, '1' CR LF and then the form feed sequence, '+' a bare CR to overprint. An 'x' acts
  // like a blank, and the empty record gives only its CR LF. The first record gets no break
  // because no line is open yet.
  for (const char* r : {" first", " second", "0double", "1page", "+over", "", "xother"}) ASSERT_TRUE(out.write_record(r).ok());
  ::close(fds[1]);
  std::string got;
  char buf[256];
  // The loop ends because the write end is closed: read then returns 0 after the last byte instead
  // of waiting for more.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  EXPECT_EQ(got, "first\r\nsecond\r\n\r\ndouble\r\n\x0c\x08 \rpage\rover\r\n\r\nother");
  ConsoleOutput fresh(-1, false);
  EXPECT_FALSE(fresh.line_open());
  ASSERT_TRUE(fresh.write_record("").ok());
  EXPECT_TRUE(fresh.line_open());
}

TEST(ConsoleOutputTest, ZeroAndPageOnAClosedLine) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ConsoleOutput out(fds[1], false);
  // On a closed line '0' gives one CR LF, not the two it gives on an open one. The write leaves
  // the line open, so it is closed by hand before '1', which puts its CR LF before the form feed
  // in either state.
  ASSERT_TRUE(out.write_record("0a").ok());
  out.set_line_open(false);
  ASSERT_TRUE(out.write_record("1b").ok());
  ::close(fds[1]);
  char buf[64];
  ssize_t n = ::read(fds[0], buf, sizeof buf);
  ::close(fds[0]);
  EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n)), "\r\na\r\n\x0c\x08 \rb");
}

// The ends throw what the classic program tells and ends with, and what
// the modern profile's message gives.
TEST(ProgramEnd, StopAndFatalReportsAndExitCodes) {
  Runtime rt{Profile::classic()};
  testing::Ended e = ended([&] { rt.stop("Program ends normally"); });
  EXPECT_EQ(e.code, 0);
  ASSERT_TRUE(e.failure);
  EXPECT_EQ(e.failure->kind, Failure::Kind::Stop);
  EXPECT_EQ(e.failure->message, "Program ends normally");
  EXPECT_EQ(e.err, "");  // the stop's message goes to the console, as the classic end writes it
  e = ended([&] { rt.stop("NO VALUE GT ZERO", 1, "every ordinate is 0"); });
  EXPECT_EQ(e.code, 1);
  EXPECT_EQ(e.failure->reason, "every ordinate is 0");
  e = ended([&] { rt.fatal(Condition::EndOfFile, Statement::Read, "A.XY", {3, "4000 "}); });
  EXPECT_EQ(e.code, 1);
  EXPECT_EQ(e.err, "\r\nrun-time error F6501: READ(A.XY)\r\n- end of file encountered\r\n");
  EXPECT_EQ(e.failure->name, "A.XY");
  EXPECT_EQ(e.failure->reason, "end of file encountered");
  EXPECT_EQ(e.failure->report, "F6501");
  EXPECT_EQ(e.failure->line, 3);
  EXPECT_EQ(e.failure->text, "4000 ");
  e = ended([&] { rt.fatal(Condition::NoSuchDevice, Statement::Open, "PRN"); });
  EXPECT_EQ(e.err, "\r\nrun-time error F6416: OPEN(PRN)\r\n- no such device\r\n");
  e = ended([&] { rt.fail({"A.XY", "more than 4 points", 7, "1 2"}); });
  EXPECT_EQ(e.code, 1);
  EXPECT_EQ(e.failure->kind, Failure::Kind::Refusal);
  EXPECT_EQ(e.err, "");
}

// A statement's end: what it handles is returned, anything else is its report.
TEST(ProgramEnd, StatementEndsReturnWhatTheyHandle) {
  constexpr const char* kReturned = nullptr;
  const struct {
    Handles handles;
    Status condition;
    const char* report;  // kReturned: the end gives the condition back
  } cases[] = {
      {Handles::Nothing, kOk, kReturned},
      {Handles::Nothing, kEndOfFile, "F6501: READ(X.XY)\r\n- end of file encountered"},
      {Handles::Nothing, Condition::InvalidReal, "F6103: READ(X.XY)\r\n- invalid real"},
      {Handles::EndOfFile, kOk, kReturned},
      {Handles::EndOfFile, kEndOfFile, kReturned},
      {Handles::EndOfFile, Condition::InvalidReal, "F6103: READ(X.XY)\r\n- invalid real"},
      {Handles::Everything, kEndOfFile, kReturned},
      {Handles::Everything, Condition::InvalidReal, kReturned},
      {Handles::Everything, {Condition::WriteRefused, EPIPE}, kReturned},
  };
  for (const auto& c : cases) {
    Runtime rt{Profile::classic()};
    StatementStatus st(rt, Statement::Read, c.handles);
    st.report(c.condition);
    Status returned = Condition::ReadFailed;
    testing::Ended e = ended([&] { returned = st.end("X.XY"); });
    if (c.report == kReturned) {
      EXPECT_EQ(e.code, -1) << e.err;
      EXPECT_EQ(returned, c.condition);
    } else {
      EXPECT_EQ(e.code, 1);
      EXPECT_EQ(e.err, "\r\nrun-time error " + std::string(c.report) + "\r\n");
    }
  }
}

TEST(ProgramEnd, FloatingPointExceptions) {
  Runtime rt{Profile::classic()};
  auto divide = [&](double a, double b) {
    return rt.fp_checked([&] {
      volatile double x = a, y = b;
      return static_cast<float>(x / y);
    });
  };
  struct Case {
    double a, b;
    int code;
    const char* err;
  } cases[] = {
      {0.0, 0.0, 129, "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n"},
      {1.0, 0.0, 131, "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n"},
      {1e30, 1e-30, 132, "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"},
  };
  for (const Case& c : cases) {
    testing::Ended e = ended([&] { divide(c.a, c.b); });
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.err, c.err);
  }
  EXPECT_EQ(ended([&] { rt.real_to_int32(1e19); }).code, 129);
  EXPECT_EQ(ended([&] { divide(1e-30, 1e30); }).code, -1);  // underflow goes on silently
  EXPECT_EQ(rt.real_to_int32(3.0e9), static_cast<std::int32_t>(3000000000u));  // wraps to the low 32 bits
  EXPECT_EQ(rt.real_to_int32(-2.9), -2);
}

// The guard of every call: inside it rounding is to nearest and no flag is
// set; after it the caller's mode and flags are as they were.
TEST(ProgramEnd, FloatingPointEnvironmentIsTheCallersAfterwards) {
  ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_INEXACT);
  {
    FpEnvironment guard;
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    volatile float third = 1.0f;
    third = third / 3.0f;  // rounded to nearest, and inexact
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(third)), 0x3eaaaaabu);
    std::feraiseexcept(FE_OVERFLOW);
  }
  EXPECT_EQ(std::fegetround(), FE_UPWARD);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(ProgramEnd, RealToInt32KeepsTheLowBitsOfTheTruncation) {
  Runtime rt{Profile::classic()};
  constexpr int kInvalid = 129;
  struct Case {
    std::uint32_t bits;  // a binary32 value
    std::int32_t want;
    int code;  // -1, or the exit code of the math report
  } cases[] = {
      {0x5effffff, 0, -1},                // 2^63 - 2^39, the largest value below 2^63: fits 64 bits
      {0xdf000000, 0, -1},                // -2^63 fits
      {0x5f000000, 0, kInvalid},          // 2^63 does not
      {0xdf000001, 0, kInvalid},          // nor the next value below -2^63
      {0x7fc00000, 0, kInvalid},          // a NaN
      {0xff800000, 0, kInvalid},          // an infinity
      {0x4f800001, 512, -1},              // 2^32 + 512
      {0x4f000000, INT32_MIN, -1},        // 2^31
      {0xcf000001, 2147483392, -1},       // -(2^31 + 256), whose low 32 bits are positive
      {0x4effffff, 2147483520, -1},       // 2^31 - 128
      {0xbf7d70a4, 0, -1},                // -0.99 truncates to 0
  };
  for (const Case& c : cases) {
    std::int32_t got = -7;
    testing::Ended e = ended([&] { got = rt.real_to_int32(std::bit_cast<float>(c.bits)); });
    EXPECT_EQ(e.code, c.code) << std::hex << c.bits;
    if (c.code == -1) {
      EXPECT_EQ(got, c.want) << std::hex << c.bits;
    }
  }
}

}  // namespace
}  // namespace recio
