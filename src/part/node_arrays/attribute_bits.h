// Attribute bits of the reduced index space, packed at the start of ws_slot::index_attributes:
// per corner and edge the number of live sub-blocks that hold it (4 bits),
// per face the same (2 bits), per sub-block a live bit. The accessors tell a
// pass whether a corner, edge, face, sub-block or whole region is live.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "part/index_space/part_index_space.h"
#include "part/index_space/region_lists.h"
#include "run/work_space/work_space.h"

namespace hf::part {

inline constexpr int attribute_section_count = 8;

// Per section (1 corners, 2-4 i/j/k-edges, 5-7 i/j/k-faces, 8 sub-blocks)
// its base (word offset from the start of ws_slot::index_attributes) and size in words;
// section s at [s - 1].
struct attribute_section_table {
    std::array<int32_t, attribute_section_count> base{};
    std::array<int32_t, attribute_section_count> size{};
};

// Fills the table from the reduced counts of space; returns the total words
// of the eight sections (base(8) + size(8)).
int32_t set_attribute_bases(const part_index_space& space, attribute_section_table& table);

// Reads the sections in ws_slot::index_attributes. Directions 1 (i), 2 (j), 3 (k); reduced
// indices. An index outside its valid range, or a bad direction, gives 0 and
// leaves code unchanged.
class attribute_reader {
 public:
    attribute_reader(const run::work_space& ws, const part_index_space& space, const attribute_section_table& table)
        : ws_(ws), space_(space), table_(table) {}

    int32_t edge_attribute_set(int32_t direction, int32_t i, int32_t j, int32_t k, int32_t& code) const;
    int32_t face_attribute_code(int32_t normal, int32_t i, int32_t j, int32_t k, int32_t& code) const;
    int32_t block_attribute_bit(int32_t i, int32_t j, int32_t k) const;
    int32_t corner_attribute_code(int32_t i, int32_t j, int32_t k, int32_t& code) const;
    // 1 when every cell of the region (reduced bounds) is live; a region
    // without cells gives 1.
    int32_t region_is_live(int32_t imin, int32_t jmin, int32_t kmin, int32_t imax, int32_t jmax, int32_t kmax) const;

    // Line tables of the index-space pictures: packed bit columns of
    // column-length words each. Line bit of an i-, j- or k-line at (i, j, k):
    //   i-line ((i-1) nk + k-1) nj + j-1     j-line ((j-1) nk + k-1) ni + i-1
    //   k-line ((k-1) nj + j-1) ni + i-1
    // Face bits use the face numbering of the sections. A column or bit
    // outside a table reads 0 and is not written.
    //
    // Clears the three columns of `lines`, then sets the four edges of every
    // live face whose bit in its column (1 i, 2 j, 3 k) of face_mask is 0, and
    // every live edge whose bit in its column of edge_mask is 1. edge_mask
    // has the column length of `lines`.
    void mark_visible_lines(std::span<const int32_t> face_mask, int32_t face_column_words,
                            std::span<const int32_t> edge_mask, std::span<int32_t> lines,
                            int32_t line_column_words) const;
    // 1 when the edge's bit is set in column 3 + direction of line_table, or
    // a face containing the edge has its bit set in column 3 + normal of
    // face_table (both tables of six columns); else 0.
    int32_t edge_or_adjacent_face_marked(int32_t direction, int32_t i, int32_t j, int32_t k,
                                         std::span<const int32_t> face_table, int32_t face_column_words,
                                         std::span<const int32_t> line_table, int32_t line_column_words) const;

 private:
    const run::work_space& ws_;
    const part_index_space& space_;
    const attribute_section_table& table_;
};

// Rebuilds the eight sections from region lists 2 (sub-blocks), 4 (deleted
// regions) and 7 (materials): material_two_flag 1 also skips sub-blocks
// inside a material-2 region. ws_slot::index_attributes must hold the sections already.
void mark_partition_attributes(region_list_context ctx, const attribute_section_table& table,
                               int32_t material_two_flag);

}  // namespace hf::part
