// The cache of the lines that the part picture's line pass meets twice.
#include "graphics/hidden/repeated_lines.h"

#include <algorithm>
#include <cstring>

#include "graphics/raster/visible_edges.h"

namespace hf::graphics {

namespace repeated_lines_detail {

constexpr std::size_t slot_bits = 11;

bool same_end_bits(const scan_end& x, const scan_end& y) { return std::memcmp(&x, &y, sizeof(scan_end)) == 0; }

}  // namespace repeated_lines_detail

std::size_t node_pair_slots::slot(int64_t a, int64_t b, std::size_t bits) {
  const auto lo = static_cast<uint64_t>(std::min(a, b));
  const auto step = static_cast<uint64_t>(std::max(a, b)) - lo;
  uint64_t kind = 0;
  while (kind < steps_.size() && steps_[kind] != step && steps_[kind] != 0) ++kind;
  if (kind < steps_.size() && steps_[kind] == 0) steps_[kind] = step;
  return static_cast<std::size_t>((lo * (steps_.size() + 1) + kind) & ((uint64_t{1} << bits) - 1));
}

stretch_cache::stretch_cache() : slots_(std::size_t{1} << repeated_lines_detail::slot_bits) {}

stretch_cache::line& stretch_cache::slot_of(int64_t a, int64_t b) {
  return slots_[index_.slot(a, b, repeated_lines_detail::slot_bits)];
}

bool stretch_cache::holds(const line& c, int64_t a, const scan_end& ea, int64_t b, const scan_end& eb) {
  using repeated_lines_detail::same_end_bits;
  const bool from_low = a <= b;
  if (c.low != std::min(a, b) || c.high != std::max(a, b)) return false;
  if (from_low != c.from_low && c.scan_case == 1) return false;
  return from_low ? same_end_bits(c.low_end, ea) && same_end_bits(c.high_end, eb)
                  : same_end_bits(c.low_end, eb) && same_end_bits(c.high_end, ea);
}

void stretch_cache::keep(line& c, int64_t a, const scan_end& ea, int64_t b, const scan_end& eb,
                         int32_t scan_case, std::size_t count) {
  if (count > stretches_per_line || a == b) {
    c.low = c.high = -1;
    return;
  }
  c.from_low = a < b;
  c.low = c.from_low ? a : b;
  c.high = c.from_low ? b : a;
  c.low_end = c.from_low ? ea : eb;
  c.high_end = c.from_low ? eb : ea;
  c.scan_case = scan_case;
  c.count = static_cast<int32_t>(count);
}

repeated_line_drawer::repeated_line_drawer(const display_raster& d, const stretch_pen& pen) : d_(d), pen_(pen) {
  recording_.line = [this](float u1, float v1, float u2, float v2) {
    if (recorded_ < stretch_cache::stretches_per_line) record_->stretches[recorded_] = {u1, v1, u2, v2};
    ++recorded_;
    if (pen_.line) pen_.line(u1, v1, u2, v2);
  };
  recording_.clipped = pen_.clipped;
}

void repeated_line_drawer::draw(int64_t a, const scan_end& ea, int64_t b, const scan_end& eb) {
  stretch_cache::line& c = cache_.slot_of(a, b);
  if (stretch_cache::holds(c, a, ea, b, eb)) {
    const auto& again = pen_.redrawn ? pen_.redrawn : pen_.line;
    if (again) {
      for (int32_t k = 0; k < c.count; ++k) {
        const stretch_cache::stretch& t = c.stretches[static_cast<std::size_t>(k)];
        again(t.u1, t.v1, t.u2, t.v2);
      }
    }
    return;
  }
  scan_end e1 = ea, e2 = eb;
  const segment_scan s = setup_segment_scan(e1, e2);
  record_ = &c;
  recorded_ = 0;
  draw_scanned_surface_edge(recording_, d_, e1, e2, s);
  stretch_cache::keep(c, a, ea, b, eb, s.scan_case, recorded_);
}

}  // namespace hf::graphics
