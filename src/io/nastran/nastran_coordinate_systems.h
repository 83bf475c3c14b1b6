// NASTRAN coordinate systems: the CORD1 and CORD2 records of one import, kept
// by their id, the resolution of every system into unit axes and an origin
// in the basic system (chains of reference systems and systems built on
// grids given in other systems included), the move of the grids into the
// basic system, and the transform of one point or vector to basic.
//
// The table is sparse: a CID of any size costs one record, and an id that no
// card defines has no record (it reads as the basic system wherever a grid,
// property, material or load names it).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>

#include "io/nastran/nastran_import_tables.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/command_io.h"

namespace hf::io {

// Kind of a defining card; the value is the stored code. 1 and 4 are
// rectangular, 2 and 5 spherical, 3 and 6 cylindrical.
enum class coordinate_system_kind : int32_t {
  undefined = 0,
  cord1r = 1,
  cord1s = 2,
  cord1c = 3,
  cord2r = 4,
  cord2s = 5,
  cord2c = 6,
};

[[nodiscard]] constexpr bool is_grid_defined(coordinate_system_kind k) {
  return k == coordinate_system_kind::cord1r || k == coordinate_system_kind::cord1s ||
         k == coordinate_system_kind::cord1c;
}
[[nodiscard]] constexpr bool is_spherical_system(coordinate_system_kind k) {
  return k == coordinate_system_kind::cord1s || k == coordinate_system_kind::cord2s;
}
[[nodiscard]] constexpr bool is_cylindrical_system(coordinate_system_kind k) {
  return k == coordinate_system_kind::cord1c || k == coordinate_system_kind::cord2c;
}
// The card name in seven columns: "CORD1R " and so on.
[[nodiscard]] std::string_view coordinate_card_name(coordinate_system_kind k);

// One coordinate system. As recorded by the first pass:
//   CORD1x: grid_ids G1, G2, G3 (origin, a point on z, a point in the x-z
//           plane); reference always 0.
//   CORD2x: a the origin, b a point on the local z axis, c a point in the
//           local x-z plane, all in system `reference` (0: basic).
// Once resolved: ex, ey, ez the unit axes and origin the origin, expressed in
// system `reference`; reference is 0 once they are in basic. A point with
// local Cartesian coordinates (c1, c2, c3) lies at
// origin + c1 ex + c2 ey + c3 ez.
struct coordinate_system_record {
  coordinate_system_kind kind = coordinate_system_kind::undefined;
  bool is_resolved = false;
  std::array<int32_t, 3> grid_ids{};
  std::array<float, 3> a{}, b{}, c{};
  int32_t reference = 0;
  std::array<float, 3> ex{}, ey{}, ez{}, origin{};
  int32_t line_number = 0;  // the deck line of the card's first record

  // Resolved and expressed in the basic system: the only state in which the
  // axes may be used.
  [[nodiscard]] bool is_basic() const { return is_resolved && reference == 0; }
};

// The systems of the current import, by CID. Emptied when an import starts.
struct nastran_coordinate_systems {
  std::map<int32_t, coordinate_system_record> records;
  int32_t degenerate_cid = 0;  // a system resolve_coordinate_systems could not build

  void clear() {
    records.clear();
    degenerate_cid = 0;
  }
  // Records the system of a card; a later card with the same CID replaces
  // the earlier one.
  void define(int32_t cid, const coordinate_system_record& record) { records[cid] = record; }
  // The record of cid, or nullptr when no card defined it.
  [[nodiscard]] const coordinate_system_record* find(int32_t cid) const;
  // The record of cid when it is resolved into basic, else nullptr. A CD,
  // MCID, CORDM, MCSID or load CID that finds nothing here is taken as the
  // basic system.
  [[nodiscard]] const coordinate_system_record* find_basic(int32_t cid) const;
  [[nodiscard]] int32_t size() const { return static_cast<int32_t>(records.size()); }
};

// transform_to_basic: (c1, c2, c3) given in system s, a point (is_vector
// false) or a vector, into basic coordinates. A spherical point is (radius,
// angle from local z, angle in the local x-y plane from local x), a
// cylindrical point (radius, angle, z), angles in degrees; vectors are taken
// as Cartesian components. s must be resolved into basic (is_basic()).
[[nodiscard]] std::array<float, 3> transform_to_basic(const coordinate_system_record& s, std::array<float, 3> c,
                                                      bool is_vector);
// The same for a system named by its id: an id that names no system
// resolved into basic leaves the values as they are (basic).
[[nodiscard]] std::array<float, 3> transform_to_basic(const nastran_coordinate_systems& systems, int32_t cid,
                                                      std::array<float, 3> c, bool is_vector);

// The per-node arrays of the part the resolution works on: grid_count nodes,
// x, y, z the coordinates as read (32-bit reals), cp the system each node's
// coordinates are given in (0: basic). grid_map holds (grid id, node number
// from 1) rows sorted on the grid id.
struct nastran_node_view {
  part::real_words x, y, z;
  std::span<int32_t> cp;
  std::span<const id_pair> grid_map;
};

enum class resolve_status : int32_t { resolved = 0, failed = 1 };

// resolve_coordinate_systems
//
// Sweeps over the systems in CID order and the nodes until a sweep changes
// nothing: a CORD1 is built once its three grids are in basic, a CORD2 at
// once, and a system given in another is carried into basic once that one
// is; a node moves to basic once its system is. A node whose cp names no
// defined system keeps its coordinates and counts as basic.
//
// A CORD1 that names a grid no GRID defines is passed over: " warning - node "
// with the id, " in " and the card name, " card does not exist", counted in
// warnings (the first ten written); it is never built on another part's
// node. A degenerate system (B on A, C on the line AB) fails at once, with
// " error - NASTRAN ", the card, its CID and line, " has its points on one
// line". A
// reference cycle, a RID naming no system and a passed-over CORD1 stay
// unresolved, which fails only when a node is given in such a system.
//
// resolved: every node has cp 0 and basic coordinates. failed: the caller
// drops the part (node coordinates may be partly moved).
[[nodiscard]] resolve_status resolve_coordinate_systems(nastran_node_view nodes, nastran_coordinate_systems& systems,
                                                        run::command_io& io, nastran_message_tally& warnings);

}  // namespace hf::io
