/*
 * Gives Python its Spectrum class, which keeps the points as two numpy arrays and all else, the
 * axis and the description, in a library spectrum called rest. The table kFields drives the
 * description: the properties, the constructor's keywords and the description dict all go through
 * its getters and setters, which choose a conversion by the member's C++ type. python_spectrum
 * takes a library spectrum apart into this form, and library_spectrum puts a copy together again
 * for writing. What rest says of the axis has to agree with the x array, so code that replaces x
 * also renews the axis kind and the ends.
 */
#include "python/spectrum_type.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "python/texts.h"

namespace spcconv_python {
namespace {

using spcconv::Description;
using Axis = spcconv::Spectrum::Axis;

// ---- A field of the description in Python's types ----

py::object to_python(const std::string& text) { return text_of(text); }
// Each C++ type has an overload of its own, so a flag reaches Python as True or False and not as 1
// or 0.
py::object to_python(bool v) { return py::bool_(v); }
// std::uint8_t is a character type in C++; going through py::int_ makes sure that Python gets a
// number.
py::object to_python(std::uint8_t v) { return py::int_(v); }
py::object to_python(std::uint32_t v) { return py::int_(v); }
// Widening to double is exact, so Python shows the float32 value itself: a stored 0.1f comes out
// as 0.10000000149011612.
py::object to_python(float v) { return py::float_(static_cast<double>(v)); }
py::object to_python(const spcconv::Date& d) { return datetime_of(d); }
// The overloads for the plain types have to stand above this template: for a type such as
// std::uint8_t the call inside finds only what is declared before it.
template <class T>
py::object to_python(const std::optional<T>& v) {
  return v ? to_python(*v) : py::none();
}
py::object to_python(const std::vector<spcconv::Record>& records) {
  py::list out;
  for (const spcconv::Record& r : records) out.append(py::make_tuple(text_of(r.label), text_of(r.value)));
  return out;
}

std::string type_name(py::handle v) { return py::str(py::type::of(v).attr("__name__")); }

// Returns the int in v once it is known to lie from 0 to most. A bool is refused although Python
// counts it as an int, so that True does not pass for code 1.
long long integer_of(py::handle v, const char* name, long long most) {
  if (!py::isinstance<py::int_>(v) || py::isinstance<py::bool_>(v))
    throw py::type_error(std::string(name) + " is an int, not " + type_name(v));
  const long long n = v.cast<long long>();
  // The value is checked while it is still a long long. For a limit of 255, 256 is thus a
  // ValueError, where narrowing first would have made it 0.
  if (n < 0 || n > most) throw py::value_error(std::string(name) + " is from 0 to " + std::to_string(most) + ", not " + std::to_string(n));
  return n;
}

void from_python(py::handle v, std::string& text, const char* name) { text = bytes_of(v, name); }
void from_python(py::handle v, bool& b, const char* name) {
  // Just True and False are taken; an int, even 0 or 1, is refused, as is any other object with a
  // truth value.
  if (!py::isinstance<py::bool_>(v)) throw py::type_error(std::string(name) + " is a bool, not " + type_name(v));
  b = v.cast<bool>();
}
// integer_of has limited the value to 255, so the narrowing loses nothing.
void from_python(py::handle v, std::uint8_t& n, const char* name) { n = static_cast<std::uint8_t>(integer_of(v, name, 255)); }
void from_python(py::handle v, std::uint32_t& n, const char* name) {
  n = static_cast<std::uint32_t>(integer_of(v, name, std::numeric_limits<std::uint32_t>::max()));
}
void from_python(py::handle v, float& f, const char* name) {
  // An int is let through as well, so z=5 works like z=5.0.
  if (!py::isinstance<py::float_>(v) && !py::isinstance<py::int_>(v))
    throw py::type_error(std::string(name) + " is a float, not " + type_name(v));
  // The value is rounded to float32 here, so reading the field back may give a slightly different
  // number: 0.1 returns as 0.10000000149011612.
  f = static_cast<float>(v.cast<double>());
}
void from_python(py::handle v, spcconv::Date& d, const char*) { d = date_of(v); }
// None empties the optional. Any other value is converted into a temporary first, so a conversion
// that throws leaves the old value in place. As with to_python, the overloads for the plain types
// must come before this.
template <class T>
void from_python(py::handle v, std::optional<T>& o, const char* name) {
  if (v.is_none()) {
    o.reset();
    return;
  }
  T t{};
  from_python(v, t, name);
  o = t;
}
// The list is built aside and moved in at the end, so a bad item halfway leaves the old records
// whole.
void from_python(py::handle v, std::vector<spcconv::Record>& records, const char* name) {
  std::vector<spcconv::Record> out;
  for (py::handle item : py::iter(v)) {
    // Any iterable of two items will do as a pair, a list as well as a tuple, since py::tuple
    // converts it.
    const py::tuple pair = py::tuple(py::reinterpret_borrow<py::object>(item));
    if (pair.size() != 2) throw py::value_error(std::string(name) + " are pairs (label, value)");
    out.push_back({bytes_of(pair[0], "a record's label"), bytes_of(pair[1], "a record's value")});
  }
  records = std::move(out);
}

// A row ties a Python name to a pair of plain functions and a help text. The setter is handed the
// name so that its error messages can say which field was wrong.
struct Field {
  const char* name;
  py::object (*get)(const Description&);
  void (*set)(Description&, py::handle, const char* name);
  const char* doc;
};

// M is a pointer to a member of Description. The type of d.*M picks the to_python overload at
// compile time, so a new field of a type handled above needs no more than a row in the table.
template <auto M>
py::object get(const Description& d) {
  return to_python(d.*M);
}
template <auto M>
void set(Description& d, py::handle v, const char* name) {
  from_python(v, d.*M, name);
}
// This field has functions of its own because it holds raw bytes in a std::string, which the
// general conversion would hand to Python as text.
py::object get_log_binary(const Description& d) { return py::bytes(d.log_binary); }
void set_log_binary(Description& d, py::handle v, const char* name) {
  if (!py::isinstance<py::bytes>(v)) throw py::type_error(std::string(name) + " is bytes, not " + type_name(v));
  // The cast from bytes copies them as they are, null bytes included, with no decoding.
  d.log_binary = v.cast<std::string>();
}

// The description whole, in the order of spcconv.h. Units are SPC unit
// codes and the file's own words; x_units and y_units (below) tell them as one.
const Field kFields[] = {
    {"x_code", get<&Description::x_code>, set<&Description::x_code>,
     "The SPC unit code of the abscissae (int, 1 wavenumber in cm-1, 3 nm ...), None when no code is stated."},
    {"y_code", get<&Description::y_code>, set<&Description::y_code>,
     "The SPC unit code of the ordinates (int, 2 absorbance, 128 transmittance ...), None when no code is stated."},
    {"x_label", get<&Description::x_label>, set<&Description::x_label>,
     "The abscissae's unit in the file's own words (JCAMP-DX XUNITS, an SPC label text), '' when it has none."},
    {"y_label", get<&Description::y_label>, set<&Description::y_label>,
     "The ordinates' unit in the file's own words, '' when it has none."},
    {"technique", get<&Description::technique>, set<&Description::technique>,
     "The SPC technique code (int: 0 general, 9 mass spectrometry ...)."},
    {"title", get<&Description::title>, set<&Description::title>,
     "The memo of an SPC file, the title of the others (str, '' when none)."},
    {"date", get<&Description::date>, set<&Description::date>,
     "The date of the measurement to the minute, a naive datetime.datetime (the time as the file writes it, "
     "no zone applied), None when the file names no day (or names one in two ways)."},
    {"date_text", get<&Description::date_text>, set<&Description::date_text>,
     "What the file holds where it keeps a date, as spcconv --info shows it beside the date."},
    {"resolution", get<&Description::resolution>, set<&Description::resolution>,
     "The resolution as the file writes it (str, e.g. '4.0')."},
    {"instrument", get<&Description::instrument>, set<&Description::instrument>, "The instrument (str)."},
    {"z", get<&Description::z>, set<&Description::z>, "The Z value of this spectrum of a series (a float32 value)."},
    {"z_end", get<&Description::z_end>, set<&Description::z_end>,
     "Its end Z value where the file gives one (a float32 value), else None."},
    {"z_code", get<&Description::z_code>, set<&Description::z_code>, "The SPC unit code of the Z values, None when none is stated."},
    {"z_label", get<&Description::z_label>, set<&Description::z_label>, "The Z values' unit in words."},
    {"z_step", get<&Description::z_step>, set<&Description::z_step>,
     "An SPC series' Z step (a float32 value; 0 when the subheaders give each Z)."},
    {"w_planes", get<&Description::w_planes>, set<&Description::w_planes>, "An SPC map's number of W planes (0 for none)."},
    {"w_step", get<&Description::w_step>, set<&Description::w_step>, "The step between W planes (a float32 value)."},
    {"w_code", get<&Description::w_code>, set<&Description::w_code>, "The SPC unit code of the W values."},
    {"w", get<&Description::w>, set<&Description::w>, "This spectrum's W value (a float32 value)."},
    {"records", get<&Description::records>, set<&Description::records>,
     "Every other text the file keeps of itself, in its order: a list of (label, value) pairs of str, labelled "
     "as JCAMP-DX labels them without ## and = ('CAS NAME', '$MODEL'); an SPC log line that is no KEY = VALUE "
     "has the label '$SPC LOG LINE'."},
    {"log_binary", get_log_binary, set_log_binary, "The binary part of an SPC log block (bytes), kept for SPC output."},
    {"peaks", get<&Description::peaks>, set<&Description::peaks>,
     "True when the points are peaks (a mass spectrum, a peak table), not samples of a curve."},
    {"file_format", get<&Description::format>, set<&Description::format>,
     "The format and version the file names itself as (an SPC file: 'SPC'), '' where the reader tells none (the "
     "text formats, JCAMP-DX) and for a spectrum made in code."},
    {"file_version", get<&Description::version>, set<&Description::version>, "Its version as the format names it (an SPC file's '4Bh', '4Dh')."},
    {"flags", get<&Description::flags>, set<&Description::flags>, "An SPC file's flags byte (int)."},
};

// Returns null for a name that is not in the table. That includes x_units and y_units, which are
// derived from a code and a label, so apply has to test for those two first.
const Field* field_named(std::string_view name) {
  for (const Field& f : kFields)
    if (name == f.name) return &f;
  return nullptr;
}

// x_units and y_units: the unit as stated, in the words spcconv --info and a
// plot's axis use ('wavenumber (cm-1)', 'HZ'), None when nobody stated one.
py::object units(const Description& d, bool x) {
  // Either a code or a label is enough. The test is whether a code is present and not what it is,
  // so a code of 0 counts as stated.
  const bool stated = x ? d.x_code || !d.x_label.empty() : d.y_code || !d.y_label.empty();
  if (!stated) return py::none();
  return text_of(x ? spcconv::x_axis_title(d) : spcconv::y_axis_title(d));
}
void state_units(Description& d, bool x, py::handle v) {
  // Both the code and the label have to go: units() takes either one as a stated unit.
  if (v.is_none()) {
    (x ? d.x_code : d.y_code).reset();
    (x ? d.x_label : d.y_label).clear();
    return;
  }
  const std::string words = bytes_of(v, x ? "x_units" : "y_units");
  x ? spcconv::state_x_unit(d, words) : spcconv::state_y_unit(d, words);
}
// The two %s are filled in by bind_spectrum, first with the noun and then with the letter of the
// option, so they have to keep this order.
constexpr const char* kUnitsDoc =
    "The unit of the %s as stated: the file's own words, else the name of its SPC code ('wavenumber (cm-1)'); "
    "None when nobody stated one (every output then says arbitrary). Setting it states it as spcconv --%s-units "
    "does: a short name ('cm-1', 'nm', 'absorbance') is that SPC code, other words are kept as the label, with the "
    "code they name where they name one; None makes it unstated.";

// Python keeps keywords in the order they are written, and they are applied in that order, so the
// later of two that touch the same field wins: x_code=3, x_units=None ends with no code, while
// x_units=None, x_code=3 ends with code 3.
void apply(Description& d, const py::kwargs& description) {
  for (const auto& [key, value] : description) {
    const std::string name = key.cast<std::string>();
    if (name == "x_units" || name == "y_units") {
      state_units(d, name == "x_units", value);
    } else if (const Field* f = field_named(name)) {
      f->set(d, value, f->name);
    } else {
      throw py::type_error("Spectrum() has no field '" + name + "'");
    }
  }
}

const char* axis_name(Axis a) {
  // There is no default case, so a compiler that checks switches can warn when a new kind of axis
  // has no name here.
  switch (a) {
    case Axis::Uneven: return "uneven";
    case Axis::Fitted: return "fitted";
    case Axis::Defined: return "defined";
    case Axis::Undecided: break;
  }
  return "undecided";
}

// The constructor of Spectrum. After the checks at its start one of two cases is left: x is given
// without ends, or both ends are given without x.
PythonSpectrum made(py::object x, py::object y, py::object x_first, py::object x_last, const py::kwargs& description) {
  // y has None as its default because it follows x, which may be left out, so its absence has to
  // be checked by hand.
  if (y.is_none()) throw py::type_error("Spectrum() needs its ordinates y");
  // One end is enough to set this, so x given with a single end is refused by the next line, and a
  // single end without x by the one after it.
  const bool ends = !x_first.is_none() || !x_last.is_none();
  if (!x.is_none() && ends) throw py::value_error("give x, or the ends x_first and x_last of an even axis, not both");
  if (x.is_none() && (x_first.is_none() || x_last.is_none()))
    throw py::value_error("give x, or both ends x_first and x_last of an even axis");
  PythonSpectrum s;
  // y comes first because an axis defined by its ends takes its number of points from it.
  s.y = points_of(y, true, "y");
  apply(s.rest.description, description);
  if (ends) {
    // A scratch spectrum is used because define_axis works on a library spectrum and y is in a
    // numpy array here. Its y just carries the count. Five ordinates with the ends 4000 and 400,
    // for example, make a step of (400 - 4000) / 4 = -900.
    spcconv::Spectrum defined;
    defined.y.resize(static_cast<std::size_t>(s.y.size()));
    spcconv::define_axis(defined, x_first.cast<double>(), x_last.cast<double>());
    // The computed abscissae are taken over without a copy and made read-only, and the axis kind
    // and the ends follow, so that rest describes this x.
    s.x = points_owning(std::move(defined.x), false);
    s.rest.axis = defined.axis;
    s.rest.x_first = defined.x_first;
    s.rest.x_last = defined.x_last;
    return s;
  }
  s.x = points_of(x, false, "x");
  // The counts are compared after conversion, since a list or other sequence shows its length
  // reliably once it is an array.
  if (s.x.size() != s.y.size())
    throw py::value_error(std::to_string(s.x.size()) + " abscissae and " + std::to_string(s.y.size()) +
                          " ordinates: a spectrum has as many of each");
  // An empty array has no first or last value to read. Otherwise the ends are the float32 values
  // widened, so an abscissa given as 0.1 makes x_first 0.10000000149011612.
  if (s.x.size() > 0) {
    s.rest.x_first = *s.x.data();
    s.rest.x_last = *(s.x.data() + s.x.size() - 1);
  }
  return s;
}

// The conversion comes first, so an x that cannot be converted leaves the spectrum as it was.
// After it, everything rest knew about the old axis is replaced.
void set_abscissae(PythonSpectrum& s, py::handle x) {
  s.x = points_of(x, false, "x");
  s.rest.axis = Axis::Undecided;
  s.rest.x_first = s.x.size() > 0 ? *s.x.data() : 0.0;
  s.rest.x_last = s.x.size() > 0 ? *(s.x.data() + s.x.size() - 1) : 0.0;
  // The decimals were the ends of the old axis as its file wrote them, and would contradict the
  // new x if they stayed.
  s.rest.x_first_decimal = s.rest.x_last_decimal = std::nullopt;
}

// Python's own text for a float is the shortest that reads back as the same value: 4000.0, where
// std::to_string gives 4000.000000.
std::string shown(double v) { return py::str(py::float_(v)); }

std::string repr(const PythonSpectrum& s) {
  std::string r = "<spcconv.Spectrum of " + std::to_string(s.y.size()) + " points, " + axis_name(s.rest.axis) +
                  " axis from " + shown(s.rest.x_first) + " to " + shown(s.rest.x_last);
  // The title goes through Python's repr, which quotes it and escapes line breaks, so the whole
  // stays on one line. For example: <spcconv.Spectrum of 3 points, uneven axis from 1.0 to 4.0,
  // 'A'>.
  if (!s.rest.description.title.empty()) r += ", " + std::string(py::repr(text_of(s.rest.description.title)));
  return r + ">";
}

constexpr const char* kSpectrumDoc = R"(A spectrum: its points, its axis and what its file says of itself.

x and y are 1-D numpy float32 arrays, the points as the command line holds
them: each a binary32 value (an even axis's abscissae are its exact values
rounded once). The ends of an even axis as the file defines them are the
Python floats x_first and x_last (binary64: exact for a binary file's ends,
the nearest to a decimal one), and x_first_decimal and x_last_decimal the
decimals themselves where the file writes them.

y may be changed in place; x is read-only, and setting x makes the axis
undecided (the writers then decide it as they decide a file's).

Spectrum(x, y, **description) makes one of abscissae and ordinates;
Spectrum(y=y, x_first=4000.0, x_last=400.0) one on an even axis defined by
its ends, as a Y file defines it. Either copies the values, rounding each
once to float32. The description's fields are keywords (title='...',
x_units='cm-1', date=datetime(...)); s.description is a dict of them all,
so Spectrum(x, y, **s.description) carries them to another spectrum.)";

}  // namespace

