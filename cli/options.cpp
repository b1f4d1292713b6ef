/*
 * Turns the command line into Options, or into the reason it is wrong. parse_options goes through
 * the arguments once from left to right, finds each option's row in kOptionTable, sets the plain
 * switches itself and leaves options with a value to take_value. Rules that join several options
 * are checked only after the loop, so the order in which the user gives them does not matter. The
 * first error ends the parse.
 */
#include "cli/options.h"

#include <charconv>
#include <cstdint>

#include "recio/text.h"

namespace cli {
namespace {

// A whole positive number of at most `limit`, or nothing.
std::optional<std::int64_t> positive(std::string_view s, std::int64_t limit) {
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character that is no digit, so the test of the end refuses
  // "12x"; a number too large for 64 bits comes back in ec.
  if (ec != std::errc() || end != s.data() + s.size() || v < 1 || v > limit) return std::nullopt;
  return v;
}

std::string formats_hint() { return " (give " + format_names() + ", or a format code)"; }

// The row of the table spelled so; nullptr for none.
const OptionRow* option_spelled(std::string_view spelling) {
  // An empty spelling in a row matches nothing, since parse_options passes only arguments that
  // begin with a dash.
  for (const OptionRow& row : kOptionTable)
    if (spelling == row.short_spelling || spelling == row.long_spelling) return &row;
  return nullptr;
}

// Stores the value v of option `row`, given as `spelling`, into o; empty on
// success, else why the value is wrong.
std::string take_value(const OptionRow& row, const std::string& spelling, const std::string& v, Options& o) {
  switch (row.name) {
    case OptionName::Output:
      o.output = v;
      break;
    case OptionName::Memo:
      o.memo = v;
      break;
    case OptionName::Folder:
      o.folder = v;
      break;
    case OptionName::To:
    case OptionName::From: {
      const Format* f = find_format(v);
      if (!f) return "unknown format '" + v + "'" + formats_hint();
      // The two options share the lookup but not the test: -t needs a format that can be written,
      // -f one that can be read.
      const bool to = row.name == OptionName::To;
      if (to && !f->writes) return "spcconv reads " + std::string(f->name) + " but does not write it";
      if (!to && !f->reads) return "spcconv writes " + std::string(f->name) + " but does not read it";
      (to ? o.to : o.from) = f;
      break;
    }
    case OptionName::Spectrum:
      if (v == "all") {
        o.spectrum = spectrum::Selection::every();
      } else if (auto n = positive(v, INT32_MAX)) {
        // The limit given to positive makes the number fit the 32-bit cast.
        o.spectrum = spectrum::Selection{static_cast<std::int32_t>(*n)};
      } else {
        return "--spectrum takes a number from 1 or 'all', not '" + v + "'";
      }
      break;
    case OptionName::SpcFormat:
      if (v != "old" && v != "new") return "--spc-format takes 'old' or 'new', not '" + v + "'";
      o.old_spc = v == "old";
      break;
    case OptionName::XUnits:
    case OptionName::YUnits:
      // Only the test trims: the value is stored with its blanks.
      if (recio::trim_blanks(v).empty())
        return spelling + " takes a unit: a name of spcconv --help, or any words to keep as the axis label";
      (row.name == OptionName::XUnits ? o.x_units : o.y_units) = v;
      break;
    case OptionName::Size: {
      // The split is at the first x: "800x500" gives 800 and 500, while "800x500x2" leaves
      // "500x2", which positive refuses. Without an x both stay empty and the same message
      // follows.
      const std::size_t x = v.find('x');
      auto w = x == std::string::npos ? std::nullopt : positive(std::string_view(v).substr(0, x), svg::kMaxSize);
      auto h = x == std::string::npos ? std::nullopt : positive(std::string_view(v).substr(x + 1), svg::kMaxSize);
      if (!w || !h || *w < svg::kMinSize || *h < svg::kMinSize)
        return "--size takes WIDTHxHEIGHT in pixels, each from " + std::to_string(svg::kMinSize) + " to " +
               std::to_string(svg::kMaxSize) + ", not '" + v + "'";
      o.width = static_cast<int>(*w);
      o.height = static_cast<int>(*h);
      break;
    }
    case OptionName::Jobs:
      if (auto n = positive(v, kMostJobs)) {
        o.jobs = static_cast<int>(*n);
      } else {
        return spelling + " takes a number of threads from 1 to " + std::to_string(kMostJobs) + ", not '" + v + "'";
      }
      break;
    // The rows of these have an empty value, so parse_options deals with them before it would call
    // take_value.
    case OptionName::Recursive:
    case OptionName::NoClobber:
    case OptionName::Wide:
    case OptionName::Info:
    case OptionName::End:
    case OptionName::Help:
    case OptionName::Version:
      break;  // no value
  }
  return {};
}

}  // namespace

Parsed parse_options(std::span<const std::string> args) {
  Parsed p;
  Options& o = p.options;
  bool options_end = false;
  // Returns a copy of p, so the options read before the error go back with it.
  auto wrong = [&](std::string why) {
    p.error = std::move(why);
    return p;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    // An empty argument is taken as an input too, as is everything after "--".
    if (options_end || a.size() < 2 || a[0] != '-') {  // "-" is standard input
      o.inputs.push_back(a);
      continue;
    }
    std::optional<std::string> attached;  // --name=value
    // Only long spellings take an attached value, cut at the first '=': "--x-units=a=b" gives
    // "a=b", while "-o=x" is looked up whole and is unknown.
    if (a.starts_with("--") && a.find('=') != std::string::npos) {
      attached = a.substr(a.find('=') + 1);
      a = a.substr(0, a.find('='));
    }
    const OptionRow* row = option_spelled(a);
    if (!row) return wrong("unknown option '" + a + "'");
    if (row->value.empty()) {
      if (attached) return wrong("option " + a + " takes no value");
      if (row->name == OptionName::End) options_end = true;
      if (row->name == OptionName::Info) o.action = Options::Action::Info;
      if (row->name == OptionName::Recursive) o.recursive = true;
      if (row->name == OptionName::NoClobber) o.no_clobber = true;
      if (row->name == OptionName::Wide) o.wide = true;
      // Returning here skips the checks below, so --help needs no input; an error in an earlier
      // argument still comes first.
      if (row->name == OptionName::Help || row->name == OptionName::Version) {
        o.action = row->name == OptionName::Help ? Options::Action::Help : Options::Action::Version;
        return p;  // whatever follows
      }
      continue;
    }
    if (!attached && i + 1 == args.size()) return wrong("option " + a + " needs a value");
    // The next argument is taken whatever it looks like, so "-o -" names standard output; an
    // option given twice keeps its last value.
    const std::string v = attached ? *attached : args[++i];
    if (std::string why = take_value(*row, a, v, o); !why.empty()) return wrong(why);
  }
  if (o.inputs.empty()) return wrong("no input file given");
  // --info converts nothing, so it needs inputs but neither -o nor -t.
  if (o.action == Options::Action::Info) return p;
  if (!o.output && !o.to) return wrong("give -o OUTPUT or -t FORMAT");
  if (o.output && o.inputs.size() > 1)
    return wrong("-o takes one input, " + std::to_string(o.inputs.size()) + " are given");
  if (o.output && o.folder) return wrong("-d goes with -t: -o names the output itself");
  if (o.output && o.recursive) return wrong("-r goes with -t: -o names one output");
  // With -o alone o.to is null, and the test for csv is passed over here.
  if (o.wide) {
    if (!o.spectrum || !o.spectrum->all()) return wrong("--wide puts every spectrum in one table: give --spectrum all");
    if (o.to && o.to->id != FormatId::Csv) return wrong("--wide writes a csv table, not " + std::string(o.to->name));
  }
  return p;
}

}  // namespace cli
