// Keyword spellings of the rows that the DYNA3D, LS-DYNA3D and NIKE3D
// readers share: where a keyword has two spellings, each solver lists them
// in its own order, and a shared row takes that order as data.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "solver/parameters/parameter_rows.h"

namespace hf::solver {

// The order a solver lists the two spellings of a shared row's keyword in.
enum class spelling_order : uint8_t {
  as_listed,  // the first spelling given to spelled() first
  swapped,    // the second spelling first
};

constexpr std::array<std::string_view, 3> spelled(spelling_order order, std::string_view first,
                                                  std::string_view second) {
  return order == spelling_order::as_listed ? keyword_set(first, second) : keyword_set(second, first);
}

}  // namespace hf::solver