// The arrays take over the storage of the vectors, so even a large spectrum is passed on without
// copying its points. This has to happen before the rest of s is moved away.
PythonSpectrum python_spectrum(spcconv::Spectrum&& s) {
  PythonSpectrum p;
  p.x = points_owning(std::move(s.x), false);
  p.y = points_owning(std::move(s.y), true);
  // The clearing makes sure that rest carries no points, so the arrays are the one place where
  // they are held.
  s.x.clear();
  s.y.clear();
  p.rest = std::move(s);
  return p;
}

// The arrays are the truth for the points, so x and y of the copied rest are overwritten from
// them, changes made in place to y included. The result shares no storage with the Python object.
spcconv::Spectrum library_spectrum(const PythonSpectrum& s) {
  spcconv::Spectrum out = s.rest;
  out.x = vector_of(s.x);
  out.y = vector_of(s.y);
  return out;
}

void bind_spectrum(py::module_& m) {
  using namespace pybind11::literals;
  py::class_<PythonSpectrum> c(m, "Spectrum", kSpectrumDoc);
  // made is used as a factory. The ends can be given by keyword only, and every keyword that is
  // not named here goes to its description argument.
  c.def(py::init(&made), "x"_a = py::none(), "y"_a = py::none(), py::kw_only(), "x_first"_a = py::none(),
        "x_last"_a = py::none());
  // The getter returns the same array each time, not a copy. It is read-only because a change in
  // place would bypass set_abscissae and leave the axis kind and ends describing other values.
  c.def_property(
      "x", [](const PythonSpectrum& s) { return s.x; }, set_abscissae,
      "The abscissae: a read-only 1-D float32 array, the binary32 values the command line holds.");
  // The array handed out is the spectrum's own, so s.y[0] = 1 changes the spectrum. Assigning to
  // s.y copies the new values instead, and later changes to the source array have no effect.
  c.def_property(
      "y", [](const PythonSpectrum& s) { return s.y; },
      [](PythonSpectrum& s, py::handle y) { s.y = points_of(y, true, "y"); },
      "The ordinates: a 1-D float32 array, the binary32 values the command line holds.");
  c.def_property_readonly(
      "even", [](const PythonSpectrum& s) { return s.rest.even(); },
      "True when the axis is even: the file defines it so, or one straight axis rounds to every abscissa.");
  c.def_property_readonly(
      "axis", [](const PythonSpectrum& s) { return axis_name(s.rest.axis); },
      "How the abscissae are known: 'defined' (the file defines the axis by its ends and count), 'fitted' (each "
      "the file's own, and one straight axis from x_first to x_last rounds to every one), 'uneven', or "
      "'undecided' (made in code: the writers decide it).");
  c.def_property_readonly(
      "x_first", [](const PythonSpectrum& s) { return s.rest.x_first; },
      "The first end of an even axis as the file defines it (a Python float, binary64); of another axis its first "
      "abscissa.");
  c.def_property_readonly(
      "x_last", [](const PythonSpectrum& s) { return s.rest.x_last; },
      "The last end of an even axis as the file defines it (a Python float, binary64); of another axis its last "
      "abscissa.");
  c.def_property_readonly(
      "x_first_decimal",
      [](const PythonSpectrum& s) { return s.rest.x_first_decimal ? decimal_of(*s.rest.x_first_decimal) : py::none(); },
      "x_first exactly as the file writes it in decimal (JCAMP-DX FIRSTX, a Y header, a text file's first "
      "abscissa), a decimal.Decimal; None where the file writes none.");
  c.def_property_readonly(
      "x_last_decimal",
      [](const PythonSpectrum& s) { return s.rest.x_last_decimal ? decimal_of(*s.rest.x_last_decimal) : py::none(); },
      "x_last exactly as the file writes it in decimal, a decimal.Decimal; None where the file writes none.");
  // The string is static so that the pointer given to pybind11 stays valid. C++17 completes the
  // first replace before the second find runs, so that find meets the %s that is left.
  static const std::string x_units_doc = [] {
    std::string d = kUnitsDoc;
    return d.replace(d.find("%s"), 2, "abscissae").replace(d.find("%s"), 2, "x");
  }();
  static const std::string y_units_doc = [] {
    std::string d = kUnitsDoc;
    return d.replace(d.find("%s"), 2, "ordinates").replace(d.find("%s"), 2, "y");
  }();
  c.def_property(
      "x_units", [](const PythonSpectrum& s) { return units(s.rest.description, true); },
      [](PythonSpectrum& s, py::handle v) { state_units(s.rest.description, true, v); }, x_units_doc.c_str());
  c.def_property(
      "y_units", [](const PythonSpectrum& s) { return units(s.rest.description, false); },
      [](PythonSpectrum& s, py::handle v) { state_units(s.rest.description, false, v); }, y_units_doc.c_str());
  // The lambdas capture the function pointers and the name by value, not the loop's reference; the
  // name points to a literal, which lives as long as the program.
  for (const Field& f : kFields)
    c.def_property(
        f.name, [get = f.get](const PythonSpectrum& s) { return get(s.rest.description); },
        [set = f.set, name = f.name](PythonSpectrum& s, py::handle v) { set(s.rest.description, v, name); }, f.doc);
  c.def_property_readonly(
      "description",
      [](const PythonSpectrum& s) {
        py::dict d;
        // The keys are the names that apply accepts, so the dict can be given back to the
        // constructor as keywords. x_units and y_units are not among them, as the codes and labels
        // they come from are.
        for (const Field& f : kFields) d[f.name] = f.get(s.rest.description);
        return d;
      },
      "Every field of the description, a new dict: x_code, y_code, x_label, y_label, technique, title, date, "
      "date_text, resolution, instrument, z, z_end, z_code, z_label, z_step, w_planes, w_step, w_code, w, records, "
      "log_binary, peaks, file_format, file_version, flags.");
  // Python also uses the length as the truth value, so a spectrum without points counts as false.
  c.def("__len__", [](const PythonSpectrum& s) { return s.y.size(); });
  c.def("__repr__", repr);
}

}  // namespace spcconv_python
