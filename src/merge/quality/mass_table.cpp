// The "mass" table and the density assignment from target masses.
#include "merge/quality/mass_reports.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <span>

#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

// One row of the table: a (part, material) pair, in order of first appearance.
struct mass_row {
  int32_t part = 0;
  int32_t material = 0;
  float volume = 0.0f;
  float mass = 0.0f;
  std::array<float, 3> moment{};  // first moments, then the centre
};

std::string format_e11_4(float value) {
  std::array<char, 40> text{};
  std::snprintf(text.data(), text.size(), "%11.4E", static_cast<double>(value));
  return text.data();
}

// Turns first moments into a centre, in place. A component is divided only if the mass is large
// enough against it, so zero mass causes no division and leaves the component as it was.
void centre_by_mass(float mass, std::array<float, 3>& m) {
  for (float& c : m) {
    if (std::fabs(mass) > part::tiny_ratio * std::fabs(c)) c /= mass;
  }
}

std::string numbers_of(const mass_row& r) {
  std::string s;
  for (const float c : {r.volume, r.mass, r.moment[0], r.moment[1], r.moment[2]}) {
    s += ' ';
    s += format_e11_4(c);
  }
  return s;
}

// The subtotal of the rows that `take` accepts; printed when more than one.
template <typename Take>
void write_subtotal(run::command_io& io, const std::vector<mass_row>& rows, Take take, const std::string& label) {
  mass_row sum;
  int n = 0;
  for (const mass_row& r : rows) {
    if (!take(r)) continue;
    ++n;
    sum.volume += r.volume;
    sum.mass += r.mass;
    // The rows already hold centres, so each is multiplied by its mass to get a first moment
    // again. Masses 2 and 6 with centres 1 and 5 give 32 / 8 = 4.
    for (int a = 0; a < 3; ++a) sum.moment[a] += r.mass * r.moment[a];
  }
  // The subtotal of a single row would only repeat that row.
  if (n <= 1) return;
  centre_by_mass(sum.mass, sum.moment);
  run::write_message(io, label + numbers_of(sum));
}

// Target-mass records (ws_slot::total_mass_table, 4 reals each): material,
// target mass, accumulated volume, pending flag.
struct target_records {
  std::span<int32_t> words;
  std::size_t count() const { return words.size() / 4; }
  // Record r counts from 0 but word w from 1: get(2, 3) reads words[10].
  float get(std::size_t r, int w) const { return std::bit_cast<float>(words[4 * r + static_cast<std::size_t>(w - 1)]); }
  void set(std::size_t r, int w, float v) { words[4 * r + static_cast<std::size_t>(w - 1)] = std::bit_cast<int32_t>(v); }
};

}  // namespace

void report_mass_table(const mass_inputs& in) {
  run::command_io& io = in.rc.io;
  run::write_message(io, " ");
  run::write_message(io, "  VOLUME, MASS, AND CENTER OF MASS TABLE");
  std::vector<mass_row> rows;
  std::size_t last = 0;
  bool has_last = false;
  // Finds or adds the row of a pair, trying the last one used before searching. The reference is
  // good only until the next call, since adding a row may move the vector.
  const auto row_of = [&](int32_t p, int32_t m) -> mass_row& {
    if (has_last && rows[last].part == p && rows[last].material == m) return rows[last];
    has_last = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].part == p && rows[i].material == m) return rows[last = i];
    }
    rows.push_back({.part = p, .material = m});
    return rows[last = rows.size() - 1];
  };
  const bool read = walk_mass_elements(in, [&](const mass_element& e) {
    // The row is made before the length test below, so a pair made up only of zero-length beams
    // still shows, with zeros.
    mass_row& row = row_of(e.part, e.material);
    const float rho = element_density(in.rc, e.material);
    if (e.kind == mass_element_kind::beam) {
      if (e.length == 0.0f) return;
      const float v = (e.area_1 + e.area_2) * e.length / 2.0f;
      row.volume += v;
      row.mass += rho * v;
      for (int a = 0; a < 3; ++a) {
        const float x1 = e.ends[0][a], x2 = e.ends[1][a];
        // Exact first moment for an area that varies linearly between the ends. With ends at 0 and
        // 6, areas 1 and 3, length 6 and density 1 it is 6 * (6 + 36) / 6 = 42; the mass is 12, so
        // the centre lies at 3.5, towards the thicker end.
        row.moment[a] += rho * e.length * ((2 * x1 + x2) * e.area_1 + (2 * x2 + x1) * e.area_2) / 6.0f;
      }
      return;
    }
    part::determinant_array dj{};
    part::integration_result r;
    part::integrate_hexahedron(in.integration_order, e.hex, dj, r, part::integration_mode::volume_and_moments);
    // An element numbered inside out integrates to a negative volume and
    // moments; both turn with it so that its centre stays where it is.
    const float sign = r.volume < 0.0f ? -1.0f : 1.0f;
    row.volume += sign * r.volume;
    row.mass += rho * sign * r.volume;
    for (int a = 0; a < 3; ++a) row.moment[a] += rho * sign * r.moments[a];
  });
  if (!read) return;
  // Must follow the whole walk, which adds moments, and precede the subtotals, which expect
  // centres.
  for (mass_row& r : rows) centre_by_mass(r.mass, r.moment);
  run::write_message(io, std::string("part mat   volume       mass      x-center    ") + "y-center    z-center");
  for (const mass_row& r : rows) {
    run::write_message(io, run::format_integer(r.part, 3) + " " + run::format_integer(r.material, 3) + numbers_of(r));
  }
  const int32_t parts = in.rc.state.get_state_word(run::state_word::parts_started);
  for (int32_t p = 1; p <= parts; ++p) {
    write_subtotal(io, rows, [p](const mass_row& r) { return r.part == p; }, run::format_integer(p, 3) + " all");
  }
  for (int32_t m = 1; m <= in.rc.counts.highest_material; ++m) {
    write_subtotal(io, rows, [m](const mass_row& r) { return r.material == m; }, "all " + run::format_integer(m, 3));
  }
  write_subtotal(io, rows, [](const mass_row&) { return true; }, "all all");
  warn_of_unmeasured_quadratic_elements(in.rc);
}

