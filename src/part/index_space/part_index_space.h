// The index space of the part being built: the region record buffer of the
// part commands, the region just read, and the reduced-to-full index maps of
// the three directions with their coordinates and counts. One lives for the
// process; the part start refills it for every part.
#pragma once

#include <array>
#include <cstdint>

namespace hf::part {

inline constexpr int max_indices_per_direction = 103;
inline constexpr int current_region_fields = 32;
inline constexpr int region_bound_count = 6;

// Directions of the index space; the value is the array position.
enum class index_direction : int { i = 0, j = 1, k = 2 };

using index_map = std::array<int32_t, max_indices_per_direction>;        // entry m at [m - 1]
using coordinate_list = std::array<float, max_indices_per_direction>;    // entry m at [m - 1]

struct part_index_space {
    // Fields 1 to 6 the region bounds (reduced indices), 7 the option or
    // record kind, 8 onward the command's values; field n at [n - 1].
    std::array<int32_t, current_region_fields> current_region{};
    // imin, jmin, kmin, imax, jmax, kmax as the command gave them.
    std::array<int32_t, region_bound_count> region_input_block{};
    // Full index of each reduced index; 0 marks a break between two blocks,
    // a negative entry carries the sign the user gave. A two-dimensional part
    // has the single k entry -1.
    std::array<index_map, 3> reduced_index_maps{};
    // The maps with their signs, kept while the part loop works unsigned.
    std::array<index_map, 3> signed_index_maps{};
    // The coordinate given with each reduced index (x, y, z; or r, theta, z;
    // or r, theta, phi by the part's coordinate kind).
    std::array<coordinate_list, 3> reduced_index_coordinates{};
    // 1 when the part command gave a coordinate list for the direction.
    std::array<int32_t, 3> coordinate_list_flags{};
    // Number of reduced indices of each direction, 0 to 103.
    std::array<int32_t, 3> reduced_index_counts{};

    index_map& map(index_direction d) { return reduced_index_maps[static_cast<std::size_t>(d)]; }
    const index_map& map(index_direction d) const { return reduced_index_maps[static_cast<std::size_t>(d)]; }
    int32_t& count(index_direction d) { return reduced_index_counts[static_cast<std::size_t>(d)]; }
    int32_t count(index_direction d) const { return reduced_index_counts[static_cast<std::size_t>(d)]; }
};

}  // namespace hf::part
