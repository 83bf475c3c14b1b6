// The element mass rules and the record walk of the mass properties.
#include "merge/quality/element_mass_rules.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "merge/face_tables/face_build_support.h"
#include "part/surface_candidates/surface_curve_tables.h"
#include "run/utilities/numeric_geometry.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::merge {
namespace {

// The formats whose material words 10 to 13 stand in for a section the element leaves at zero.
// They are also the ones that density_word_of_format gives run::material_density_word.
bool is_section_default_format(int32_t f) { return f == 4 || f == 5 || f == 6 || f == 12 || f == 14 || f == 17; }

// A word that cannot be read counts as 0, which the callers treat as not given.
float property(const run::work_space& ws, int32_t m, int w) {
  float v = 0.0f;
  if (!part::read_slot_real(ws, run::ws_slot::material_properties,
                            run::material_word_position(run::material_property_words, m, w), v)) {
    return 0.0f;
  }
  return v;
}

mass_element element_of(mass_element_kind kind, int32_t part, int32_t material) {
  mass_element e;
  e.kind = kind;
  e.part = part;
  e.material = material;
  return e;
}

// Holds what the three record walks share. walk_mass_elements must fill the counts, the format and
// the coordinates before a walk starts, because has() tests against node_count and at() reads the
// coordinates.
struct walker {
  const mass_inputs& in;
  const std::function<void(const mass_element&)>& visit;
  face_support::node_coordinates xyz;
  int32_t node_count = 0;
  int32_t part_count = 0;
  int32_t format = 0;

  bool has(int32_t n) const { return n >= 1 && n <= node_count; }
  // Node numbers start at 1. There is no range check here, so has(n) must hold first.
  std::array<float, 3> at(int32_t n) const {
    const auto i = static_cast<std::size_t>(n - 1);
    return {xyz.x[i], xyz.y[i], xyz.z[i]};
  }
  face_support::element_range range(int32_t p, run::part_range r) const {
    return face_support::part_element_range(in.rc.ws, p, run::first_word(r));
  }

  // Builds the slab a shell stands for: thicknesses from the record, else from the material, else
  // 1.0, then each corner moved along its own normal to a lower and an upper face.
  void visit_shell(const run::shell_record& s, int32_t p) {
    for (int c = 0; c < 4; ++c) {
      if (!has(s[static_cast<std::size_t>(c)])) return;
    }
    const int32_t m = s[4];
    std::array<float, 4> t{};
    float sum = 0.0f;
    for (int c = 0; c < 4; ++c) {
      t[c] = std::bit_cast<float>(s[static_cast<std::size_t>(6 + c)]);
      // Absolute values keep thicknesses of opposite sign from cancelling out and looking like a
      // section that was not given.
      sum += std::fabs(t[c]);
    }
    if (!(sum > 0.0f) && is_section_default_format(format)) {
      sum = 0.0f;
      for (int c = 0; c < 4; ++c) {
        t[c] = property(in.rc.ws, m, 10 + c);
        sum += std::fabs(t[c]);
      }
    }
    // With no thickness from either source the volume equals the shell's area in size, not zero.
    if (sum == 0.0f) t = {1.0f, 1.0f, 1.0f, 1.0f};
    // f places the lower face in units of thickness and 1 + f the upper one. -0.5 centres the slab
    // on the nodes, -1 puts it wholly below them and 0 wholly above. With t = 0.2 the offsets are
    // -0.1 and 0.1, -0.2 and 0, or 0 and 0.2.
    float f = -0.5f;
    if (format == 4 || format == 5 || format == 6) {
      const float code = property(in.rc.ws, m, 14);
      if (code == 1.0f) f = -1.0f;
      if (code == -1.0f) f = 0.0f;
    }
    std::array<std::array<float, 3>, 4> x{};
    for (int c = 0; c < 4; ++c) x[c] = at(s[static_cast<std::size_t>(c)]);
    mass_element e = element_of(mass_element_kind::shell, p, m);
    std::array<run::vector3, 4> normals{};
    run::vector3 mean{0.0f, 0.0f, 0.0f};
    // The normal at a corner comes from its edges to the next and the previous corner; for corner
    // 0 these are corners 1 and 3, so a warped shell gets four different normals.
    for (int k = 0; k < 4; ++k) {
      const auto& here = x[k];
      const auto& next = x[(k + 1) % 4];
      const auto& prev = x[(k + 3) % 4];
      normals[k] = run::unit_normal({next[0] - here[0], next[1] - here[1], next[2] - here[2]},
                                    {prev[0] - here[0], prev[1] - here[1], prev[2] - here[2]});
      for (int c = 0; c < 3; ++c) mean[c] += normals[k][c];
    }
    // A corner of a repeated node (the third and fourth of a triangle) has
    // no normal of its own: it takes the element's, so the slab keeps its
    // thickness there instead of thinning to nothing.
    const float length = std::sqrt(mean[0] * mean[0] + mean[1] * mean[1] + mean[2] * mean[2]);
    for (auto& n : normals) {
      if (n[0] == 0.0f && n[1] == 0.0f && n[2] == 0.0f && length > 0.0f) n = {mean[0] / length, mean[1] / length, mean[2] / length};
    }
    for (int k = 0; k < 4; ++k) {
      const auto& here = x[k];
      const run::vector3& n = normals[k];
      e.hex.x[k] = here[0] + f * t[k] * n[0];
      e.hex.y[k] = here[1] + f * t[k] * n[1];
      e.hex.z[k] = here[2] + f * t[k] * n[2];
      e.hex.x[k + 4] = here[0] + (1 + f) * t[k] * n[0];
      e.hex.y[k + 4] = here[1] + (1 + f) * t[k] * n[1];
      e.hex.z[k + 4] = here[2] + (1 + f) * t[k] * n[2];
      // Each node stands for both its lower and its upper corner, k and k + 4.
      e.nodes[k] = e.nodes[k + 4] = s[static_cast<std::size_t>(k)];
    }
    visit(e);
  }

