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
// Entries of each list of an index progression: at most one fewer are read,
// the last position holds the zero that ends the list during expansion.
inline constexpr int progression_list_entries = 309;
inline constexpr int max_progression_read_entries = progression_list_entries - 1;
inline constexpr int region_repeat_prefix_length = 8;

// Directions of the index space; the value is the array position.
enum class index_direction : int { i = 0, j = 1, k = 2 };

using index_map = std::array<int32_t, max_indices_per_direction>;        // entry m at [m - 1]
using coordinate_list = std::array<float, max_indices_per_direction>;    // entry m at [m - 1]
using region_bound_block = std::array<int32_t, region_bound_count>;      // imin, jmin, kmin, imax, jmax, kmax

// One list of reduced indices per direction: v > 0 an interval end, v < 0
// the single index |v|, 0 a break. Entry m of list d at lists[d][m - 1].
struct index_progression {
    std::array<std::array<int32_t, progression_list_entries>, 3> lists{};
    std::array<int32_t, 3> counts{};
};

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

    // The region the region readers filled last (reduced indices).
    region_bound_block region_bounds{};
    // The last region read (after offsets or an exchange), and the last one
    // typed in full: the bases of "+" and "+o". Kept from part to part.
    region_bound_block last_region_bounds{};
    region_bound_block last_full_region_bounds{};
    // "+" or "+o" when the part loop repeats the previous command for it,
    // otherwise blank; the region and progression readers test it.
    std::array<char, region_repeat_prefix_length> region_repeat_prefix{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    // The progression of the current command, the last one used (after
    // offsets) and the last one typed in full. Kept from part to part.
    index_progression progression{};
    index_progression last_progression{};
    index_progression last_full_progression{};

    index_map& map(index_direction d) { return reduced_index_maps[static_cast<std::size_t>(d)]; }
    const index_map& map(index_direction d) const { return reduced_index_maps[static_cast<std::size_t>(d)]; }
    int32_t& count(index_direction d) { return reduced_index_counts[static_cast<std::size_t>(d)]; }
    int32_t count(index_direction d) const { return reduced_index_counts[static_cast<std::size_t>(d)]; }
};

// The full index of reduced index r (from 1) along direction d (0 i, 1 j,
// 2 k); 0 outside the part's reduced indices.
[[nodiscard]] inline int32_t full_index_of_reduced(const part_index_space& space, int d, int32_t r) {
    const int32_t n = space.reduced_index_counts[static_cast<std::size_t>(d)];
    if (r < 1 || r > n || r > max_indices_per_direction) return 0;
    const int32_t f = space.reduced_index_maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(r - 1)];
    return f < 0 ? -f : f;
}

}  // namespace hf::part
