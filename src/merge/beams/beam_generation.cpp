// Beam generation: section values, release codes and the interpolation of
// thicknesses and offsets along the run, then the records themselves.
#include "merge/beams/beam_generation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "merge/face_tables/face_tables.h"
#include "merge/merge_nodes.h"
#include "merge/merge_state.h"
#include "run/scratch/scratch_record_files.h"
#include "run/utilities/bit_fields.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

// Writes the beams of one run, each as a record in the beam file and a face in the merge face
// table. Section values come first, defined options override them, and the values that have both
// ends are spread by the share of the run's length reached at each node. The loop walks from end 1
// to end 2, and what holds at the second node of a beam is handed on to the first node of the
// next. The part's box widens beam by beam, while its last beam number is set once at the end.
constexpr int section_words = 100;

// An exact comparison is enough, because the marker is stored and copied but never computed with
// before this test.
bool defined(float v) { return v != run::undefined_real; }

// Keeps the bit pattern, not the rounded value, as reals share the record's integer words; readers
// must cast back the same way.
int32_t word_of(float v) { return std::bit_cast<int32_t>(v); }

// The section values the beams use, 0 when the section is not defined:
// thicknesses s1 s2 t1 t2, release codes of the ends, offsets r s t at each
// end and the longitudinal displacement.
struct section_values {
  std::array<float, 4> thickness{};
  std::array<int32_t, 2> release{};
  std::array<float, 6> offsets{};
  float displacement = 0.0f;
};

section_values section_of(const run::work_space& ws, int32_t c) {
  section_values v;
  const std::span<const int32_t> words = ws.array(run::ws_slot::beam_section_records);
  const int64_t count = static_cast<int64_t>(words.size()) / section_words;
  // A number outside the sections leaves the zeros in place, and those zeros then stand as the
  // values that options may override.
  if (c < 1 || c > count) return v;
  // k counts the words of a section from 1, so callers use the record's word numbers: section 2,
  // word 11 is index 100 + 10 = 110.
  const auto w = [&](int k) { return words[static_cast<std::size_t>((c - 1) * int64_t{section_words} + k - 1)]; };
  const auto r = [&](int k) { return std::bit_cast<float>(w(k)); };
  for (int k = 0; k < 4; ++k) v.thickness[static_cast<std::size_t>(k)] = r(1 + k);
  v.release = {w(11), w(12)};
  for (int k = 0; k < 6; ++k) v.offsets[static_cast<std::size_t>(k)] = r(13 + k);
  v.displacement = r(19);
  return v;
}

int32_t release_code(int32_t section_code, std::span<const int32_t> flags) {
  std::array<int32_t, 6> f = run::unpack_dof_code(section_code);
  for (std::size_t d = 0; d < f.size(); ++d) {
    // Flags can add a release to the section's code but cannot take one away.
    if (flags[d] == 1) f[d] = 1;
  }
  return run::pack_dof_code(f);
}

float distance(const node_table_view& t, int32_t a, int32_t b) {
  // A node that is not in the table adds no length to the run instead of failing it.
  if (!t.has_node(a) || !t.has_node(b)) return 0.0f;
  float sum = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float d = t.coordinate(axis, a) - t.coordinate(axis, b);
    sum += d * d;
  }
  return std::sqrt(sum);
}

void widen_box(run::work_space& ws, int32_t part, const node_table_view& t, int32_t node) {
  std::span<int32_t> box = run::part_value_record(ws, part);
  if (box.empty() || !t.has_node(node)) return;
  for (int axis = 0; axis < 3; ++axis) {
    const float v = t.coordinate(axis, node);
    int32_t& low = box[static_cast<std::size_t>(run::part_box_low_word - 1 + axis)];
    int32_t& high = box[static_cast<std::size_t>(run::part_box_high_word - 1 + axis)];
    // The box corners are reals kept as bits in integer words, so they are cast before comparing;
    // comparing the raw words would order negative values wrongly.
    low = word_of(std::min(std::bit_cast<float>(low), v));
    high = word_of(std::max(std::bit_cast<float>(high), v));
  }
}

}  // namespace

