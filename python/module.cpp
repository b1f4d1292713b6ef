// The Python module spcconv: the library's calls (spcconv/spcconv.h) with
// Python's types. Files are read from a path or from bytes into Spectrum
// objects whose points are numpy arrays, and written to a path or to bytes;
// the notes of what a reading decided or an output cannot keep are warnings
// of the category spcconv.Note; every failure is a spcconv.Error.
#include <Python.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "python/spectrum_type.h"
#include "python/texts.h"
#include "spcconv/spcconv.h"

namespace spcconv_python {
namespace {

using namespace pybind11::literals;

// The exception and warning types, made once when the module is imported
// and kept for the life of the interpreter.
PyObject* error_type = nullptr;
// Both types are null until define_module has made them. raise_error and warn use them without a
// check, so neither may be reached before the module is set up.
PyObject* note_type = nullptr;

// A spcconv::Error as a spcconv.Error, its parts as attributes.
void raise_error(const spcconv::Error& e) {
  // The exception is built by calling its type, because its parts have to be set on the instance
  // before Python code can catch it.
  const py::object error = py::reinterpret_borrow<py::object>(error_type)(e.what());
  // An empty part becomes None, so Python code tests for None and not for ''. The reason does not
  // pass through here and is a str even when it is empty.
  const auto or_none = [](const std::string& s) { return s.empty() ? py::object(py::none()) : py::object(text_of(s)); };
  error.attr("file") = or_none(e.file());
  // Lines count from 1, so 0 or less stands for no line and becomes None.
  error.attr("line") = e.line() > 0 ? py::object(py::int_(e.line())) : py::object(py::none());
  error.attr("text") = or_none(e.text());
  error.attr("reason") = text_of(e.reason());
  error.attr("report") = or_none(e.report());
  // This sets Python's current exception and throws nothing. PyErr_SetObject takes references of
  // its own, so the local object may go when the function ends.
  PyErr_SetObject(error_type, error.ptr());
}

// Each note as a warning: "NAME: note", as the command line tells it.
void warn(const std::string& name, const std::vector<std::string>& notes) {
  for (const std::string& n : notes) {
    const std::string message = py::str(text_of(name + ": " + n));
    // Where a warning filter makes the note an error, the call leaves a Python exception set and
    // returns nonzero. Throwing error_already_set hands that exception on, and the notes after it
    // are not issued.
    if (PyErr_WarnEx(note_type, message.c_str(), 1) != 0) throw py::error_already_set();
  }
}

// A format by its name or code ("jcamp", "4", 4); None is none.
std::optional<spcconv::Format> format_given(py::handle format, const std::string& file) {
  // None is kept apart from an unknown name: it leaves the format to be told by other means, while
  // an unknown name ends in the error below.
  if (format.is_none()) return std::nullopt;
  // An int is turned into its digits, so 4 and "4" take the same way through format_named.
  const std::string name = py::isinstance<py::int_>(format) ? std::string(py::str(format)) : bytes_of(format, "format");
  if (std::optional<spcconv::Format> f = spcconv::format_named(name)) return f;
  // Nothing matched, so the names are joined for the message. The file argument serves this error
  // alone: it says which source or target the format was given for.
  std::string names;
  for (spcconv::Format f : spcconv::formats()) {
    if (!names.empty()) names += ", ";
    names += spcconv::facts(f).name;
  }
  throw spcconv::Error(file, "unknown format '" + name + "' (give " + names + ", or a format code)");
}

// A source of bytes: its buffer, held for the call.
class HeldBytes {
 public:
  // PyBUF_SIMPLE asks for one contiguous run of bytes, so a strided view is refused with Python's
  // own exception. When the constructor throws, the destructor does not run, and no view is
  // released that was never obtained.
  explicit HeldBytes(py::handle bytes) {
    if (PyObject_GetBuffer(bytes.ptr(), &view_, PyBUF_SIMPLE) != 0) throw py::error_already_set();
  }
  // Releasing a buffer touches Python objects and so needs the GIL. read and info meet this by
  // giving up the GIL in an inner block that ends before their SourceArg is destroyed.
  ~HeldBytes() { PyBuffer_Release(&view_); }
  // A copy would release the same view a second time, so there is none.
  HeldBytes(const HeldBytes&) = delete;
  HeldBytes& operator=(const HeldBytes&) = delete;
  // The view is valid as long as this object lives, and no longer.
  std::string_view data() const { return {static_cast<const char*>(view_.buf), static_cast<std::size_t>(view_.len)}; }

