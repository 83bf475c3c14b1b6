// Nodal masses and the mass quantities of the total or partial system: mass,
// volume, centroid, kinetic energy, momentum and inertia.
#include "merge/quality/mass_reports.h"

#include <bit>
#include <cmath>
#include <span>

#include "merge/face_tables/face_build_support.h"
#include "part/surface_candidates/surface_curve_tables.h"
#include "run/messages/messages.h"
#include "run/work_space/part_records.h"
#include "run/text/number_text.h"

namespace hf::merge {
namespace {

// Word numbers in a part's value record count from 1: part_real takes this number as it is, while
// direct indexing into the record subtracts 1.
constexpr int part_volume_word = 10;

// The determinant at the Gauss point nearest corner c (0..7) of the 2 x 2 x 2 rule.
float determinant_near_corner(const part::determinant_array& dj, int c) {
  // Corners run round each face, but the determinants are stored with r fastest, then s, then t,
  // so the two orders differ. Corner 2 has r = 1, s = 1, t = 0 and reads entry 3; corner 3 has r =
  // 0, s = 1 and reads entry 2.
  constexpr std::array<int, 8> r{0, 1, 1, 0, 0, 1, 1, 0}, s{0, 0, 1, 1, 0, 0, 1, 1}, t{0, 0, 0, 0, 1, 1, 1, 1};
  return dj[static_cast<std::size_t>(r[c] + 2 * s[c] + 4 * t[c])];
}

// Parts p and words w both count from 1. A value that cannot be read counts as 0, so callers need
// no error path.
float part_real(const run::work_space& ws, int32_t p, int w) {
  float v = 0.0f;
  if (!part::read_slot_real(ws, run::ws_slot::part_values, int64_t{run::part_value_words} * (p - 1) + w, v)) {
    return 0.0f;
  }
  return v;
}

void add_part_volume(run::work_space& ws, int32_t p, float v) {
  const std::span<int32_t> rec = run::part_value_record(ws, p);
  if (rec.empty()) return;
  // The record holds integer words, so the volume is kept as the bit pattern of a float. The
  // reference makes the sum land in the work space itself; a plain integer addition would corrupt
  // it.
  int32_t& w = rec[part_volume_word - 1];
  w = std::bit_cast<int32_t>(std::bit_cast<float>(w) + v);
}

// The initial velocity of a node of part p: the translational velocity plus
// the angular velocity crossed with the offset from the rotation centre.
std::array<float, 3> node_initial_velocity(const run::work_space& ws, int32_t p, const std::array<float, 3>& x) {
  std::array<float, 3> v{}, c{}, w{};
  for (int a = 0; a < 3; ++a) {
    v[a] = part_real(ws, p, run::part_velocity_word + a);
    c[a] = part_real(ws, p, run::part_rotation_centre_word + a);
    w[a] = part_real(ws, p, run::part_rotation_axis_word + a);
  }
  const std::array<float, 3> d{x[0] - c[0], x[1] - c[1], x[2] - c[2]};
  // With no translation, angular velocity (0, 0, 2) and offset (3, 0, 0), this gives (0, 2 * 3, 0)
  // = (0, 6, 0).
  return {v[0] + w[1] * d[2] - w[2] * d[1], v[1] + w[2] * d[0] - w[0] * d[2], v[2] + w[0] * d[1] - w[1] * d[0]};
}

// The default range is empty, since loops run while i <= last.
struct node_range {
  int32_t first = 1, last = 0;
};
// Clamps the part's node range to 1..n, so that every number in it is a valid index into the nodal
// masses and, less 1, into the coordinates.
node_range part_nodes(const run::work_space& ws, int32_t p, int32_t n) {
  const face_support::element_range r = face_support::part_element_range(ws, p, run::first_word(run::part_range::nodes));
  return {std::max(r.first, 1), std::min(r.last, n)};
}

}  // namespace

bool lump_nodal_masses(const mass_inputs& in, std::vector<float>& m) {
  run::run_context& rc = in.rc;
  const int32_t n = std::max(rc.counts.node_count, 0);
  // Entry 0 stays unused so that node numbers index the masses directly.
  m.assign(static_cast<std::size_t>(n) + 1, 0.0f);
  const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
  for (int32_t p = 1; p <= parts; ++p) {
    const std::span<int32_t> rec = run::part_value_record(rc.ws, p);
    // Volumes are accumulated during the walk, so each must start from zero; otherwise a second
    // command would add to the totals of the first.
    if (!rec.empty()) rec[part_volume_word - 1] = std::bit_cast<int32_t>(0.0f);
  }
  const auto add = [&m, n](int32_t node, float v) {
    // A node number outside the table is ignored, and the share of mass meant for it is dropped.
    if (node >= 1 && node <= n) m[static_cast<std::size_t>(node)] += v;
  };
  return walk_mass_elements(in, [&](const mass_element& e) {
    const float rho = element_density(rc, e.material);
    if (e.kind == mass_element_kind::beam) {
      if (e.length == 0.0f) return;
      // The two shares add up to the density times the volume stored below. For areas 2 and 4,
      // length 3 and density 1 they are 26 * 3 / 24 = 3.25 and 46 * 3 / 24 = 5.75, together 9 = (2
      // + 4) * 3 / 2.
      add(e.nodes[0], (11 * e.area_1 + e.area_2) * e.length * rho / 24.0f);
      add(e.nodes[1], (11 * e.area_2 + e.area_1) * e.length * rho / 24.0f);
      add_part_volume(rc.ws, e.part, (e.area_1 + e.area_2) * e.length / 2.0f);
      return;
    }
    part::determinant_array dj{};
    part::integration_result r;
    // The order is fixed at 2, whatever order the inputs ask for, because determinant_near_corner
    // indexes the eight points of that rule.
    part::integrate_hexahedron(2, e.hex, dj, r, part::integration_mode::volume_and_moments);
    if (e.kind == mass_element_kind::shell) {
      for (int k = 0; k < 4; ++k) {
        // A shell is integrated as a solid with four corners on each side; corners k and k + 4
        // both belong to node k, so it receives both shares.
        add(e.nodes[k], rho * 0.125f * (determinant_near_corner(dj, k) + determinant_near_corner(dj, k + 4)));
      }
    } else {
      for (int k = 0; k < 8; ++k) add(e.nodes[k], rho * 0.125f * determinant_near_corner(dj, k));
    }
    add_part_volume(rc.ws, e.part, std::fabs(r.volume));
  });
}

void report_mass_quantities(const mass_inputs& in, const std::string& keyword,
                            const inertia_reference_point& reference) {
  run::run_context& rc = in.rc;
  run::command_io& io = rc.io;
  // Trailing blanks are removed first, as the comparisons below need an exact match.
  std::string word = keyword;
  while (!word.empty() && word.back() == ' ') word.pop_back();
  const bool partial = word == "pmas" || word == "pmass";
  const bool centroid_only = word == "cent" || word == "centroid";
  std::vector<float> m;
  // This has to come first: it fills the masses and also the part volumes that are read back
  // further down. If the walk fails, no quantities are printed.
  if (!lump_nodal_masses(in, m)) return;
  warn_of_unmeasured_quadratic_elements(rc);
  const int32_t n = std::max(rc.counts.node_count, 0);
  const face_support::node_coordinates xyz = face_support::copy_merged_node_coordinates(rc, n);
  const auto point = [&xyz](int32_t i) {
    const auto k = static_cast<std::size_t>(i - 1);
    return std::array<float, 3>{xyz.x[k], xyz.y[k], xyz.z[k]};
  };
  const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
  // Without a partial keyword every part counts. With one, a part counts only if its display flag
  // can be read and is not zero.
  const auto selected = [&](int32_t p) {
    if (!partial) return true;
    int32_t flag = 0;
    return part::read_slot_word(rc.ws, run::ws_slot::part_ranges,
                                int64_t{run::part_range_words} * (p - 1) + run::part_display_word, flag) &&
           flag != 0;
  };
  float mass = 0, volume = 0, energy = 0;
  std::array<float, 3> first{}, momentum{};
  for (int32_t p = 1; p <= parts; ++p) {
    if (!selected(p)) continue;
    const node_range r = part_nodes(rc.ws, p, n);
    for (int32_t i = r.first; i <= r.last; ++i) {
      const float mi = m[static_cast<std::size_t>(i)];
      const std::array<float, 3> x = point(i);
      mass += mi;
      for (int a = 0; a < 3; ++a) first[a] += mi * x[a];
      if (centroid_only) continue;
      const std::array<float, 3> v = node_initial_velocity(rc.ws, p, x);
      // Sums mass times speed squared; the half is applied when printing. Mass 2 at speed 3 adds
      // 18 here and shows as 9.
      energy += mi * (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      for (int a = 0; a < 3; ++a) momentum[a] += mi * v[a];
    }
    if (!centroid_only) volume += part_real(rc.ws, p, part_volume_word);
  }
  // Guards the divisions by mass below, also when no part was selected and the sum is still zero.
  if (mass < part::tiny_ratio) {
    run::write_message(io, " VOLUME = " + run::format_e13_5(volume));
    run::write_message(io, " model has no mass");
    return;
  }
  const std::array<float, 3> c{first[0] / mass, first[1] / mass, first[2] / mass};
  const auto xyz_line = [](const std::array<float, 3>& v) {
    return "x = " + run::format_e13_5(v[0]) + " y = " + run::format_e13_5(v[1]) + " z = " + run::format_e13_5(v[2]);
  };
  if (centroid_only) {
    run::write_message(io, " CENTROID:" + xyz_line(c));
    return;
  }
  // The centroid is known only after the first pass over the nodes, so the inertia needs a second
  // pass.
  const std::array<float, 3> ref = reference.flag == 0 ? c : reference.point;
  std::array<float, 6> inertia{};  // xx, yy, zz, xy, xz, yz
  for (int32_t p = 1; p <= parts; ++p) {
    if (!selected(p)) continue;
    const node_range r = part_nodes(rc.ws, p, n);
    for (int32_t i = r.first; i <= r.last; ++i) {
      const float mi = m[static_cast<std::size_t>(i)];
      const std::array<float, 3> x = point(i);
      const float dx = x[0] - ref[0], dy = x[1] - ref[1], dz = x[2] - ref[2];
      inertia[0] += mi * (dy * dy + dz * dz);
      inertia[1] += mi * (dx * dx + dz * dz);
      inertia[2] += mi * (dx * dx + dy * dy);
      // Products of inertia carry the minus sign of the inertia tensor. Mass 2 at offset (1, 2, 3)
      // gives ixx = 2 * (4 + 9) = 26 and ixy = -4.
      inertia[3] -= mi * dx * dy;
      inertia[4] -= mi * dx * dz;
      inertia[5] -= mi * dy * dz;
    }
  }
  // Other keywords that get this far, such as refp, print the same quantities without a heading.
  if (word == "tmas" || word == "tmass") run::write_message(io, " MASS QUANTITIES FOR THE TOTAL SYSTEM");
  if (partial) run::write_message(io, " MASS QUANTITIES FOR THE PARTIAL SYSTEM");
  run::write_message(io, " ");
  run::write_message(io, " MASS = " + run::format_e13_5(mass));
  run::write_message(io, " VOLUME = " + run::format_e13_5(volume));
  run::write_message(io, " CENTROID:");
  run::write_message(io, "     " + xyz_line(c));
  run::write_message(io, " KINETIC ENERGY = " + run::format_e13_5(0.5f * energy));
  run::write_message(io, " MOMENTUM:");
  run::write_message(io, "     xm = " + run::format_e13_5(momentum[0]) + " ym = " + run::format_e13_5(momentum[1]) +
                             " zm = " + run::format_e13_5(momentum[2]));
  if (reference.flag == 0) {
    run::write_message(io, " MOMENTS AND PRODUCTS OF INERTIA ABOUT CENTROID:");
  } else {
    run::write_message(io, " MOMENTS AND PRODUCTS OF INERTIA ABOUT A POINT:");
    run::write_message(io, "     " + xyz_line(reference.point));
  }
  run::write_message(io, "     ixx = " + run::format_e13_5(inertia[0]) + " iyy = " + run::format_e13_5(inertia[1]) +
                             " izz = " + run::format_e13_5(inertia[2]));
  run::write_message(io, "     ixy = " + run::format_e13_5(inertia[3]) + " ixz = " + run::format_e13_5(inertia[4]) +
                             " iyz = " + run::format_e13_5(inertia[5]));
}

}  // namespace hf::merge
