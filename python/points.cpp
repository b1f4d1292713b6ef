/*
 * Moves points between C++ vectors and numpy arrays: points_owning hands a vector's storage over
 * uncopied, while points_of and vector_of copy.
 */
#include "python/points.h"

#include <string>
#include <utility>

namespace spcconv_python {

using namespace pybind11::literals;

namespace {

Points read_only(Points a, bool writable) {
  if (!writable) a.attr("setflags")("write"_a = false);
  return a;
}

}  // namespace

Points points_owning(std::vector<float>&& values, bool writable) {
  // The vector moves to the heap because the array needs an owner that outlives this call; numpy
  // deletes it through the capsule when the last array or view using it goes.
  auto* held = new std::vector<float>(std::move(values));
  const py::capsule owner(held, [](void* p) { delete static_cast<std::vector<float>*>(p); });
  return read_only(Points({held->size()}, {sizeof(float)}, held->data(), owner), writable);
}

Points points_of(py::handle values, bool writable, const char* what) {
  // numpy rounds each value to the nearest float32, and copies an array that is float32 already.
  const py::array a = py::module_::import("numpy").attr("array")(values, "dtype"_a = "float32", "copy"_a = true);
  if (a.ndim() != 1)
    throw py::value_error(std::string(what) + " is a sequence of numbers, one dimension: not of " +
                          std::to_string(a.ndim()));
  return read_only(Points::ensure(a), writable);
}

// The data is read as one run without gaps, which the c_style of Points ensures.
std::vector<float> vector_of(const Points& points) {
  const float* data = points.data();
  return std::vector<float>(data, data + points.size());
}

}  // namespace spcconv_python
