// Units and dates on the command line: a unit nobody stated stays unstated
// in every output, --x-units and --y-units state one, and a date is read
// only where the file names one day, shown in --info beside the file's own.
#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "spectrum/units.h"
#include "tests/spc/spc_bytes.h"
#include "tests/support/conversion.h"

namespace spcconv_test {
namespace {

const char* kFalling = "1600 0.5\n1575 1\n1550 2\n1525 1\n1500 0.5\n";

// A JCAMP-DX block of five points with the records given.
std::string jcamp_file(const std::string& records) {
  return "##TITLE=t\n##JCAMP-DX=4.24\n" + records +
         "##XYPOINTS=(XY..XY)\n10,1\n20,2\n30,3\n40,2\n50,1\n##END=\n";
}

// A new-format SPC file of two points whose date word is fdate, x unit code xtype.
std::string spc_dated(std::uint32_t fdate, int xtype = 1) {
  NewSpc f{.fexp = -128, .fnpts = 2, .first = 10, .last = 20, .kind = NewSpc::F32};
  f.ys = {0.5, 1.5};
  std::string s = f.file();
  s[28] = static_cast<char>(xtype);
  s.replace(32, 4, number(fdate, 4));
  return s;
}

std::string line_of(const std::string& text, const std::string& key) {
  const std::size_t at = text.find("\n" + key);
  if (at == std::string::npos) return text.rfind(key, 0) == 0 ? text.substr(0, text.find('\n')) : "";
  return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

// The x axis's labels of a picture, left to right, as values.
std::vector<double> x_labels(const std::string& svg) {
  const std::size_t from = svg.find("<g id=\"x-axis\"");
  const std::string axis = svg.substr(from, svg.find("</g>", from) - from);
  std::vector<std::pair<double, double>> at;
  const std::regex label("<text x=\"([0-9.]+)\" y=\"[0-9.]+\">([-0-9.]+)</text>");
  for (std::sregex_iterator m(axis.begin(), axis.end(), label), end; m != end; ++m)
    at.push_back({std::stod((*m)[1]), std::stod((*m)[2])});
  std::sort(at.begin(), at.end());
  std::vector<double> values;
  for (const auto& [x, v] : at) values.push_back(v);
  return values;
}

// XY, Y and 6XY files state no unit, nor does a JCAMP-DX file without XUNITS:
// every output says so in its own way, and a plot's axis rises.
TEST(Units, NobodyStatedStayUnstated) {
  Folder dir;
  dir.write("in.xy", kFalling);
  dir.write("ms.jdx", jcamp_file("##DATA TYPE=MASS SPECTRUM\n"));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-o", "new.spc", "in.xy"}, {"--spc-format", "old", "-o", "old.spc", "in.xy"},
        {"-o", "out.jdx", "in.xy"}, {"-o", "out.csv", "in.xy"}, {"-o", "out.svg", "in.xy"},
        {"-o", "ms.spc", "ms.jdx"}}) {
    Outcome r = run_program(dir, "", args);
    ASSERT_EQ(r.code, 0) << args[1] << r.err;
  }
  const std::string spc = dir.read("new.spc");
  EXPECT_EQ(spc.substr(28, 2), bytes({0, 0}));
  EXPECT_EQ(spc[0] & 0x20, 0) << "no axis labels";
  EXPECT_EQ(dir.read("old.spc").substr(16, 2), bytes({0, 0}));
  const std::string ms = dir.read("ms.spc");
  EXPECT_EQ(ms.substr(2, 1), bytes({9})) << "the technique of the DATA TYPE";
  EXPECT_EQ(ms.substr(28, 2), bytes({0, 0})) << "a mass spectrum without XUNITS is no wavenumber spectrum";
  const std::string jdx = dir.read("out.jdx");
  EXPECT_NE(jdx.find("##DATA TYPE=SPECTRUM\r\n"), std::string::npos);
  EXPECT_NE(jdx.find("##XUNITS=ARBITRARY UNITS\r\n##YUNITS=ARBITRARY UNITS\r\n"), std::string::npos);
  EXPECT_EQ(dir.read("out.csv").substr(0, 4), "x,y\n");
  const std::string svg = dir.read("out.svg");
  EXPECT_NE(svg.find(">arbitrary</text>"), std::string::npos);
  const std::vector<double> labels = x_labels(svg);
  ASSERT_GE(labels.size(), 2u);
  EXPECT_LT(labels.front(), labels.back()) << "an axis of no unit rises";
  EXPECT_EQ(line_of(run_program(dir, "", {"--info", "in.xy"}).out, "x units:"), "x units: not stated (arbitrary)");
  EXPECT_EQ(line_of(run_program(dir, "", {"--info", "new.spc"}).out, "x units:"), "x units: arbitrary, SPC code 0");
}

// --x-units and --y-units: a short name is the code alone, words that name a
// code are kept beside it, any other words are a label; they replace the
// input's own units.
TEST(Units, StatedOnTheCommandLine) {
  Folder dir;
  dir.write("in.xy", kFalling);
  dir.write("ir.spc", spc_dated(0, 1));
  struct Case {
    std::vector<std::string> args;
    int xtype, ytype;
    std::string labels;  // the SPC header's label texts, empty without the flag
    std::string xunits, yunits;
  };
  const Case cases[] = {
      {{"--x-units", "nm", "--y-units", "absorbance"}, 3, 2, "", "NANOMETERS", "ABSORBANCE"},
      {{"--x-units=NM", "--y-units=Transmittance"}, 3, 128, "", "NANOMETERS", "TRANSMITTANCE"},
      {{"--x-units", "cm-1"}, 1, 0, "", "1/CM", "ARBITRARY UNITS"},
      {{"--x-units", "1/CM"}, 1, 0, std::string("1/CM\0\0", 6), "1/CM", "ARBITRARY UNITS"},
      {{"--x-units", "furlongs", "--y-units", "%"}, 0, 11, std::string("furlongs\0%\0", 11), "furlongs", "%"},
      {{"--y-units", "counts"}, 0, 4, "", "ARBITRARY UNITS", "COUNTS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    for (const char* out : {"out.spc", "out.jdx"}) {
      std::vector<std::string> args = c.args;
      args.insert(args.end(), {"-o", out, "in.xy"});
      Outcome r = run_program(dir, "", args);
      ASSERT_EQ(r.code, 0) << r.err;
    }
    const std::string spc = dir.read("out.spc");
    EXPECT_EQ(spc.substr(28, 2), bytes({c.xtype, c.ytype}));
    EXPECT_EQ((spc[0] & 0x20) != 0, !c.labels.empty());
    if (!c.labels.empty()) {
      EXPECT_EQ(spc.substr(218, c.labels.size()), c.labels);
    }
    const std::string jdx = dir.read("out.jdx");
    EXPECT_NE(jdx.find("##XUNITS=" + c.xunits + "\r\n##YUNITS=" + c.yunits + "\r\n"), std::string::npos) << jdx;
  }
  // They replace what the input says.
  ASSERT_EQ(run_program(dir, "", {"--x-units", "um", "-o", "um.spc", "ir.spc"}).code, 0);
  EXPECT_EQ(dir.read("um.spc").substr(28, 1), bytes({2}));
  // A plot of nanometres rises, of wavenumbers falls; the csv header names them.
  ASSERT_EQ(run_program(dir, "", {"--x-units", "nm", "-o", "nm.svg", "in.xy"}).code, 0);
  ASSERT_EQ(run_program(dir, "", {"--x-units", "cm-1", "-o", "ir.svg", "in.xy"}).code, 0);
  ASSERT_EQ(run_program(dir, "", {"--x-units", "nm", "--y-units", "absorbance", "-o", "nm.csv", "in.xy"}).code, 0);
  const std::vector<double> nm = x_labels(dir.read("nm.svg")), ir = x_labels(dir.read("ir.svg"));
  ASSERT_GE(nm.size(), 2u);
  ASSERT_GE(ir.size(), 2u);
  EXPECT_LT(nm.front(), nm.back());
  EXPECT_GT(ir.front(), ir.back());
  EXPECT_NE(dir.read("nm.svg").find(">nanometres</text>"), std::string::npos);
  EXPECT_EQ(dir.read("nm.csv").substr(0, 26), "\"nanometres\",\"absorbance\"\n");
  // A unit needs words.
  Outcome r = run_program(dir, "", {"--x-units", " ", "-o", "none.spc", "in.xy"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "spcconv: --x-units takes a unit: a name of spcconv --help, or any words to keep as the axis "
                   "label\nTry 'spcconv --help' for more.\n");
  EXPECT_EQ(run_program(dir, "", {"-o", "none.spc", "in.xy", "--y-units"}).err,
            "spcconv: option --y-units needs a value\nTry 'spcconv --help' for more.\n");
  EXPECT_FALSE(dir.exists("none.spc"));
}

TEST(Units, HelpListsEveryShortName) {
  Folder dir;
  const std::string help = run_program(dir, "", {"--help"}).out;
  for (const char* option : {"--x-units UNIT", "--y-units UNIT"}) EXPECT_NE(help.find(option), std::string::npos);
  const std::string x = help.substr(help.find("  x: "), help.find("  y: ") - help.find("  x: "));
  const std::string y = help.substr(help.find("  y: "));
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    const std::string n = std::to_string(c);
    for (const auto& [names, name] : {std::pair{&x, spectrum::x_unit_short_name(code)}, {&y, spectrum::y_unit_short_name(code)}})
      if (!name.empty()) {
        EXPECT_NE(names->find(" " + std::string(name) + " " + n), std::string::npos) << name;
      }
  }
}

// Each date as --info shows it beside the file's own, and as the outputs hold
// it: SPC packs it with its whole year, JCAMP-DX writes LONGDATE; no date, none.
TEST(Dates, InfoShowsWhatWasDecidedAndTheOutputsKeepIt) {
  struct Case {
    std::string name, content;
    std::string info;      // the date line of --info
    std::string longdate;  // of the JCAMP-DX output, empty for none
    std::uint32_t fdate;   // of the SPC output
  };
  const std::uint32_t march_2014 = 2014u << 20 | 3u << 16 | 13u << 11 | 7u << 6 | 13u;
  const std::uint32_t march_2013 = 2013u << 20 | 3u << 16 | 28u << 11 | 10u << 6 | 10u;
  const Case cases[] = {
      {"unix.spc", spc_dated(0x53215A98), "date: 2014-03-13 07:13 (fdate 53215A98h: fields 1330-01-11 10:24)",
       "2014/03/13 07:13:00", march_2014},
      {"since1900.spc", spc_dated(0x0753DB96), "date: 2017-03-27 14:22 (fdate 0753DB96h: fields 117-03-27 14:22)",
       "2017/03/27 14:22:00", 2017u << 20 | 3u << 16 | 27u << 11 | 14u << 6 | 22u},
      {"zero.spc", spc_dated(1969u << 20 | 12u << 16 | 31u << 11 | 18u << 6),
       "date: none (fdate 7B1CFC80h: fields 1969-12-31 18:00)", "", 0},
      {"day.spc", spc_dated(0x5000), "date: none (fdate 00005000h: fields 0-00-10 00:00)", "", 0},
      {"none.spc", spc_dated(0), "", "", 0},
      {"ctime.jdx", jcamp_file("##DATE= Thu Mar 28 10:10:00 CET 2013\n"),
       "date: 2013-03-28 10:10 (##DATE=Thu Mar 28 10:10:00 CET 2013)", "2013/03/28 10:10:00", march_2013},
      {"two.jdx", jcamp_file("##DATE=4/5/2020\n##TIME=10:00\n"), "date: none (##DATE=4/5/2020 ##TIME=10:00)", "", 0},
      {"long.jdx", jcamp_file("##LONGDATE=2014/03/13 07:13:00\n##DATE=13/2/1997\n"),
       "date: 2014-03-13 07:13 (##LONGDATE=2014/03/13 07:13:00 ##DATE=13/2/1997)", "2014/03/13 07:13:00", march_2014},
      {"in.xy", kFalling, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder dir;
    dir.write(c.name, c.content);
    EXPECT_EQ(line_of(run_program(dir, "", {"--info", c.name}).out, "date:"), c.info);
    for (const char* out : {"out.jdx", "out.spc"}) ASSERT_EQ(run_program(dir, "", {"-o", out, c.name}).code, 0) << out;
    ASSERT_EQ(run_program(dir, "", {"--spc-format", "old", "-o", "old.spc", c.name}).code, 0);
    const std::string jdx = dir.read("out.jdx");
    EXPECT_EQ(line_of(jdx, "##LONGDATE="), c.longdate.empty() ? "" : "##LONGDATE=" + c.longdate + "\r");
    EXPECT_EQ(dir.read("out.spc").substr(32, 4), number(c.fdate, 4));
    const std::uint32_t year = c.fdate >> 20;
    EXPECT_EQ(dir.read("old.spc").substr(18, 6),
              number(year, 2) + bytes({static_cast<int>(c.fdate >> 16 & 15), static_cast<int>(c.fdate >> 11 & 31),
                                       static_cast<int>(c.fdate >> 6 & 31), static_cast<int>(c.fdate & 63)}));
    // Read back, each output names the same date.
    if (c.longdate.empty()) continue;
    const std::string shown = c.info.substr(0, c.info.find(" ("));
    for (const char* back : {"out.jdx", "out.spc", "old.spc"})
      EXPECT_EQ(line_of(run_program(dir, "", {"--info", back}).out, "date:").substr(0, shown.size()), shown) << back;
  }
}

}  // namespace
}  // namespace spcconv_test