 private:
  Py_buffer view_{};
};

// os.PathLike accepts every class that has __fspath__, pathlib's among them. A bytes object is not
// a path here, though Python's open() takes one: it is the content to read.
bool is_path(py::handle p) {
  return py::isinstance<py::str>(p) || py::isinstance(p, py::module_::import("os").attr("PathLike"));
}
std::string path_of(py::handle p) {
  // os.fsdecode returns a str as it is and asks a PathLike for its path, decoding that where it is
  // bytes, so one call serves every kind that is_path lets through.
  std::string path = bytes_of(py::module_::import("os").attr("fsdecode")(p), "a path");
  // A C string ends at its first null byte, so a path such as "a.spc\0b" could otherwise name the
  // file "a.spc" instead.
  if (path.find('\0') != std::string::npos) throw py::value_error("a path holds no null byte, as open() refuses it");
  return path;
}

// What is read: a path (str or os.PathLike) or bytes (any contiguous buffer).
struct SourceArg {
  // The buffer is declared before the source that is made from it. Members are destroyed in
  // reverse order, so the bytes outlive the source and stay in place for the whole call.
  std::optional<HeldBytes> bytes;
  spcconv::Source source{""};

  // The path test comes first, so an object that is a path and also offers a buffer is opened as a
  // path. An unfit type is a TypeError, as is name= given with a path, which has a name already.
  SourceArg(py::handle given, py::handle name) {
    if (is_path(given)) {
      if (!name.is_none()) throw py::type_error("name= names bytes, and the source is a path");
      source = spcconv::Source(path_of(given));
    } else if (PyObject_CheckBuffer(given.ptr())) {
      // HeldBytes cannot be copied or moved, so it is built in place inside the optional.
      bytes.emplace(given);
      source = spcconv::Source::bytes(bytes->data(), name.is_none() ? "bytes" : bytes_of(name, "name"));
    } else {
      throw py::type_error("the source is a path (str or os.PathLike) or bytes, not " +
                           std::string(py::str(py::type::of(given).attr("__name__"))));
    }
  }
};

// The file argument is for the error message. A wrong type, which includes any str but "all", is a
// TypeError, while a number below 1 is a spcconv.Error that names the file.
spcconv::Which which_of(py::handle spectrum, const std::string& file) {
  if (spectrum.is_none()) return spcconv::Which::first();
  if (py::isinstance<py::str>(spectrum) && spectrum.cast<std::string>() == "all") return spcconv::Which::all();
  // In Python a bool is an int, so without the second test spectrum=True would read spectrum 1.
  if (py::isinstance<py::int_>(spectrum) && !py::isinstance<py::bool_>(spectrum)) {
    const std::string n = py::str(spectrum);
    // The comparisons are made between Python ints, which have no upper limit. A number such as
    // 2**40 is thus compared correctly, where a cast to a C++ integer made first would fail.
    if (spectrum.cast<py::int_>() < py::int_(1)) throw spcconv::Error(file, "there is no spectrum " + n + ": they count from 1");
    // A number beyond what a file can hold is one the file does not hold.
    if (spectrum.cast<py::int_>() > py::int_(INT32_MAX)) return spcconv::Which::spectrum(INT32_MAX);
    // The two tests above leave 1 to INT32_MAX, so the cast cannot fail for its range.
    return spcconv::Which::spectrum(spectrum.cast<std::int32_t>());
  }
  throw py::type_error("spectrum is a number from 1, or \"all\"");
}

// The arguments are turned into C++ values first, while the GIL is held. The reading then works
// without it, and Python objects are made again after the inner block has taken it back.
py::object read(py::object source, py::object format, py::object spectrum, py::object name) {
  const SourceArg in(source, name);
  const std::optional<spcconv::Format> f = format_given(format, in.source.name());
  const spcconv::Which which = which_of(spectrum, in.source.name());
  spcconv::Reading r;
  {
    // Other Python threads run while the file is read, so nothing in this block may touch a Python
    // object. If the library throws, leaving the block takes the GIL back before the error is
    // translated.
    py::gil_scoped_release unlocked;
    r = spcconv::read(in.source, f, which);
  }
  std::vector<std::string> notes = std::move(r.notes);
  // The test is on the argument and not on which: a caller who writes spectrum=1 has chosen and
  // gets no note, while one who leaves it out of a file with 12 spectra is told "holds 12
  // spectra". The note goes before the library's own.
  if (spectrum.is_none() && r.count > 1)
    notes.insert(notes.begin(), "holds " + std::to_string(r.count) +
                                    " spectra; the first is read (spectrum=N reads spectrum N, spectrum=\"all\" every one)");
  // The warnings come before the result is built, so a filter that makes a note an error means
  // that the call returns no spectrum.
  warn(in.source.name(), notes);
  // The type of the result follows the request and not the file: "all" gives a list even where the
  // file holds one spectrum.
  if (!which.every()) return py::cast(python_spectrum(std::move(r.spectra.front())));
  py::list all;
  for (spcconv::Spectrum& s : r.spectra) all.append(py::cast(python_spectrum(std::move(s))));
  return all;
}

// This prepares its arguments and gives up the GIL as read does; the dict is built after the GIL
// is held again.
py::dict info(py::object source, py::object format, py::object name) {
  const SourceArg in(source, name);
  const std::optional<spcconv::Format> f = format_given(format, in.source.name());
  spcconv::Info lines;
  {
    py::gil_scoped_release unlocked;
    lines = spcconv::info(in.source, f);
  }
  // The keys that come once are a str each; those that may come more than
  // once (record, note) a list of them, in order.
  py::dict d;
  for (const auto& [key, value] : lines) {
    const py::str k = text_of(key);
    const bool listed = key == "record" || key == "note";
    // The list is made when its key first comes, so "record" and "note" are missing from the dict,
    // not empty, where the file yields none.
    if (listed && !d.contains(k)) d[k] = py::list();
    // The cast gives another reference to the list already in the dict, not a copy, so the append
    // is seen there. Any other key is plainly assigned, and a repeated one would keep its last
    // value.
    if (listed)
      d[k].cast<py::list>().append(text_of(value));
    else
      d[k] = text_of(value);
  }
  return d;
}

// The spectra given to write: one Spectrum, or an iterable of them.
std::vector<spcconv::Spectrum> spectra_of(py::handle spectra) {
  // Each spectrum is copied out of its Python object. The options can then be applied without
  // changing what the caller holds, and the writing can go on without the GIL. An iterator is
  // accepted too, and is used up.
  std::vector<spcconv::Spectrum> out;
  if (py::isinstance<PythonSpectrum>(spectra)) {
    out.push_back(library_spectrum(spectra.cast<const PythonSpectrum&>()));
    return out;
  }
  if (!py::isinstance<py::iterable>(spectra) || py::isinstance<py::str>(spectra))
    throw py::type_error("spectra is a Spectrum or a list of them");
  for (py::handle s : py::iter(spectra)) {
    if (!py::isinstance<PythonSpectrum>(s)) throw py::type_error("spectra is a Spectrum or a list of them");
    out.push_back(library_spectrum(s.cast<const PythonSpectrum&>()));
  }
  return out;
}

// The options of write and cannot_keep, as the command line's: title (-m),
// x_units and y_units (--x-units, --y-units), spc_format (--spc-format) and
// size (--size), applied to the spectra (copies) and the writer's options.
struct Options {
  spcconv::WriteOptions write;
  // These are optional because an empty text differs from none: title="" replaces every spectrum's
  // title by an empty one, while title=None leaves the titles alone.
  std::optional<std::string> title;

