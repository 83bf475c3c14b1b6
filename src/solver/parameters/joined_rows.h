// Row tables built from parts: a table that extends another, or a type's own
// rows followed by a block that several types or solvers share. Serves the
// parameter rows and the analysis option rows alike.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace hf::solver {

// The rows of the parts one after the other.
template <typename row, std::size_t... n>
constexpr std::array<row, (n + ...)> joined(const std::array<row, n>&... parts) {
  std::array<row, (n + ...)> rows{};
  auto next = rows.begin();
  ((next = std::copy(parts.begin(), parts.end(), next)), ...);
  return rows;
}

}  // namespace hf::solver
