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
  if (ec != std::errc() || end != s.data() + s.size() || v < 1 || v > limit) return std::nullopt;
  return v;
}

std::string formats_hint() { return " (give " + format_names() + ", or a format code)"; }

}  // namespace

Parsed parse_options(std::span<const std::string> args) {
  Parsed p;
  Options& o = p.options;
  bool options_end = false;
  auto wrong = [&](std::string why) {
    p.error = std::move(why);
    return p;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    if (options_end || a.size() < 2 || a[0] != '-') {  // "-" is standard input
      o.inputs.push_back(a);
      continue;
    }
    std::optional<std::string> attached;  // --name=value
    if (a.starts_with("--") && a.find('=') != std::string::npos) {
      attached = a.substr(a.find('=') + 1);
      a = a.substr(0, a.find('='));
    }
    auto value = [&]() -> std::optional<std::string> {
      if (attached) return attached;
      if (i + 1 == args.size()) return std::nullopt;
      return args[++i];
    };
    if (a == "--") {
      options_end = true;
    } else if (a == "--help" || a == "-h") {
      o.action = Options::Action::Help;
      return p;
    } else if (a == "--version") {
      o.action = Options::Action::Version;
      return p;
    } else if (a == "--info") {
      o.action = Options::Action::Info;
    } else if (a == "-o" || a == "-t" || a == "-f" || a == "-m" || a == "-d" || a == "--spectrum" ||
               a == "--spc-format" || a == "--size" || a == "--x-units" || a == "--y-units") {
      std::optional<std::string> v = value();
      if (!v) return wrong("option " + a + " needs a value");
      if (a == "-o") o.output = *v;
      if (a == "-m") o.memo = *v;
      if (a == "-d") o.folder = *v;
      if (a == "-t" || a == "-f") {
        const Format* f = find_format(*v);
        if (!f) return wrong("unknown format '" + *v + "'" + formats_hint());
        if (a == "-t" && !f->writes) return wrong("spcconv reads " + std::string(f->name) + " but does not write it");
        if (a == "-f" && !f->reads) return wrong("spcconv writes " + std::string(f->name) + " but does not read it");
        (a == "-t" ? o.to : o.from) = f;
      }
      if (a == "--spectrum") {
        if (*v == "all") {
          o.spectrum = spectrum::Selection::every();
        } else if (auto n = positive(*v, INT32_MAX)) {
          o.spectrum = spectrum::Selection{static_cast<std::int32_t>(*n)};
        } else {
          return wrong("--spectrum takes a number from 1 or 'all', not '" + *v + "'");
        }
      }
      if (a == "--spc-format") {
        if (*v != "old" && *v != "new") return wrong("--spc-format takes 'old' or 'new', not '" + *v + "'");
        o.old_spc = *v == "old";
      }
      if (a == "--x-units" || a == "--y-units") {
        if (recio::trim_blanks(*v).empty())
          return wrong(a + " takes a unit: a name of spcconv --help, or any words to keep as the axis label");
        (a == "--x-units" ? o.x_units : o.y_units) = *v;
      }
      if (a == "--size") {
        const std::size_t x = v->find('x');
        auto w = x == std::string::npos ? std::nullopt : positive(std::string_view(*v).substr(0, x), svg::kMaxSize);
        auto h = x == std::string::npos ? std::nullopt : positive(std::string_view(*v).substr(x + 1), svg::kMaxSize);
        if (!w || !h || *w < svg::kMinSize || *h < svg::kMinSize)
          return wrong("--size takes WIDTHxHEIGHT in pixels, each from " + std::to_string(svg::kMinSize) + " to " +
                       std::to_string(svg::kMaxSize) + ", not '" + *v + "'");
        o.width = static_cast<int>(*w);
        o.height = static_cast<int>(*h);
      }
    } else {
      return wrong("unknown option '" + a + "'");
    }
  }
  if (o.inputs.empty()) return wrong("no input file given");
  if (o.action == Options::Action::Info) return p;
  if (!o.output && !o.to) return wrong("give -o OUTPUT or -t FORMAT");
  if (o.output && o.inputs.size() > 1)
    return wrong("-o takes one input, " + std::to_string(o.inputs.size()) + " are given");
  if (o.output && o.folder) return wrong("-d goes with -t: -o names the output itself");
  return p;
}

}  // namespace cli