  // The keywords are checked by hand because write and cannot_keep take them as **options; without
  // the last branch a misspelt one would pass unnoticed.
  explicit Options(const py::kwargs& given) {
    for (const auto& [key, value] : given) {
      const std::string k = key.cast<std::string>();
      if (k == "title") {
        if (!value.is_none()) title = bytes_of(value, "title");
      } else if (k == "x_units" || k == "y_units") {
        // The key picks the member to fill and also names the argument in a message from bytes_of.
        if (!value.is_none()) (k == "x_units" ? x_units : y_units) = bytes_of(value, k.c_str());
      } else if (k == "spc_format") {
        const std::string v = bytes_of(value, "spc_format");
        if (v != "new" && v != "old") throw py::value_error("spc_format is \"new\" or \"old\", not '" + v + "'");
        write.old_spc = v == "old";
      } else if (k == "size") {
        // The cast takes a sequence of two ints, the width first. The values are handed on as
        // given.
        const auto [width, height] = value.cast<std::pair<int, int>>();
        write.width = width;
        write.height = height;
      } else {
        throw py::type_error("write() has no option '" + k + "' (title, x_units, y_units, spc_format, size)");
      }
    }
  }

  // What the options state, in each spectrum (the library notes a title the format holds none of).
  void apply(std::vector<spcconv::Spectrum>& spectra) const {
    // The changes are made in place, so this is for the copies that spectra_of returns.
    for (spcconv::Spectrum& s : spectra) {
      if (x_units) spcconv::state_x_unit(s.description, *x_units);
      if (y_units) spcconv::state_y_unit(s.description, *y_units);
      if (title) s.description.title = *title;
    }
  }

