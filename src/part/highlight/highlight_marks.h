// The index region marked for the part highlight: per direction one flag a
// reduced index and one a reduced interval (interval m lies between reduced
// indices m and m + 1). Written by the region marks of the part loop and by
// the picks of the computational window, read by the highlight of the part
// pictures. Sized for the largest part, so every reduced index has a flag.
#pragma once

#include <array>
#include <cstdint>

#include "part/index_space/part_index_space.h"

namespace hf::part {

inline constexpr int32_t highlight_index_flags = max_indices_per_direction;
inline constexpr int32_t highlight_interval_flags = max_indices_per_direction - 1;

// index[d][r - 1]: reduced index r of direction d (0 i, 1 j, 2 k);
// interval[d][m - 1]: interval m. A flag is 1 when marked, else 0.
struct highlight_marks {
  std::array<std::array<int32_t, highlight_index_flags>, 3> index{};
  std::array<std::array<int32_t, highlight_interval_flags>, 3> interval{};
};

}  // namespace hf::part
