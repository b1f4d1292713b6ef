// What the fuzz targets share: each input runs the program's routines with a
// runtime of its own, and a failure (a report, a stop, a refusal) is one of
// its ordinary outcomes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "recio/endpoint.h"
#include "recio/runtime.h"

namespace fuzz {

// Runs one fuzz case through the program's routines as the program would,
// with fresh state of the profile; a failure is an outcome.
template <class Body>
void run_case(const recio::Profile& profile, Body&& body) {
  const recio::FpEnvironment fp;
  recio::Runtime rt(profile);
  try {
    body(rt);
  } catch (const recio::Failure&) {
  }
}

// The fuzz input as the bytes of a file of that name, read where they are.
inline recio::Endpoint input(const std::uint8_t* data, std::size_t size, const char* name) {
  return recio::Endpoint::bytes(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

}  // namespace fuzz
