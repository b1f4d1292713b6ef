/*
 * Turns a script's arguments into a list of conversions and runs them in order. Parsing and
 * planning report a mistake as text in their result and write no file, so a wrong option or name
 * anywhere in the line stops the run before the first output is made. The conversions then pass
 * one by one through the session's single spectrum buffer, and every path leaves through end_run
 * with an exit status.
 */
#include "driver/command_line.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "driver/conversion.h"
#include "recio/os_write.h"
#include "recio/write.h"

namespace driver {
namespace {

// The names, codes and extensions listed here have to agree with format_code and extension_of.
constexpr const char* kUsage =
    "Usage: spcconv                      ask for the conversions on the console\n"
    "       spcconv -o OUTPUT [-f FORMAT] [-t FORMAT] [-m MEMO] INPUT\n"
    "       spcconv -t FORMAT [-f FORMAT] [-m MEMO] INPUT...\n"
    "       spcconv --help | --version\n"
    "\n"
    "Converts one-dimensional spectra (wavenumber, intensity) between the Y, XY,\n"
    "6XY and SPC formats.\n"
    "\n"
    "Without options spcconv runs its dialogue: answer k to convert one file after\n"
    "another at the keyboard, f to run the conversions that a job file lists.\n"
    "Arguments then stand for file names that are left empty in the dialogue.\n"
    "\n"
    "Options (the first argument must be one):\n"
    "  -o OUTPUT  convert the one INPUT into OUTPUT\n"
    "  -t FORMAT  the output format; without -o each INPUT is written beside\n"
    "             itself, its extension replaced by .y, .xy, .6xy or .spc\n"
    "  -f FORMAT  the input format of every INPUT\n"
    "  -m MEMO    the memo of SPC output (its first 130 characters)\n"
    "  --         the arguments after it are INPUTs, even when they start with -\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "FORMAT is y, xy, 6xy or spc (in any case), or the format code 1, 2, 3 or 5.\n"
    "Without -f or -t a format comes from the file's extension: .y, .xy, .6xy or\n"
    ".spc in any case. Nothing is asked and nothing is written to standard output;\n"
    "reports and messages go to standard error. Exit status: 0 when every\n"
    "conversion is done; 1 when one fails (the files before it are complete);\n"
    "2 for a wrong command line; 129, 131 or 132 for a floating-point error.\n"
    "\n"
    "The manual: man spcconv, and README.md beside the program's sources.\n";

std::string lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A format of the command line: a name or a code; 0 when it is neither.
std::int32_t format_code(const std::string& text) {
  const std::string t = lower(text);
  if (t == "y" || t == "1") return kY;
  if (t == "xy" || t == "2") return kXY;
  if (t == "6xy" || t == "3") return kSixXY;
  if (t == "spc" || t == "5") return kSpc;
  // Code 4 ends here as well, so the command line never hands kJcamp to the input and output
  // steps.
  return 0;
}

std::string extension_of(std::int32_t code) {
  switch (code) {
    case kY: return ".y";
    case kXY: return ".xy";
    case kSixXY: return ".6xy";
    default: return ".spc";
  }
}

// The extension of the last part of a path ("" when it has none).
std::string extension(const std::string& path) {
  // Only the last path component is searched, so a dot in a directory name is not taken for an
  // extension.
  std::string name = std::filesystem::path(path).filename().string();
  std::size_t dot = name.rfind('.');
  // A leading dot marks a hidden file, not an extension: ".xy" has none.
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

std::string with_extension(const std::string& path, std::int32_t code) {
  std::string ext = extension(path);
  // The extra 1 removes the dot. For "data/run.XY" and kSpc the extension has 2 characters, 3 are
  // cut, and the result is "data/run.spc"; a plain "run" just gains ".spc".
  std::string stem = ext.empty() ? path : path.substr(0, path.size() - ext.size() - 1);
  return stem + extension_of(code);
}

// Compares device and inode when both files exist, which also recognises one file reached through
// links or differently spelled paths.
bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // An output often does not exist yet, so stat fails and the resolved paths are compared instead.
  // If either cannot be resolved, the names count as different.
  std::error_code ea, eb;
  return std::filesystem::weakly_canonical(a, ea) == std::filesystem::weakly_canonical(b, eb) && !ea && !eb;
}

void say(std::string_view text, int fd) { (void)recio::write_fully(fd, text.data(), text.size()); }

[[noreturn]] void usage_error(recio::Runtime& rt, const std::string& what) {
  say("spcconv: " + what + "\nTry 'spcconv --help' for more.\n", 2);
  rt.end_run(2);
}

}  // namespace

Parsed parse_command_line(std::span<const std::string> args) {
  Parsed p;
  CommandLine& c = p.line;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An empty argument is collected as an input and refused later by plan_jobs. A lone "-" is not
    // an input: unless "--" came before, it ends as an unknown option.
    if (!options || a.empty() || a[0] != '-') {
      c.inputs.push_back(a);
      continue;
    }
    if (a == "--") {
      options = false;
    } else if (a == "--help" || a == "-h") {
      // Returns at once, so the arguments after it are not looked at and the checks for inputs and
      // output below do not apply.
      c.action = CommandLine::Action::Help;
      return p;
    } else if (a == "--version") {
      c.action = CommandLine::Action::Version;
      return p;
    } else if (a == "-o" || a == "-t" || a == "-f" || a == "-m") {
      if (i + 1 == args.size()) return {c, "option " + a + " needs a value"};
      // The next argument is the value whatever it looks like, even with a leading dash, and the
      // increment keeps it from being read as an option. When an option is repeated, the last
      // value stands.
      const std::string& v = args[++i];
      if (a == "-o") c.output = v;
      if (a == "-m") c.memo = v;
      if (a == "-t" || a == "-f") {
        std::int32_t code = format_code(v);
        if (code == 0) return {c, "unknown format '" + v + "' (give y, xy, 6xy or spc, or 1, 2, 3 or 5)"};
        (a == "-t" ? c.to : c.from) = code;
      }
    } else {
      return {c, "unknown option '" + a + "'"};
    }
  }
  if (c.inputs.empty()) return {c, "no input file given"};
  if (!c.output && !c.to) return {c, "give -o OUTPUT or -t FORMAT"};
  if (c.output && c.inputs.size() > 1) return {c, "-o takes one input, " + std::to_string(c.inputs.size()) + " are given"};
  return p;
}

