// Beam part generation: one copy of a beam part written as nodes, beams of
// the beam record file, slide records and joint nodes.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "part/beams/beam_part.h"
#include "part/node_arrays/coordinate_systems.h"
#include "run/messages/messages.h"
#include "run/scratch/point_buffer.h"
#include "run/scratch/scratch_record_files.h"
#include "run/text/number_text.h"

namespace hf::part {
namespace beam_generation_detail {

constexpr int32_t section_words = 100;  // a "bsd" definition
constexpr int32_t slide_record_code = -2;

int32_t raw(float v) { return std::bit_cast<int32_t>(v); }

// A sum of typed numbers kept within 32 bits.
int32_t clamped_sum(int32_t a, int32_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

part_coordinate_kind system_of(beam_point_kind kind) {
  switch (kind) {
    case beam_point_kind::cylindrical: return part_coordinate_kind::cylindrical;
    case beam_point_kind::spherical: return part_coordinate_kind::spherical;
    case beam_point_kind::cartesian: break;
  }
  return part_coordinate_kind::cartesian;
}

// The thirteen section words a set takes (all 0 without a section):
// 1-4 y and z thicknesses at both ends, 11-12 the release codes, 13-18 the
// three end values at the first and the second end, 19 the longitudinal
// displacement.
struct section_values {
  std::array<float, 4> thickness{};
  std::array<int32_t, 2> release{};
  std::array<float, 3> first_end{}, second_end{};
  float displacement = 0.0f;
};

section_values section_of(const run::work_space& ws, int32_t s) {
  section_values v;
  const std::span<const int32_t> words = ws.array(run::ws_slot::beam_section_records);
  const int64_t count = static_cast<int64_t>(words.size()) / section_words;
  if (s < 1 || s > count) return v;
  const auto word = [&](int w) { return words[static_cast<std::size_t>(int64_t{s - 1} * section_words + w - 1)]; };
  const auto real = [&](int w) { return std::bit_cast<float>(word(w)); };
  for (int w = 0; w < 4; ++w) v.thickness[static_cast<std::size_t>(w)] = real(1 + w);
  v.release = {word(11), word(12)};
  for (int w = 0; w < 3; ++w) {
    v.first_end[static_cast<std::size_t>(w)] = real(13 + w);
    v.second_end[static_cast<std::size_t>(w)] = real(16 + w);
  }
  v.displacement = real(19);
  return v;
}

// The value at fraction t between the ends; an end left undefined keeps the
// value undefined rather than mixing the marker into a number.
float between(float first, float second, float t) {
  if (!(first > run::undefined_real) || !(second > run::undefined_real)) return run::undefined_real;
  return first * (1.0f - t) + second * t;
}

class beam_copy_writer {
 public:
  beam_copy_writer(const beam_copy_context& ctx, beam_part_data& data)
      : ctx_(ctx), rc_(ctx.rc), data_(data), offset_(ctx.rc.counts.node_count),
        part_(ctx.rc.state.get_state_word(run::state_word::parts_started)),
        nodes_(static_cast<int32_t>(data.points.size())) {}

  bool run() {
    if (ctx_.copy == 0) convert_points();
    bool whole = write_points();
    for (const beam_set& s : data_.sets) {
      if (!whole || !(whole = write_set(s))) break;
    }
    if (whole) whole = write_slide_records();
    if (whole) enter_joints();
    rc_.counts.node_count = offset_ + nodes_;
    return whole;
  }

 private:
  void convert_points() {
    for (beam_point& p : data_.points) {
      const part_coordinate_kind from = system_of(p.kind);
      if (data_.system == part_coordinate_kind::cartesian) {
        point_to_cartesian(from, p.xyz);
      } else {
        point_into_system(from, data_.system, p.xyz);
      }
    }
  }
  bool append(const std::array<float, 3>& xyz, int32_t code) {
    return run::append_buffered_point(rc_, xyz[0], xyz[1], xyz[2], code, rc_.ws.array(run::ws_slot::part_values),
                                      part_) == run::io_ok;
  }
  bool write_points() {
    for (const beam_point& p : data_.points) {
      if (!append(p.xyz, p.code)) return false;
    }
    return true;
  }
  bool point_in_part(int32_t point) {
    if (point >= 1 && point <= static_cast<int32_t>(data_.points.size())) return true;
    run::report_input_error(rc_.io, " error - index out of range");
    return false;
  }
  bool write_set(const beam_set& s);
  bool write_slide_records();
  void enter_joints();

  const beam_copy_context& ctx_;
  run::run_context& rc_;
  beam_part_data& data_;
  int32_t offset_;
  int32_t part_;
  int32_t nodes_;  // the part's local node counter
};

bool beam_copy_writer::write_set(const beam_set& s) {
  // Both end points are checked (each reported) before the set is skipped.
  const bool first_known = point_in_part(s.first);
  const bool last_known = point_in_part(s.last);
  if (!first_known || !last_known) return !rc_.io.run_ended;
  const int32_t m = std::max(s.elements, 1);
  if (s.material == 0) return true;
  ctx_.options.part_material_number = s.material;
  rc_.counts.highest_material = std::max(rc_.counts.highest_material, s.material);
  const section_values section = section_of(rc_.ws, s.section);
  const int32_t normal = s.normal == 0 ? 1 : s.normal;
  const std::array<float, 3>& f = data_.points[static_cast<std::size_t>(s.first - 1)].xyz;
  const std::array<float, 3>& l = data_.points[static_cast<std::size_t>(s.last - 1)].xyz;

  // The chain of local nodes: the first point, the nodes made, the last point.
  std::vector<int32_t> chain{s.first};
  for (int32_t j = 1; j < m; ++j) {
    if (nodes_ > max_beam_part_nodes) {
      run::report_input_error(rc_.io, " error - beam part is too complicated");
      return false;
    }
    std::array<float, 3> p{};
    for (std::size_t c = 0; c < 3; ++c) {
      p[c] = f[c] + static_cast<float>(j) * (l[c] - f[c]) / static_cast<float>(m);
    }
    if (!append(p, 0)) return false;
    chain.push_back(++nodes_);
  }
  chain.push_back(s.last);

  for (int32_t j = 1; j <= m; ++j) {
    const float t0 = static_cast<float>(j - 1) / static_cast<float>(m);
    const float t1 = static_cast<float>(j) / static_cast<float>(m);
    run::beam_record r{};
    r[0] = offset_ + chain[static_cast<std::size_t>(j - 1)];
    r[1] = offset_ + chain[static_cast<std::size_t>(j)];
    r[2] = clamped_sum(offset_, normal);
    r[3] = s.material;
    r[4] = raw(between(section.thickness[0], section.thickness[1], t0));
    r[5] = raw(between(section.thickness[0], section.thickness[1], t1));
    r[6] = raw(between(section.thickness[2], section.thickness[3], t0));
    r[7] = raw(between(section.thickness[2], section.thickness[3], t1));
    r[8] = section.release[0];
    r[9] = j == m ? section.release[1] : section.release[0];
    for (std::size_t c = 0; c < 3; ++c) {
      r[10 + c] = raw(between(section.first_end[c], section.second_end[c], t0));
      r[13 + c] = raw(between(section.first_end[c], section.second_end[c], t1));
    }
    r[16] = raw(section.displacement / static_cast<float>(m));
    for (std::size_t w = 17; w < 20; ++w) r[w] = raw(run::undefined_real);
    r[20] = raw(0.0f);
    r[21] = s.section;
    for (std::size_t w = 25; w < 30; ++w) r[w] = raw(0.0f);
    rc_.counts.beam_count += 1;
    if (rc_.scratch.beams.append(r) != run::io_ok) return false;
  }
  return true;
}

bool beam_copy_writer::write_slide_records() {
  const beam_part_slide& slide = data_.slide;
  if (slide.interface == 0) return true;
  for (int32_t k = 1; k <= nodes_; ++k) {
    run::shell_record r{};
    for (std::size_t c = 0; c < 4; ++c) r[c] = offset_ + k;
    r[4] = slide_record_code;
    r[5] = raw(slide.shear_force_exponent);
    r[6] = raw(slide.normal_force_exponent);
    r[7] = clamped_sum(slide.interface, ctx_.slide_interface_offset);
    r[9] = raw(slide.normal_failure_force);
    r[10] = raw(slide.shear_failure_force);
    rc_.counts.shell_record_count += 1;
    if (rc_.scratch.shells.append(r) != run::io_ok) return false;
  }
  return true;
}

// Each joint entry gives its point to its definition, then steps the
// definition for the next copy. A definition outside the joint table, or a
// point outside the part, assigns nothing (warned); a local node outside 1
// to 16 is passed over as the region command's joints are.
void beam_copy_writer::enter_joints() {
  for (beam_joint_entry& j : data_.joints) {
    const bool fits = j.definition >= 1 && j.definition <= solver::max_joints &&
                      j.point >= 1 && j.point <= static_cast<int32_t>(data_.points.size());
    if (!fits) {
      run::write_message(rc_.io, " warning - cannot assign nodes to joint " + run::format_integer(j.definition, 8));
    } else if (j.local_node >= 1 && j.local_node <= solver::max_joint_local_nodes) {
      ctx_.joints.entry(j.definition)[static_cast<std::size_t>(j.local_node)] = offset_ + j.point;
    }
    j.definition = clamped_sum(j.definition, j.increment);
  }
}

}  // namespace beam_generation_detail

bool generate_beam_part(const beam_copy_context& ctx, beam_part_data& data) {
  return beam_generation_detail::beam_copy_writer(ctx, data).run();
}

}  // namespace hf::part
