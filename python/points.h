// The points as numpy arrays: 1-D float32, as the library holds them.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <vector>

namespace spcconv_python {

namespace py = pybind11;

using Points = py::array_t<float, py::array::c_style>;

// The vector's storage as an array that owns it: no point is copied.
Points points_owning(std::vector<float>&& values, bool writable);
// A 1-D sequence of numbers (an array of any dtype, a list) as a new array
// of its own, each value rounded once to float32; `what` names it in a
// ValueError.
Points points_of(py::handle values, bool writable, const char* what);
// The array's values.
std::vector<float> vector_of(const Points& points);

}  // namespace spcconv_python