  // The shell file is read straight through from its start, so the part ranges serve only as
  // record counts.
  bool shells() {
    if (in.rc.counts.shell_count <= 0) return true;
    run::record_file<run::shell_record>& file = in.rc.scratch.shells;
    file.rewind();
    for (int32_t p = 1; p <= part_count; ++p) {
      const auto r = range(p, run::part_range::shell_records);
      for (int32_t slot = 0; slot < r.size(); ++slot) {
        if (file.at_end()) return true;
        run::shell_record s{};
        if (file.read_next(s) != run::io_ok) return false;
        // A record without a positive material is not visited, but it has used up its slot.
        // Skipping the read instead would shift all later shells to wrong parts.
        if (s[4] > 0) visit_shell(s, p);
      }
    }
    return true;
  }

  bool bricks() {
    if (in.rc.counts.brick_count <= 0) return true;
    return face_support::for_each_live_brick(in.rc, xyz, [&](int32_t p, int32_t, const run::element_record& b, int32_t) {
      mass_element e = element_of(mass_element_kind::brick, p, b[8]);
      for (std::size_t c = 0; c < 8; ++c) {
        // One corner outside the table drops the whole brick, and true lets the walk go on to the
        // next.
        if (!has(b[c])) return true;
        const auto q = at(b[c]);
        e.hex.x[c] = q[0];
        e.hex.y[c] = q[1];
        e.hex.z[c] = q[2];
        e.hex.nodes[c] = e.nodes[c] = b[c];
      }
      visit(e);
      return true;
    });
  }

  void beams() {
    if (in.rc.counts.beam_count <= 0 || !in.beams.rewind || !in.beams.read_next) return;
    in.beams.rewind();
    for (int32_t p = 1; p <= part_count; ++p) {
      const auto r = range(p, run::part_range::beams);
      for (int32_t slot = 0; slot < r.size(); ++slot) {
        std::array<int32_t, beam_record_words> w{};
        // Records without a positive material are read past without using a slot, unlike in the
        // shell walk: the range counts only beams that have a material. A false from read_next
        // ends the beams but does not fail the walk.
        do {
          if (!in.beams.read_next(w)) return;
        } while (w[3] <= 0);
        if (!has(w[0]) || !has(w[1])) continue;
        mass_element e = element_of(mass_element_kind::beam, p, w[3]);
        std::array<float, 4> d{};
        for (int k = 0; k < 4; ++k) d[k] = std::bit_cast<float>(w[static_cast<std::size_t>(4 + k)]);
        // The material's section is used only when all four dimensions are zero; one dimension
        // that is set keeps the record's own.
        if (d[0] == 0.0f && d[1] == 0.0f && d[2] == 0.0f && d[3] == 0.0f && is_section_default_format(format)) {
          for (int k = 0; k < 4; ++k) d[k] = property(in.rc.ws, w[3], 10 + k);
        }
        // The dimensions alternate between the ends: 2, 3, 4, 5 give the areas 2 * 4 = 8 and 3 * 5
        // = 15.
        e.area_1 = d[0] * d[2];
        e.area_2 = d[1] * d[3];
        // Only a beam with no area at either end gets the unit section; a single zero area stays,
        // as a beam tapering to nothing.
        if (e.area_1 == 0.0f && e.area_2 == 0.0f) e.area_1 = e.area_2 = 1.0f;
        e.nodes[0] = w[0];
        e.nodes[1] = w[1];
        e.ends = {at(w[0]), at(w[1])};
        const float dx = e.ends[1][0] - e.ends[0][0], dy = e.ends[1][1] - e.ends[0][1],
                    dz = e.ends[1][2] - e.ends[0][2];
        const float l2 = dx * dx + dy * dy + dz * dz;
        e.length = l2 > 0.0f ? std::sqrt(l2) : 0.0f;
        visit(e);
      }
    }
  }
};

}  // namespace

