// Pixel sets as row spans, and their painting into a raster: the colour
// resolved through the context, the raster operation, the clip, and the
// recording of shapes into an open path.
#include <algorithm>
#include <cstdlib>

#include "platform/display/core_access.h"
#include "platform/display/gdi_state.h"

namespace hf::platform::display::gdi {

void span_set::add(int y, int x0, int x1) {
  if (y < 0 || y >= height_) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_);
  if (x0 >= x1) return;
  spans_.push_back({y, x0, x1});
}

namespace {

bool before(const span& a, const span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; }

// Puts the spans in row order: a count of each row's spans, then each span
// to its row's place (so spans keep their order within a row), then a sort
// of the rows whose spans were not already in x order. Text adds its spans
// glyph by glyph, each glyph top to bottom: the rows come interleaved but
// each row's spans left to right, so the sort of a row is seldom needed.
void order_by_rows(std::vector<span>& spans, std::vector<span>& scratch, std::vector<std::size_t>& starts) {
  int low = spans.front().y, high = low;
  for (const span& s : spans) {
    low = std::min(low, s.y);
    high = std::max(high, s.y);
  }
  starts.assign(static_cast<std::size_t>(high - low) + 2, 0);
  for (const span& s : spans) ++starts[static_cast<std::size_t>(s.y - low) + 1];
  for (std::size_t r = 1; r < starts.size(); ++r) starts[r] += starts[r - 1];
  scratch.resize(spans.size());
  for (const span& s : spans) scratch[starts[static_cast<std::size_t>(s.y - low)]++] = s;
  spans.swap(scratch);
  // starts[r] is now the end of row r.
  std::size_t begin = 0;
  for (std::size_t r = 0; r + 1 < starts.size(); ++r) {
    const std::size_t end = starts[r];
    const auto first = spans.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = spans.begin() + static_cast<std::ptrdiff_t>(end);
    if (!std::is_sorted(first, last, before)) std::sort(first, last, before);
    begin = end;
  }
}

}  // namespace

void span_set::normalise() {
  if (spans_.size() < 2) return;
  if (!std::is_sorted(spans_.begin(), spans_.end(), before)) {
    // The row walk pays when there are several spans a row; a few long
    // spans sort as fast.
    if (spans_.size() < 64) {
      std::sort(spans_.begin(), spans_.end(), before);
    } else {
      thread_local std::vector<span> scratch;
      thread_local std::vector<std::size_t> starts;
      order_by_rows(spans_, scratch, starts);
    }
  }
  std::size_t out = 0;
  for (std::size_t i = 1; i < spans_.size(); ++i) {
    span& last = spans_[out];
    const span& s = spans_[i];
    if (s.y == last.y && s.x0 <= last.x1) {
      last.x1 = std::max(last.x1, s.x1);
    } else {
      spans_[++out] = s;
    }
  }
  spans_.resize(out + 1);
}

void span_set::append(const span_set& other) {
  spans_.insert(spans_.end(), other.spans_.begin(), other.spans_.end());
}

span_set intersect(const span_set& a, const span_set& b) {
  span_set out;
  out.set_bounds(std::min(a.width(), b.width()), std::min(a.height(), b.height()));
  const auto& sa = a.spans();
  const auto& sb = b.spans();
  std::size_t i = 0, j = 0;
  while (i < sa.size() && j < sb.size()) {
    const span& p = sa[i];
    const span& q = sb[j];
    if (p.y != q.y) {
      (p.y < q.y ? i : j)++;
      continue;
    }
    out.add(p.y, std::max(p.x0, q.x0), std::min(p.x1, q.x1));
    (p.x1 < q.x1 ? i : j)++;
  }
  return out;
}

raster* target_raster(const device_context& dc) {
  switch (dc.target) {
    case dc_target::window: return internal::deferred_or_client_raster(dc.window);
    case dc_target::screen: return internal::overlay_raster();
    case dc_target::raster: return dc.image;
  }
  return nullptr;
}

namespace {

// Rounded quotient, halves away from zero.
std::int64_t divide_rounded(std::int64_t num, std::int64_t den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

int clamp_device(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, -device_limit, device_limit));
}

}  // namespace