bool generate_beams(merge_context& mc, const beam_command_data& data, const beam_run_nodes& ends) {
  run::run_context& rc = mc.rc;
  const int32_t count = data.beam_count;
  const int32_t m = data.material;
  if (count < 1) return true;
  int32_t part = rc.state.get_state_word(run::state_word::parts_started);
  if (part == 0) {
    // A run without parts gets part 1 as the node appender opens it.
    if (append_nodes_to_part(rc, {}, {}, {}, 0, part) != 0) return false;
  }
  if (m > rc.counts.highest_material) {
    // Saved before the call below, which is handed the counter itself. With 3 materials and m = 6,
    // records 4, 5 and 6 are set up, but only 6 gets its display word set.
    const int32_t old_highest = rc.counts.highest_material;
    if (!run::make_room_for_material(rc.ws, rc.counts.highest_material, m)) return false;
    for (int32_t k = old_highest + 1; k <= m; ++k) run::init_material_record(rc.ws, k);
    std::span<int32_t> headers = rc.ws.array(run::ws_slot::material_headers);
    const auto at = static_cast<std::size_t>(int64_t{material_header_words} * (m - 1) + material_display_word - 1);
    if (at < headers.size()) headers[at] = 1;
  }

  const section_values section = section_of(rc.ws, data.section);
  const std::span<const int32_t> flags(data.integers);
  const int32_t release_1 = release_code(section.release[0], flags.subspan(0, 6));
  const int32_t release_2 = release_code(section.release[1], flags.subspan(6, 6));
  const int32_t release_interior = release_code(0, flags.subspan(12, 6));
  // Word 20 is set by noint. It governs the offsets; thicknesses are interpolated whenever both
  // ends are defined.
  const bool interpolate = data.integers[19] == 0;

  std::array<float, 6> offsets = section.offsets;
  for (std::size_t k = 0; k < 6; ++k) {
    if (defined(data.reals[k])) offsets[k] = data.reals[k];
  }
  const float displacement = defined(data.reals[6]) ? data.reals[6] : section.displacement;
  std::array<float, 4> thickness = section.thickness;  // s1 s2 t1 t2
  for (std::size_t k = 0; k < 4; ++k) {
    if (defined(data.reals[11 + k])) thickness[k] = data.reals[11 + k];
  }
  std::array<bool, 3> offset_interpolated{};
  for (std::size_t d = 0; d < 3; ++d) offset_interpolated[d] = interpolate && defined(offsets[d]) && defined(offsets[3 + d]);
  const bool s_pair = defined(thickness[0]) && defined(thickness[1]);
  const bool t_pair = defined(thickness[2]) && defined(thickness[3]);

  // With three beams and first_interior 11 the pairs are (end_1, 11), (11, 12) and (12, end_2).
  // With one beam both ends are taken directly.
  const auto node_a = [&](int32_t k) { return k == 1 ? ends.end_1 : ends.first_interior + k - 2; };
  const auto node_b = [&](int32_t k) { return k == count ? ends.end_2 : ends.first_interior + k - 1; };
  std::vector<float> run_length(static_cast<std::size_t>(count) + 1, 0.0f);
  {
    const node_table_view t = global_node_table(rc);
    for (int32_t k = 1; k <= count; ++k) {
      // Running length up to the second node of beam k, measured between nodes as placed, so
      // uneven spacing carries over into the interpolation.
      run_length[static_cast<std::size_t>(k)] = run_length[static_cast<std::size_t>(k - 1)] + distance(t, node_a(k), node_b(k));
    }
  }
  float total = run_length.back();
  // Coincident nodes give a run of length 0; dividing by 1 then makes t 0 for every beam.
  if (total == 0.0f) total = 1.0f;

  const auto lerp = [](float a, float b, float t) { return (1.0f - t) * a + t * b; };
  const auto optional = [](float v) { return defined(v) ? v : 0.0f; };
  float s_at_a = thickness[0], t_at_a = thickness[2];
  std::array<float, 3> offset_at_a{offsets[0], offsets[1], offsets[2]};
  int32_t release_at_a = release_1;
  for (int32_t k = 1; k <= count; ++k) {
    const float t = run_length[static_cast<std::size_t>(k)] / total;
    const bool last = k == count;
    const float s_at_b = s_pair ? lerp(thickness[0], thickness[1], t) : run::undefined_real;
    const float t_at_b = t_pair ? lerp(thickness[2], thickness[3], t) : run::undefined_real;
    std::array<float, 3> offset_at_b{};
    for (std::size_t d = 0; d < 3; ++d) {
      // The last beam takes the end's offset as given, even with interpolation off; interior nodes
      // get an undefined offset unless both ends have one.
      offset_at_b[d] = last ? offsets[3 + d]
                            : offset_interpolated[d] ? lerp(offsets[d], offsets[3 + d], t) : run::undefined_real;
    }
    const int32_t release_at_b = last ? release_2 : release_interior;

    run::beam_record r{};
    const int32_t a = node_a(k), b = node_b(k);
    r[0] = a;
    r[1] = b;
    r[2] = ends.third;
    r[3] = m;
    r[4] = word_of(s_at_a);
    r[5] = word_of(s_at_b);
    r[6] = word_of(t_at_a);
    r[7] = word_of(t_at_b);
    r[8] = release_at_a;
    r[9] = release_at_b;
    for (std::size_t d = 0; d < 3; ++d) {
      r[10 + d] = word_of(offset_at_a[d]);
      r[13 + d] = word_of(offset_at_b[d]);
    }
    // The displacement is given for the whole run and shared equally: 0.6 over 3 beams is 0.2
    // each. An undefined one stays undefined.
    r[16] = word_of(defined(displacement) ? displacement / static_cast<float>(count) : displacement);
    // Orientation components and angle go in as read, undefined marker included, unlike the areas
    // and moments below, where undefined becomes 0.
    for (std::size_t w = 0; w < 4; ++w) r[17 + w] = word_of(data.reals[7 + w]);
    r[21] = data.section;
    for (std::size_t w = 0; w < 2; ++w) {
      const float warp = data.reals[15 + w];
      // Warpage nodes travel as reals; adding 0.5 before the cut brings 12.0 back as 12.
      r[22 + w] = defined(warp) ? static_cast<int32_t>(warp + 0.5f) : 0;
    }
    r[24] = data.integers[18];
    r[25] = word_of(optional(data.reals[17]));
    r[26] = word_of(optional(data.reals[18]));
    for (std::size_t w = 0; w < 3; ++w) r[27 + w] = word_of(optional(data.reals[19 + w]));
    if (rc.scratch.beams.append(r) != 0) return false;
    // Raised after the record is written and before the face is built, because the face carries
    // the new count as its ordinal: after 40 beams the next is 41.
    ++rc.counts.beam_count;
    // A beam enters the face table as a four-cornered face folded onto its two nodes.
    const face_record_fields face{.part = part, .material = m, .corners = {a, b, b, a}, .ordinal = rc.counts.beam_count};
    if (append_beam_face(rc, mc.faces, face) != face_table_status::built) return false;
    {
      const node_table_view t = global_node_table(rc);
      widen_box(rc.ws, part, t, a);
      widen_box(rc.ws, part, t, b);
      if (ends.third > 0) widen_box(rc.ws, part, t, ends.third);
    }
    // Both beams at a shared node thus hold the same thickness, offset and release there.
    s_at_a = s_at_b;
    t_at_a = t_at_b;
    offset_at_a = offset_at_b;
    release_at_a = release_at_b;
  }
  std::span<int32_t> range = run::part_range_record(rc.ws, part);
  if (!range.empty()) range[run::last_word(run::part_range::beams) - 1] = rc.counts.beam_count;
  return true;
}

}  // namespace hf::merge
