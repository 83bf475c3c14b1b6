// Node placement commands: pa and pb set given coordinates of one node or of
// every node of a region, pas and pbs take them from a point of a surface or
// a 3D curve, ma and mb move nodes by given offsets, and mbi moves the nodes
// of an index progression. Each changes the part's node coordinates at once
// and stores a region list 5 record, so that the placement is replayed when
// the part's arrays are rebuilt. The node copy and transformation commands
// (q, tr, tri) share the list and its record.
//
// Record of region list 5: 26 fields.
//   FIELD   CONTENT
//   1-6     code 0, 1 and 3: the node or region (reduced indices)
//           code 2: the target node i, j, k, then the source node i, j, k
//           code 4 and 5: field 1 the kind of the progression (1 points,
//           2 edges, 3 faces or blocks), 2-6 zero; the regions are those of
//           the progression in the history entry of the record's command
//    7      code (node_placement_code)
//   8,10,12 code 0, 1, 4: x, y, z flags, 0 the coordinate is given, 1 not
//   9,11,13 code 0: x, y, z values; code 1 and 4: x, y, z offsets (reals)
//   14-22   code 3 and 5: the matrix R of the transformation, column by column
//   23-25   code 3 and 5: its translation x, y, z
//   26      not set
// Fields a code does not name keep what an earlier command left. In
// cylindrical and spherical parts values and offsets are in the part's own
// coordinates (r, theta, z; rho, theta, phi; angles in degrees).
//
// Nodes are addressed through reduced_index_maps: a node whose map entry is
// 0 in any direction, or that lies outside the node arrays, is left alone.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "part/index_space/index_lists.h"
#include "part/index_space/region_lists.h"
#include "part/region_commands/point_identifiers.h"
#include "run/command_io.h"

namespace hf::part {

inline constexpr int node_placement_record_fields = 26;

// The position in current_region of the record's node_placement_code (field 7).
inline constexpr std::size_t placement_code_field = 6;

enum class node_placement_code : int32_t {
    set = 0,                    // pa, pb, pas, pbs
    move = 1,                   // ma, mb
    copy = 2,                   // q
    transform = 3,              // tr
    move_progression = 4,       // mbi
    transform_progression = 5,  // tri
};

// The node arrays (part_x to part_boundary) and coordinate system of the current part.
struct part_node_geometry {
    std::array<int32_t, 3> full_counts{1, 1, 1};  // ni, nj, nk of the node arrays
    part_coordinate_kind coordinate_kind = part_coordinate_kind::cartesian;
    float zero_tolerance = 0.0f;  // a radius at or below it keeps its angle
};

// Flags of x, y, z at [0..2]: 0 the coordinate is given, 1 it is not.
struct coordinate_mask {
    std::array<int32_t, 3> flags{1, 1, 1};
    bool is_given(int c) const { return flags[static_cast<std::size_t>(c)] == 0; }
};

// The mask of a word: x or 1, y or 2, z or 3, xy or 12, yz or 23, xz or 13,
// xyz or 123. False, mask unchanged, for any other word.
[[nodiscard]] bool coordinate_mask_of(std::string_view word, coordinate_mask& mask);

// Reads the mask word (" x, y, z, xy, yz, xz, or xyz:"). Returns 0 when set;
// 1 when the word is refused (" error - coordinate(s) <word> are illegal" and
// an input error); 2 when the read failed (already reported).
[[nodiscard]] int32_t parse_coordinate_mask(run::command_io& io, coordinate_mask& mask);

// pa   i j k  mask  values            pb   imin jmin kmin imax jmax kmax  mask  values
// pas  i j k  mask  identifier        pbs  imin jmin kmin imax jmax kmax  mask  identifier
// ma   i j k  mask  offsets           mb   imin jmin kmin imax jmax kmax  mask  offsets
//
// Sets (pa, pb, pas, pbs) or moves (ma, mb) the given coordinates of the
// node or of every node of the region at its reduced positions, and stores
// the list 5 record with one history entry. pas and pbs are shown as pa and
// pb in the input line, and the identifier as the values it gave (the mask's
// coordinates, 11 columns each); in a cylindrical or spherical part the
// point's angle is taken on the turn of the angle of the region's first node.
// Returns 0 when done; the reader's status when the node or region read
// failed; 1 after a refused mask word; 2 after any other refusal or failed
// read. A refused command changes no node and stores nothing.
[[nodiscard]] int32_t parse_point_command(region_list_context ctx, run::command_io& io,
                                          const part_node_geometry& part, const point_identifier_tables& tables,
                                          std::string_view keyword);

// mbi  i-progression j-progression k-progression  mask  offsets
//
// Moves the given coordinates of every node of the part at a reduced
// position that belongs to the progression, and stores one list 5 record
// (code 4) after one history entry of the progression. Returns as
// parse_point_command, with the progression reader's status for a failed
// progression read.
[[nodiscard]] int32_t parse_mbi_command(region_list_context ctx, run::command_io& io,
                                        const part_node_geometry& part);

// Calls visit with the full indices of every node at a reduced position
// (i outermost, then j, then k) that belongs to the progression of kind (1
// points, 2 edges, 3 faces or blocks) and whose full indices are non-zero
// and inside full_counts. Only the box the progression spans is walked.
void for_each_progression_node(const part_index_space& space, int32_t kind,
                               const std::array<int32_t, 3>& full_counts,
                               const std::function<void(int32_t I, int32_t J, int32_t K)>& visit);

// Logs the current progression with one history entry (kind 2) and appends
// current_region as one list 5 record. A refusal is reported (its message
// and an input error); false then.
[[nodiscard]] bool store_progression_record(region_list_context ctx, run::command_io& io);

// The kind word of field 1 of a code 4 or 5 record: 1 points, 2 edges, 3
// faces or blocks.
[[nodiscard]] int32_t progression_kind_word(const index_progression& progression);

}  // namespace hf::part