point to_device(const device_context& dc, int x, int y) {
  if (dc.map_mode != mm::anisotropic) return {clamp_device(x), clamp_device(y)};
  const std::int64_t dx =
      divide_rounded((std::int64_t{x} - dc.window_org.x) * dc.viewport_ext.x, dc.window_ext.x) +
      dc.viewport_org.x;
  const std::int64_t dy =
      divide_rounded((std::int64_t{y} - dc.window_org.y) * dc.viewport_ext.y, dc.window_ext.y) +
      dc.viewport_org.y;
  return {clamp_device(dx), clamp_device(dy)};
}

int device_width(const device_context& dc, int logical_width) {
  std::int64_t w = logical_width;
  if (dc.map_mode == mm::anisotropic) {
    w = divide_rounded(w * std::abs(dc.viewport_ext.x), std::abs(dc.window_ext.x));
  }
  return static_cast<int>(std::clamp<std::int64_t>(w, 1, device_limit));
}

std::uint32_t resolve_colour(const device_context& dc, colour_value c) {
  if ((c >> 24) == 0x01) {
    const gdi_object* palette = find_object(dc.palette, object_kind::palette);
    const std::size_t index = c & 0xFFFF;
    // The default palette gives no colours to index values.
    if (palette == nullptr || palette->is_stock || index >= palette->entries.size()) return 0;
    const palette_entry& e = palette->entries[index];
    return (std::uint32_t{e.red} << 16) | (std::uint32_t{e.green} << 8) | e.blue;
  }
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

colour_value colour_of_pixel(std::uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// Named operations as their names say; the other codes 1 to 16 by the
// system's truth table, bit k of (code - 1) giving the result for pen bit
// and pixel bit (k = 2 pen + pixel).
std::uint32_t apply_rop(int rop2, std::uint32_t d, std::uint32_t p) {
  constexpr std::uint32_t rgb = 0xFFFFFF;
  switch (rop2) {
    case r2::copy_pen: return p;
    case r2::xor_pen: return d ^ p;
    case r2::nop: return d;
    case r2::not_: return d ^ rgb;
    case r2::black: return 0;
    case r2::white: return rgb;
    case r2::not_pen: return ~p & rgb;
    default: break;
  }
  const int table = rop2 - 1;
  std::uint32_t out = 0;
  if (table & 1) out |= ~p & ~d;
  if (table & 2) out |= ~p & d;
  if (table & 4) out |= p & ~d;
  if (table & 8) out |= p & d;
  return out & rgb;
}

bool inside_clip(const device_context& dc, int x, int y) {
  if (!dc.has_clip) return true;
  const auto& spans = dc.clip.spans();
  auto it = std::lower_bound(
      spans.begin(), spans.end(), span{y, x, x},
      [](const span& a, const span& b) { return a.y != b.y ? a.y < b.y : a.x1 <= b.x0; });
  return it != spans.end() && it->y == y && it->x0 <= x && x < it->x1;
}

void note_painted(device_context& dc, raster& image) {
  image.dirty = true;
  if (dc.target == dc_target::window) internal::note_drawn(dc.window);
  if (dc.target == dc_target::screen) internal::note_drawn(0);
}

namespace {

void paint_span(raster& image, int rop, std::uint32_t rgb, int y, int x0, int x1) {
  std::uint32_t* row = image.row(y);
  switch (rop) {
    case r2::copy_pen: std::fill(row + x0, row + x1, rgb); return;
    case r2::nop: return;
    case r2::xor_pen:
      for (int x = x0; x < x1; ++x) row[x] ^= rgb;
      return;
    default:
      for (int x = x0; x < x1; ++x) row[x] = apply_rop(rop, row[x], rgb);
  }
}

}  // namespace

void emit(device_context& dc, raster& image, span_set& pixels, std::uint32_t rgb) {
  pixels.normalise();
  if (dc.path_open) {
    dc.path.append(pixels);
    return;
  }
  if (pixels.empty()) return;
  // The set was bounded by the raster when it was made; a raster resized in
  // between is guarded here.
  const int w = image.width(), h = image.height();
  auto paint = [&](int y, int x0, int x1) {
    if (y >= h) return;
    x1 = std::min(x1, w);
    if (x0 < x1) paint_span(image, dc.rop2, rgb, y, x0, x1);
  };
  if (dc.has_clip) {
    const span_set visible = intersect(pixels, dc.clip);
    for (const span& s : visible.spans()) paint(s.y, s.x0, s.x1);
  } else {
    for (const span& s : pixels.spans()) paint(s.y, s.x0, s.x1);
  }
  note_painted(dc, image);
}

}  // namespace hf::platform::display::gdi
