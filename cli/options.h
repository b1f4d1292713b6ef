// The command line's options, as the user gives them: parsed into what to do
// and the inputs, or the reason the line is wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/formats.h"
#include "spectrum/selection.h"
#include "svg/svg_writer.h"

namespace cli {

struct Options {
  enum class Action { Convert, Info, Help, Version };
  Action action = Action::Convert;
  const Format* from = nullptr;        // -f: the format of every input
  const Format* to = nullptr;          // -t: the output format
  std::optional<std::string> output;   // -o: the one output ("-": standard output)
  std::optional<std::string> folder;   // -d: where the outputs of -t go
  bool recursive = false;              // -r: folders among the inputs are walked
  bool no_clobber = false;             // -n: outputs that exist are kept
  int jobs = 1;                        // -j: conversions at a time, each on a thread
  std::optional<std::string> memo;     // -m
  std::optional<spectrum::Selection> spectrum;  // --spectrum N | all
  bool wide = false;                   // --wide: every spectrum a column of one csv table
  bool old_spc = false;                // --spc-format old
  int width = svg::kDefaultWidth, height = svg::kDefaultHeight;  // --size WxH of a plot
  std::optional<std::string> x_units, y_units;  // --x-units, --y-units: a unit's short name or any words
  std::vector<std::string> inputs;     // "-": standard input
};

struct Parsed {
  Options options;
  std::string error;  // empty when the line is right
};

// The options of the command line, one row each: the parser finds them by
// their spellings, and --help (usage.h) lists them in this order, each with
// its value and its help.
enum class OptionName {
  Output, To, Folder, Recursive, NoClobber, Jobs, From, Memo, Spectrum, Wide, SpcFormat, Size, XUnits, YUnits, Info, End,
  Help, Version
};
// The most threads -j takes.
inline constexpr int kMostJobs = 1024;
struct OptionRow {
  OptionName name;
  std::string_view short_spelling;  // "-o", or empty
  std::string_view long_spelling;   // "--info", or empty
  std::string_view value;           // the value that follows it, as --help names it; empty for none
  std::string_view help;            // one paragraph: --help wraps it
};
inline constexpr OptionRow kOptionTable[] = {
    {OptionName::Output, "-o", "", "OUTPUT", "convert the one INPUT into OUTPUT (- is standard output)"},
    {OptionName::To, "-t", "", "FORMAT",
     "the output format; without -o each INPUT is written beside itself (or in FOLDER), its extension replaced by "
     "the format's"},
    {OptionName::Folder, "-d", "", "FOLDER", "where -t writes its outputs; the folder must exist"},
    {OptionName::Recursive, "-r", "--recursive", "",
     "convert the files in each folder among the INPUTs and in its folders, in the byte order of their paths: those "
     "of the format of -f, else of every format spcconv reads but the output's; names that begin with a dot and links "
     "to folders are passed over; with -d the tree is made again beneath FOLDER, as cp -r copies it"},
    {OptionName::NoClobber, "-n", "--no-clobber", "",
     "leave an output that exists as it is, with a note; the summary counts the inputs skipped"},
    {OptionName::Jobs, "-j", "--jobs", "N",
     "convert N inputs at a time, each on a thread of its own (1 to 1024; 1 by default): the outputs and the "
     "messages, in their order, are those of one"},
    {OptionName::From, "-f", "", "FORMAT", "the format of every INPUT (standard input, -, needs it)"},
    {OptionName::Memo, "-m", "", "MEMO",
     "the title of every output that has one (the SPC memo, the JCAMP-DX TITLE, a plot's title), replacing the "
     "input's; where it is cut, or the output holds none, a note says so"},
    {OptionName::Spectrum, "", "--spectrum", "N|all",
     "convert spectrum N (from 1) of a file that holds several, or every spectrum: SPC output holds them all, a plot "
     "draws them all, text formats get one file each, named OUTPUT-K"},
    {OptionName::Wide, "", "--wide", "",
     "with --spectrum all and csv output: one table, the abscissae in the first column and a column a spectrum, headed "
     "by its Z value or number; refused for spectra whose abscissae differ"},
    {OptionName::SpcFormat, "", "--spc-format", "old|new",
     "SPC output in the old format (one spectrum on an even axis) or the new one (the default)"},
    {OptionName::Size, "", "--size", "WxH", "the size of an svg plot in pixels, each from 200 to 20000 (800x500)"},
    {OptionName::XUnits, "", "--x-units", "UNIT",
     "the unit of the abscissae, replacing the input's: a name below, or any other words, kept as the axis label"},
    {OptionName::YUnits, "", "--y-units", "UNIT", "the same for the ordinates"},
    {OptionName::Info, "", "--info", "",
     "print what each INPUT holds, as key: value lines, each record of its own texts a record: line"},
    {OptionName::End, "", "--", "", "the arguments after it are INPUTs, even if they begin with -"},
    {OptionName::Help, "-h", "--help", "", "show this text"},
    {OptionName::Version, "", "--version", "", "show the version"},
};

// Parses the arguments after the program's name.
Parsed parse_options(std::span<const std::string> args);

}  // namespace cli