// Settles names and formats for every input before any conversion runs; the first problem discards
// the whole plan. An explicit -f or -t takes precedence over the extension.
Planned plan_jobs(const CommandLine& c) {
  Planned p;
  for (const std::string& in : c.inputs) {
    Job j;
    j.in = in;
    j.ITYPIN = c.from ? *c.from : format_code(extension(in));
    if (j.ITYPIN == 0) return {{}, "cannot tell the format of '" + in + "' from its extension: give -f FORMAT"};
    // Without -o, c.to must hold a value. parse_command_line ensures this by refusing a line that
    // gives neither.
    j.out = c.output ? *c.output : with_extension(in, *c.to);
    // With "-o out.xy" and no -t, the extension "xy" gives kXY.
    j.ITYPOUT = c.to ? *c.to : format_code(extension(j.out));
    if (j.ITYPOUT == 0) return {{}, "cannot tell the format of '" + j.out + "' from its extension: give -t FORMAT"};
    for (const std::string* name : {&j.in, &j.out})
      if (recio::trim_blanks(*name).empty()) return {{}, "a file name is empty"};
    // Opening the output for writing would destroy the input, so this has to be settled before any
    // job starts.
    if (same_file(j.in, j.out)) return {{}, "'" + j.out + "' is the input itself: it would be overwritten"};
    p.jobs.push_back(j);
  }
  return p;
}

void run_command_line(recio::Runtime& rt, std::span<const std::string> args, Session& s) {
  Parsed parsed = parse_command_line(args);
  if (!parsed.error.empty()) usage_error(rt, parsed.error);
  if (parsed.line.action == CommandLine::Action::Help) {
    say(kUsage, 1);
    rt.end_run(0);
  }
  if (parsed.line.action == CommandLine::Action::Version) {
    say("spcconv " SPCCONV_VERSION "\n", 1);
    rt.end_run(0);
  }
  Planned planned = plan_jobs(parsed.line);
  if (!planned.error.empty()) usage_error(rt, planned.error);

  // Messages and stops go where a script expects them: standard output stays empty.
  (void)rt.units().console_to_standard_error();
  // Set once, as the same memo goes into every SPC output of the run.
  s.MEMO.assign(parsed.line.memo);
  for (const Job& j : planned.jobs) {
    s.INFILE.assign(j.in);
    s.OUTFILE.assign(j.out);
    s.ITYPIN = j.ITYPIN;
    s.ITYPOUT = j.ITYPOUT;
    // The result can be ignored: it is false only for code 4, which plan_jobs never produces.
    input_step(rt, s);
    if (over_capacity(s)) {
      report_capacity_of_file(rt, s);
      // The first input that is too large ends the run; outputs of earlier jobs stay, and later
      // jobs are not started.
      rt.end_run(1);
    }
    output_step(rt, s);
  }
  rt.end_run(0);
}

}  // namespace driver