 private:
  std::optional<std::string> x_units, y_units;
};

// A format that is given wins over the extension, so a file named "a.txt" can be written as "csv".
// Without a path there is nothing to fall back on, which is why cannot_keep, passing none, needs a
// format other than None.
spcconv::Format format_to_write(py::handle format, const std::optional<std::string>& path) {
  const std::string name = path ? *path : "bytes";
  if (std::optional<spcconv::Format> f = format_given(format, name)) return *f;
  if (!path) throw spcconv::Error(name, "bytes have no extension to tell their format: give the format");
  if (std::optional<spcconv::Format> f = spcconv::format_of_path(*path)) return *f;
  throw spcconv::Error(name, "cannot tell the format of '" + name + "' from its extension: give the format");
}

// The target, the format, the options and the spectra are all checked before the library is
// called, so a mistake in the arguments leaves an existing file untouched.
py::object write(py::object target, py::object spectra, py::object format, const py::kwargs& options) {
  std::optional<std::string> path;
  if (!target.is_none()) {
    if (!is_path(target)) throw py::type_error("the target is a path (str or os.PathLike), or None for bytes");
    path = path_of(target);
  }
  const spcconv::Format to = format_to_write(format, path);
  const Options o(options);
  std::vector<spcconv::Spectrum> all = spectra_of(spectra);
  o.apply(all);
  spcconv::Written w;
  {
    // The library works on the copies in all, so another thread may change the arrays of the given
    // spectra meanwhile without affecting the output.
    py::gil_scoped_release unlocked;
    if (path) {
      w.notes = spcconv::write(*path, to, all, o.write);
    } else {
      w = spcconv::write(to, all, o.write);
    }
  }
  // The file is written by now. If a filter makes a note an error, the call raises but the file
  // stays.
  warn(path ? *path : "bytes", w.notes);
  if (path) return py::none();
  return py::bytes(w.bytes);
}

// The spectra and options are prepared exactly as in write, so the answer is about the same data
// that write would hand to the library. An empty reason means that the format keeps them.
py::object cannot_keep(py::object format, py::object spectra, const py::kwargs& options) {
  const spcconv::Format to = format_to_write(format, std::nullopt);
  const Options o(options);
  std::vector<spcconv::Spectrum> all = spectra_of(spectra);
  o.apply(all);
  const std::string why = spcconv::cannot_keep(to, all, o.write);
  return why.empty() ? py::none() : py::object(text_of(why));
}

constexpr const char* kReadDoc = R"(Reads a spectrum file.

source is a path (str or os.PathLike) or bytes (any bytes-like object);
name= names bytes in messages, and its extension tells their format.
format is a name or code as spcconv -f takes it ("y", "xy", "6xy", "csv",
"jcamp", "spc", or 1 to 5), else the extension of the path or name tells it.
spectrum is the number of the spectrum to read, from 1 (the first by
default, with a note where the file holds more), or "all" for a list of
every one, in file order.

Returns a Spectrum: x and y are 1-D numpy float32 arrays, the points as the
command line holds them (given over without a copy), x_first and x_last the
ends of an even axis as the file defines them (Python floats, binary64).
What the reading decided that a user is told comes as a spcconv.Note
warning; a file that cannot be read raises spcconv.Error.)";

constexpr const char* kWriteDoc = R"(Writes spectra to a file, or to bytes.

target is a path (str or os.PathLike), or None to have the bytes returned.
spectra is a Spectrum or a list of them (one for Y, XY, 6XY and csv; SPC
and svg hold several). format is a name or code ("y", "xy", "6xy", "csv",
"jcamp", "spc", "svg", or 1 to 5), else the target's extension tells it.
The options are the command line's:
  title="..."       the title wherever the output has one (the SPC memo,
                    ##TITLE=, a plot's heading), replacing the spectra's (-m)
  x_units="cm-1", y_units="absorbance"
                    the units, replacing the spectra's (--x-units, --y-units)
  spc_format="old"  the old SPC format (4Dh) for old software (--spc-format)
  size=(800, 500)   an svg picture's width and height in pixels, each kept
                    within 200 to 20000 (--size)
The spectra given are not changed. What the format cannot keep is refused
with a spcconv.Error before anything is written; what the output cuts or
does not hold comes as a spcconv.Note warning. A path is written in place:
a write that fails midway (a full disk) may leave it partly written.
Returns None, or the bytes.)";

constexpr const char* kInfoDoc = R"(What spcconv --info prints of a file, as a dict.

source, format and name are those of read(). The keys are the lines' keys,
in their order ("file", "format", "spectra", "points", "first abscissa",
"last abscissa", "axis", "x units", "y units", "title", "date", ...), the
values their text as --info prints it, unescaped; "record" and "note", which
may come more than once, are each a list of str.)";

