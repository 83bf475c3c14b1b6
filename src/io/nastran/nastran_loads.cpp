// NASTRAN load cards: checks and directions of the six nodal load cards (a
// row a card) and the load records they make.
#include "io/nastran/nastran_loads.h"

#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "io/nastran/nastran_coordinate_systems.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::io {
namespace {

using vector3 = std::array<float, 3>;

// How a card gives its direction.
enum class direction_form {
  components,  // FORCE, MOMENT: CID and N1-N3
  two_grids,   // FORCE1, MOMENT1: G1 to G2
  four_grids,  // FORCE2, MOMENT2: (G1 to G2) x (G3 to G4)
};

struct load_row {
  std::string_view name;
  // Padded with blanks to seven characters, so the text after it in a warning starts in the same
  // column for each card.
  std::string_view name7;  // the card in seven columns, for the warnings
  direction_form form;
  bool is_moment;
  bool needs_set;          // field 2 an integer (MOMENT cards), else integer or blank
  std::string_view zero_warning;
};
// Names are compared whole, so FORCE does not catch a FORCE1 card and the order of the rows is
// free.
constexpr load_row load_rows[] = {
    {"FORCE", "FORCE  ", direction_form::components, false, false, " warning - zero length vector in FORCE   card"},
    {"FORCE1", "FORCE1 ", direction_form::two_grids, false, false, " warning - zero length vector in FORCE1  card"},
    {"FORCE2", "FORCE2 ", direction_form::four_grids, false, false, " warning - zero length vector in FORCE2  card"},
    {"MOMENT", "MOMENT ", direction_form::components, true, true, " warning - zero moment in MOMENT  card"},
    {"MOMENT1", "MOMENT1", direction_form::two_grids, true, true, " warning - zero moment in MOMENT1 card"},
    {"MOMENT2", "MOMENT2", direction_form::four_grids, true, true, " warning - zero length vector in MOMENT2 card"},
};

// Looks at field types only; whether the grids exist and give a direction is settled in
// handle_load. Passing guarantees that the grid fields read there without a further test are
// integers.
bool passes_checks(const card_cursor& c, const load_row& row) {
  if (row.needs_set ? !c.is_integer(2) : !c.is_integer_or_blank(2)) return false;
  if (!c.is_integer(3)) return false;
  switch (row.form) {
    case direction_form::components:
      return c.is_integer_or_blank(4) && c.is_real_or_blank(5) && c.is_real_or_blank(6) && c.is_real_or_blank(7) &&
             c.is_real_or_blank(8);
    case direction_form::two_grids:
      return c.is_real_or_blank(4) && c.is_integer(5) && c.is_integer(6);
    case direction_form::four_grids:
      return c.is_real_or_blank(4) && c.is_integer(5) && c.is_integer(6) && c.is_integer(7) && c.is_integer(8);
  }
  return false;
}

float squared_length(const vector3& v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; }

vector3 node_point(const second_pass_state& pass, int32_t node) {
  // Node numbers run on from first_node while the part's coordinate arrays start at 0: with
  // first_node 100, node 101 is at index 0. The slots hold the reals as integer bit patterns,
  // hence the bit_cast.
  const auto i = static_cast<std::size_t>(node - pass.first_node - 1);
  const auto at = [&](run::ws_slot s) { return std::bit_cast<float>(pass.rc.ws.array(s)[i]); };
  return {at(run::ws_slot::part_x), at(run::ws_slot::part_y), at(run::ws_slot::part_z)};
}

vector3 edge(const second_pass_state& pass, int32_t from, int32_t to) {
  const vector3 a = node_point(pass, from);
  const vector3 b = node_point(pass, to);
  return {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
}

// The line after the warning of a load card that is dropped: the card and
// its deck line.
void tell_dropped_load(second_pass_state& pass, const load_row& row) {
  pass.dropped_load_count += 1;
  run::write_message(pass.rc.io, "           NASTRAN " + std::string(row.name7) + " card at line " +
                                     run::format_integer(pass.cards.line_number(), 10) + ", dropped");
}

// Every refusal returns before the load set is listed and the record pushed, so a dropped card
// leaves only its warning and its count.
void handle_load(second_pass_state& pass, const load_row& row) {
  card_cursor& c = pass.cards;
  if (!passes_checks(c, row)) return;
  run::command_io& io = pass.rc.io;
  // Every grid the card names must be defined.
  std::array<int, 5> grid_fields{3, 0, 0, 0, 0};
  int grids = 1;
  if (row.form != direction_form::components) {
    grid_fields[1] = 5;
    grid_fields[2] = 6;
    grids = 3;
  }
  if (row.form == direction_form::four_grids) {
    grid_fields[3] = 7;
    grid_fields[4] = 8;
    grids = 5;
  }
  std::array<int32_t, 5> nodes{};
  for (int k = 0; k < grids; ++k) {
    const int32_t id = c.integer(grid_fields[static_cast<std::size_t>(k)]);
    const std::optional<int32_t> n = pass.node_of(id);
    if (!n) {
      run::write_message(io, " warning - node " + run::format_integer(id, 8) + " in " + std::string(row.name7) +
                                 " card does not exist");
      tell_dropped_load(pass, row);
      return;
    }
    nodes[static_cast<std::size_t>(k)] = *n;
  }
  // The pairs of grids must be different nodes.
  for (int k = 1; k + 1 < grids; k += 2) {
    // Pairs are entries 1 and 2, then 3 and 4; with one grid the loop does not run. The loaded
    // grid is not compared, so it may also be an end of an edge.
    if (nodes[static_cast<std::size_t>(k)] == nodes[static_cast<std::size_t>(k + 1)]) {
      run::write_message(io, " warning - identical nodes " + run::format_integer(c.integer(grid_fields[static_cast<std::size_t>(k)]), 8) +
                                 " in " + std::string(row.name7) + " card");
      tell_dropped_load(pass, row);
      return;
    }
  }
  vector3 direction{};
  switch (row.form) {
    case direction_form::components:
      for (int k = 0; k < 3; ++k) direction[static_cast<std::size_t>(k)] = c.is_real(6 + k) ? c.real(6 + k) : 0.0f;
      // A blank CID counts as 0: the components are then taken as basic already.
      if (c.is_integer(4) && c.integer(4) != 0) {
        direction = transform_to_basic(pass.import.systems, c.integer(4), direction, true);
      }
      break;
    case direction_form::two_grids:
      direction = edge(pass, nodes[1], nodes[2]);
      break;
    case direction_form::four_grids: {
      vector3 u = edge(pass, nodes[1], nodes[2]);
      vector3 v = edge(pass, nodes[3], nodes[4]);
      const float lu = squared_length(u);
      const float lv = squared_length(v);
      // Different nodes may still lie at the same point, which would make the divisions below
      // divide by zero. Written as a negated comparison, the test also refuses a NaN length.
      if (!(lu > 0.0f) || !(lv > 0.0f)) {
        run::write_message(io, row.zero_warning);
        tell_dropped_load(pass, row);
        return;
      }
      // Each squared length was taken before its loop, so changing the components does not disturb
      // the divisor. With unit edges the length of the cross product is the sine of their angle,
      // whatever the grid spacing.
      for (auto& w : u) w /= std::sqrt(lu);
      for (auto& w : v) w /= std::sqrt(lv);
      // The cross product u x v, so the order of the grids sets the sign: edges along x and y give
      // +z, and swapping the two pairs gives -z.
      direction = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      break;
    }
  }
  const float length2 = squared_length(direction);
  // Catches what the earlier checks let through: components all blank or zero, two grids at one
  // point, and parallel edges, whose cross product vanishes.
  if (!(length2 > 0.0f)) {
    run::write_message(io, row.zero_warning);
    tell_dropped_load(pass, row);
    return;
  }
  const int magnitude_field = row.form == direction_form::components ? 5 : 4;
  // A blank magnitude counts as 1.0.
  const float magnitude = c.is_real(magnitude_field) ? c.real(magnitude_field) : 1.0f;
  const float length = std::sqrt(length2);
  // These two keep a unit direction in the words and the magnitude in the scale; the others have
  // it multiplied in, with scale 1.0. For an edge (3, 0, 4) and magnitude 10, FORCE1 stores (0.6,
  // 0, 0.8) with scale 10, MOMENT1 stores (6, 0, 8) with scale 1.0.
  const bool is_scaled = !row.is_moment && row.form != direction_form::components;  // FORCE1, FORCE2
  vector3 words{};
  for (std::size_t k = 0; k < 3; ++k) {
    words[k] = is_scaled ? direction[k] / length : direction[k] * magnitude / length;
  }
  const int32_t set = c.is_integer(2) ? c.integer(2) : 0;
  // A blank set goes into the record as 0 but is not listed; a 0 written on the card is.
  if (c.is_integer(2)) (void)add_unique_value(pass.load_sets, set);

  run::boundary_record r{};
  r[0] = nodes[0];
  r[1] = set;
  // The record holds integers, so reals go in as bit patterns; a plain conversion would cut 0.6 to
  // 0.
  for (std::size_t k = 0; k < 3; ++k) r[2 + k] = std::bit_cast<int32_t>(words[k]);
  r[5] = std::bit_cast<int32_t>(is_scaled ? magnitude : 1.0f);
  r[6] = row.is_moment ? nodal_moment_kind : nodal_force_kind;
  pass.output.boundary_records.push_back(r);
  // The counters advance together with the record pushed above, one for each card that makes a
  // load.
  pass.rc.counts.boundary_record_count += 1;
  pass.model.load_record_count += 1;
  // Only components other than zero are counted: (0.6, 0, 0.8) adds two.
  for (float w : words) pass.model.load_component_count += w != 0.0f ? 1 : 0;
}

}  // namespace

bool handle_load_card(second_pass_state& pass) {
  const std::string_view name = pass.cards.text(1);
  for (const load_row& row : load_rows) {
    if (name == row.name) {
      handle_load(pass, row);
      // True also for a card that failed its checks or was dropped: the result tells that the name
      // was known, not that a record was made.
      return true;
    }
  }
  return false;
}

}  // namespace hf::io
