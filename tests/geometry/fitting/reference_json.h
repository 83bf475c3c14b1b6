// The JSON list of reals that the reference dumps print for the python
// checks: every value with 9 significant digits, so that a float reads back
// exactly.
#pragma once

#include <cstdio>
#include <span>
#include <string>

namespace hf::geometry::fit_test {

inline std::string json_real_list(std::span<const float> v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%.9g", i ? ", " : "", double(v[i]));
    s += buffer;
  }
  return s + "]";
}

}  // namespace hf::geometry::fit_test