void assign_target_densities(const mass_inputs& in, int mode) {
  const int32_t format = in.rc.state.get_state_word(run::state_word::output_format);
  constexpr std::array<int32_t, 10> formats{4, 5, 6, 7, 12, 14, 17, 27, 28, 31};
  if (std::find(formats.begin(), formats.end(), format) == formats.end()) return;
  // The span is taken afresh at each use, so it does not depend on the array staying in place
  // while the work space changes.
  const auto targets = [&in] { return target_records{in.rc.ws.array(run::ws_slot::total_mass_table)}; };
  {
    target_records t = targets();
    for (std::size_t r = 0; r < t.count(); ++r) {
      if (mode == 1) t.set(r, 4, 1.0f);
      // Only pending records restart their volume; finished ones keep theirs.
      if (t.get(r, 4) == 1.0f) t.set(r, 3, 0.0f);
    }
    if (t.count() == 0) return;
  }
  const bool read = walk_mass_elements(in, [&](const mass_element& e) {
    target_records t = targets();
    for (std::size_t r = 0; r < t.count(); ++r) {
      if (t.get(r, 1) != static_cast<float>(e.material)) continue;
      if (t.get(r, 4) == 1.0f && !(e.kind == mass_element_kind::beam && e.length == 0.0f)) {
        t.set(r, 3, t.get(r, 3) + element_volume(in, e));
      }
      // The first record of a material ends the search, pending or not, so a later record for the
      // same material collects no volume.
      return;
    }
  });
  // After a failed walk the pending flags are still set, so the targets remain for a later call.
  if (!read) return;
  target_records t = targets();
  for (std::size_t r = 0; r < t.count(); ++r) {
    if (t.get(r, 4) != 1.0f) continue;
    // Cleared before the checks below, so a target that cannot be applied is not tried again in
    // mode 2.
    t.set(r, 4, 0.0f);
    // The material number is stored as a real; adding a half rounds it to the nearest integer
    // instead of cutting it off.
    const auto m = static_cast<int32_t>(t.get(r, 1) + 0.5f);
    const float volume = t.get(r, 3);
    const float target = t.get(r, 2);
    // Written as a negated comparison so that a NaN is skipped as well as a zero or relatively
    // tiny volume. Target 10 over volume 4 passes and gives density 2.5.
    if (!(std::fabs(volume) > part::tiny_ratio * std::fabs(target))) continue;
    const float density = target / volume;
    if (!store_density(in.rc, m, density)) continue;
    run::write_message(in.rc.io, " material #" + run::format_integer(m, 4) + " total mass =" + run::format_e13_5(target));
    run::write_message(in.rc.io, "  total volume =" + run::format_e13_5(volume) + " assigned density =" +
                                     run::format_e13_5(density));
  }
}

}  // namespace hf::merge