// The result is a word number counted from 1, so 0 is free to mean that the format has no density
// word.
int density_word_of_format(int32_t format) {
  switch (format) {
    case 4: case 5: case 6: case 12: case 14: case 17:
      return run::material_density_word;
    case 7:
      return 24;
    case 27:
      return 1;
    case 28:
      return 78;
    case 31:
      return 2;
    default:
      return 0;
  }
}

// Falls back to 1.0 when the format has no density word, the word cannot be read, or its value is
// not positive, so masses then equal volumes.
float element_density(const run::run_context& rc, int32_t material) {
  const int w = density_word_of_format(rc.state.get_state_word(run::state_word::output_format));
  const float rho = w > 0 ? property(rc.ws, material, w) : 0.0f;
  return rho > 0.0f ? rho : 1.0f;
}

// Writes the same word that element_density reads, so both follow the current output format. The
// table is never grown here. A density of zero or less is stored as given but reads back as 1.0.
bool store_density(run::run_context& rc, int32_t material, float density) {
  const int w = density_word_of_format(rc.state.get_state_word(run::state_word::output_format));
  if (w == 0 || material < 1) return false;
  const int64_t at = run::material_word_position(run::material_property_words, material, w);
  std::span<int32_t> props = rc.ws.array(run::ws_slot::material_properties);
  // The position counts from 1, so one equal to the size is still the last valid word.
  if (at > static_cast<int64_t>(props.size())) return false;
  props[static_cast<std::size_t>(at - 1)] = std::bit_cast<int32_t>(density);
  return true;
}

bool walk_mass_elements(const mass_inputs& in, const std::function<void(const mass_element&)>& visit) {
  walker w{.in = in, .visit = visit, .xyz = {}};
  // A negative count becomes 0, and then has() rejects every node.
  w.node_count = std::max(in.rc.counts.node_count, 0);
  w.part_count = in.rc.state.get_state_word(run::state_word::parts_started);
  w.format = in.rc.state.get_state_word(run::state_word::output_format);
  w.xyz = face_support::copy_merged_node_coordinates(in.rc, w.node_count);
  // A failure can come after some elements were visited, so sums the visitor has built up by then
  // are incomplete.
  if (!w.shells() || !w.bricks()) return false;
  w.beams();
  return true;
}

void warn_of_unmeasured_quadratic_elements(run::run_context& rc) {
  const auto count_of = [](int32_t n, const char* kind) {
    return std::to_string(n) + " quadratic " + kind + (n == 1 ? "" : "s");
  };
  const int32_t solids = rc.counts.quadratic_brick_count, shells = rc.counts.quadratic_shell_count;
  if (solids <= 0 && shells <= 0) return;
  std::string text = " warning - not measured: ";
  if (solids > 0) text += count_of(solids, "solid");
  if (solids > 0 && shells > 0) text += ", ";
  if (shells > 0) text += count_of(shells, "shell");
  run::write_message(rc.io, text);
}

// A beam's volume is its mean area times its length: areas 8 and 15 over length 2 give 23. The
// integral of a hexahedron is signed by its corner order, so its absolute value is taken.
float element_volume(const mass_inputs& in, const mass_element& e) {
  if (e.kind == mass_element_kind::beam) return (e.area_1 + e.area_2) * e.length / 2.0f;
  part::determinant_array dj{};
  part::integration_result r;
  part::integrate_hexahedron(in.integration_order, e.hex, dj, r, part::integration_mode::volume);
  return std::fabs(r.volume);
}

}  // namespace hf::merge