constexpr const char* kCannotKeepDoc = R"(Why a format cannot keep these spectra with these options.

format is a name or code as write() takes it, spectra and the options those
of write(). Returns the reason write() would refuse them, naming the
formats that keep them, or None when the format keeps them.)";

constexpr const char* kErrorDoc = R"(A file that cannot be read or written, a spectrum a format cannot keep.

str(e) is the message the command line gives after "spcconv: ":
"FILE:LINE: reason in 'text' [F6103]" as far as each is known. Its
attributes: file (the file or the bytes' name), line (from 1, None where no
line of a text file is concerned), text (that line's text, or None), reason,
and report (the classic report's number, "F6103", or None).)";

constexpr const char* kNoteDoc = R"(A note of what a reading decided, or of what an output cuts or does not hold.

Issued as a warning, "FILE: note", as the command line prints it; with
warnings.simplefilter("error", spcconv.Note) a note is an error.)";

constexpr const char* kModuleDoc = R"(Spectrum files from Python: Y, XY, 6XY, csv, JCAMP-DX and SPC read and
written (svg pictures written), every spectrum of a file, with what the file
says of itself, bit for bit as the spcconv command line reads and writes them.

    s = spcconv.read("sample.spc")          # a Spectrum: s.x, s.y, s.title ...
    spcconv.write("sample.jdx", s)          # the format from the extension
    data = spcconv.write(None, s, "csv")    # bytes

read(), write(), info(), cannot_keep(), Spectrum, Error, Note.)";

}  // namespace

void define_module(py::module_& m) {
  try {
    // numpy is imported first so that its absence is told at once, as an ImportError with advice,
    // and not at the first spectrum.
    py::module_::import("numpy");
  } catch (py::error_already_set&) {
    throw py::import_error("spcconv needs numpy, whose arrays hold the points (Debian: apt-get install python3-numpy)");
  }
  m.doc() = kModuleDoc;
  m.attr("__version__") = SPCCONV_VERSION;
  // Error derives from ValueError and Note from UserWarning, so code that catches or filters those
  // general types deals with these as well.
  error_type = PyErr_NewExceptionWithDoc("spcconv.Error", kErrorDoc, PyExc_ValueError, nullptr);
  note_type = PyErr_NewExceptionWithDoc("spcconv.Note", kNoteDoc, PyExc_UserWarning, nullptr);
  if (!error_type || !note_type) throw py::error_already_set();
  // The class gets each attribute as None, so an Error raised by Python code has them too.
  // raise_error sets its values on the instance, which hides these.
  for (const char* attribute : {"file", "line", "text", "reason", "report"})
    if (PyObject_SetAttrString(error_type, attribute, Py_None) != 0) throw py::error_already_set();
  // Borrowing adds a reference for the module. The pointer above keeps its own, so it stays valid
  // even if the attribute is deleted from the module.
  m.add_object("Error", py::reinterpret_borrow<py::object>(error_type));
  m.add_object("Note", py::reinterpret_borrow<py::object>(note_type));
  // Any exception other than spcconv::Error leaves the lambda again, which is how pybind11 learns
  // that it has to try its other translators.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const spcconv::Error& e) {
      raise_error(e);
    }
  });

  // read casts its results to this class, so the class has to be registered before the first call.
  bind_spectrum(m);
  // The signature shows 1 as the default, but the value is None, by which read can tell a default
  // from a 1 that was asked for.
  m.def("read", read, kReadDoc, "source"_a, "format"_a = py::none(), py::arg_v("spectrum", py::none(), "1"),
        py::kw_only(), "name"_a = py::none());
  m.def("write", write, kWriteDoc, "target"_a, "spectra"_a, "format"_a = py::none());
  m.def("info", info, kInfoDoc, "source"_a, "format"_a = py::none(), py::kw_only(), "name"_a = py::none());
  m.def("cannot_keep", cannot_keep, kCannotKeepDoc, "format"_a, "spectra"_a);
}

}  // namespace spcconv_python

// The name given here has to match the file name of the extension module, since Python derives the
// init function it looks for from that name.
PYBIND11_MODULE(spcconv, m) { spcconv_python::define_module(m); }
