// Rectangle outlines: the closed outlines of many axis-aligned boxes drawn
// with the selected pen. A 1-pixel pen outside a clip and a path paints the
// borders straight into the raster, through a bit plane for exclusive-or and
// copy; wider pens, clips and paths take the general stroke box by box.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/display/gdi_state.h"
#include "platform/display/shape_strokes.h"

namespace hf::platform::display {
namespace gdi {
namespace {

// One axis of to_device for many points: a mapping of scale +1 or -1 is
// worked without a division (the rounded quotient is then exact); any other
// goes through to_device itself.
struct box_device_axis {
  bool direct = true;
  std::int64_t sign = 1, offset = 0;
  int to_device(const device_context& dc, int v, bool along_x) const {
    if (!direct) {
      const point p = gdi::to_device(dc, along_x ? v : 0, along_x ? 0 : v);
      return along_x ? p.x : p.y;
    }
    return static_cast<int>(std::clamp<std::int64_t>(sign * v + offset, -device_limit, device_limit));
  }
};

box_device_axis box_axis_of(const device_context& dc, bool along_x) {
  box_device_axis a;
  if (dc.map_mode != mm::anisotropic) return a;
  const int we = along_x ? dc.window_ext.x : dc.window_ext.y;
  const int ve = along_x ? dc.viewport_ext.x : dc.viewport_ext.y;
  const int wo = along_x ? dc.window_org.x : dc.window_org.y;
  const int vo = along_x ? dc.viewport_org.x : dc.viewport_org.y;
  if (we == 0 || (ve != we && ve != -static_cast<std::int64_t>(we))) {
    a.direct = false;
    return a;
  }
  a.sign = ve == we ? 1 : -1;
  a.offset = vo - a.sign * wo;
  return a;
}

// The device box of a logical box under the two axes: false when it is a
// single point or lies wholly off the w x h raster.
struct device_box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
bool device_box_of(const device_context& dc, const box_device_axis& ax, const box_device_axis& ay, const rect& r, int w,
                   int h, device_box& b) {
  // The mapping is separable, so the device corners are the box's own.
  const int xa = ax.to_device(dc, r.left, true), xb = ax.to_device(dc, r.right, true);
  const int ya = ay.to_device(dc, r.top, false), yb = ay.to_device(dc, r.bottom, false);
  if (xa == xb && ya == yb) return false;
  b = {std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)};
  return !(b.x1 < 0 || b.x0 >= w || b.y1 < 0 || b.y0 >= h);
}

// Pixel operations of the box painter, one type each so that the loops
// carry no test of the operation.
struct box_xor_pixel {
  std::uint32_t rgb;
  void operator()(std::uint32_t& d) const { d ^= rgb; }
};
struct box_copy_pixel {
  std::uint32_t rgb;
  void operator()(std::uint32_t& d) const { d = rgb; }
};
struct box_rop_pixel {
  int rop;
  std::uint32_t rgb;
  void operator()(std::uint32_t& d) const { d = apply_rop(rop, d, rgb); }
};

// The closed outlines of axis-aligned logical boxes drawn with a 1-pixel
// pen straight into the raster. The four thin lines of a box cover its
// border exactly (every corner starts one of them), or nothing when the box
// is a single point; clipped to the raster as a pixel set would be. Returns
// whether a pixel was painted.
template <typename Op>
bool paint_box_borders(const device_context& dc, raster& image, const rect* boxes, int count, Op put) {
  const box_device_axis ax = box_axis_of(dc, true), ay = box_axis_of(dc, false);
  const int w = image.width(), h = image.height();
  bool painted = false;
  for (int i = 0; i < count; ++i) {
    device_box b;
    if (!device_box_of(dc, ax, ay, boxes[i], w, h, b)) continue;
    const int x0 = b.x0, x1 = b.x1, y0 = b.y0, y1 = b.y1;
    if (x0 >= 0 && x1 < w && y0 >= 0 && y1 < h) {  // the common case: wholly inside
      painted = true;
      std::uint32_t* row = image.row(y0);
      for (int x = x0; x <= x1; ++x) put(row[x]);
      if (y1 == y0) continue;
      for (int y = y0 + 1; y < y1; ++y) {
        row = image.row(y);
        put(row[x0]);
        if (x1 != x0) put(row[x1]);
      }
      row = image.row(y1);
      for (int x = x0; x <= x1; ++x) put(row[x]);
      continue;
    }
    const int lo = std::max(x0, 0), hi = std::min(x1, w - 1);
    const bool left_in = x0 >= 0, right_in = x1 != x0 && x1 < w;
    const int top = std::max(y0, 0), bottom = std::min(y1, h - 1);
    for (int y = top; y <= bottom; ++y) {
      std::uint32_t* row = image.row(y);
      if (y == y0 || y == y1) {
        for (int x = lo; x <= hi; ++x) put(row[x]);
        painted = true;
        continue;
      }
      if (left_in) put(row[x0]);
      if (right_in) put(row[x1]);
      painted = painted || left_in || right_in;
    }
  }
  return painted;
}

// Exclusive-or and copy of one colour depend only on how often each pixel is
// painted (its parity, or whether at all), not on the order. So many boxes
// are first counted into a bit plane of the raster (a toggle or a set per
// pixel, a word at a time along rows), then the plane is applied to the
// raster once and left clear for the next call.
class box_bit_plane {
 public:
  void fit(int width, int height) {
    const std::size_t stride = (static_cast<std::size_t>(width) + 63) / 64;
    if (stride != stride_ || height != height_) {
      stride_ = stride;
      height_ = height;
      bits_.assign(stride * static_cast<std::size_t>(height), 0);
    }
    y_lo_ = height;
    y_hi_ = -1;
    k_lo_ = stride;
    k_hi_ = 0;
  }
  // Counts the borders of the boxes (as paint_box_borders takes them) into
  // the plane: toggled for exclusive-or, set for copy. Returns whether a
  // pixel was marked. The plane's words are worked through locals, which
  // their stores cannot alias.
  template <bool Toggle>
  bool mark_borders(const device_context& dc, int w, int h, const rect* boxes, int count);

  // Paints every marked pixel with put and clears the plane.
  template <typename Op>
  void paint(raster& image, Op put) {
    std::uint64_t* const bits = bits_.data();
    const std::size_t stride = stride_, k_lo = k_lo_, k_hi = k_hi_;
    const int y_lo = y_lo_, y_hi = y_hi_;
    for (int y = y_lo; y <= y_hi; ++y) {
      std::uint64_t* row = bits + static_cast<std::size_t>(y) * stride;
      std::uint32_t* pixels = nullptr;
      for (std::size_t k = k_lo; k <= k_hi; ++k) {
        std::uint64_t b = row[k];
        if (b == 0) continue;
        row[k] = 0;
        if (pixels == nullptr) pixels = image.row(y);
        const std::size_t base = k * 64;
        while (b != 0) {
          put(pixels[base + static_cast<std::size_t>(std::countr_zero(b))]);
          b &= b - 1;
        }
      }
    }
  }

 private:
  template <bool Toggle>
  static void apply(std::uint64_t& w, std::uint64_t m) {
    if constexpr (Toggle) {
      w ^= m;
    } else {
      w |= m;
    }
  }
  std::vector<std::uint64_t> bits_;
  std::size_t stride_ = 0;
  int height_ = 0;
  int y_lo_ = 0, y_hi_ = -1;
  std::size_t k_lo_ = 0, k_hi_ = 0;
};

template <bool Toggle>
bool box_bit_plane::mark_borders(const device_context& dc, int w, int h, const rect* boxes, int count) {
  const box_device_axis ax = box_axis_of(dc, true), ay = box_axis_of(dc, false);
  std::uint64_t* const bits = bits_.data();
  const std::size_t stride = stride_;
  int y_lo = y_lo_, y_hi = y_hi_;
  std::size_t k_lo = k_lo_, k_hi = k_hi_;
  const auto mark = [bits, stride](int y, int lo, int hi) {
    std::uint64_t* row = bits + static_cast<std::size_t>(y) * stride;
    const std::size_t kl = static_cast<std::size_t>(lo) >> 6, kh = static_cast<std::size_t>(hi) >> 6;
    const std::uint64_t first = ~std::uint64_t{0} << (lo & 63);
    const std::uint64_t last = ~std::uint64_t{0} >> (63 - (hi & 63));
    if (kl == kh) {
      apply<Toggle>(row[kl], first & last);
      return;
    }
    apply<Toggle>(row[kl], first);
    for (std::size_t k = kl + 1; k < kh; ++k) apply<Toggle>(row[k], ~std::uint64_t{0});
    apply<Toggle>(row[kh], last);
  };
  bool marked = false;
  for (int i = 0; i < count; ++i) {
    device_box b;
    if (!device_box_of(dc, ax, ay, boxes[i], w, h, b)) continue;
    const int x0 = b.x0, x1 = b.x1, y0 = b.y0, y1 = b.y1;
    const int lo = std::max(x0, 0), hi = std::min(x1, w - 1);
    const int top = std::max(y0, 0), bottom = std::min(y1, h - 1);
    // Every mark of the box lies in rows top..bottom, columns lo..hi.
    y_lo = std::min(y_lo, top);
    y_hi = std::max(y_hi, bottom);
    k_lo = std::min(k_lo, static_cast<std::size_t>(lo) >> 6);
    k_hi = std::max(k_hi, static_cast<std::size_t>(hi) >> 6);
    const bool left_in = x0 >= 0, right_in = x1 != x0 && x1 < w;
    if (top == y0) mark(y0, lo, hi);
    if (bottom == y1 && y1 != y0) mark(y1, lo, hi);
    marked = marked || top == y0 || bottom == y1;
    if (!left_in && !right_in) continue;
    const int y_first = std::max(y0 + 1, 0), y_last = std::min(y1 - 1, h - 1);
    if (y_first > y_last) continue;
    marked = true;
    if (left_in && right_in && (x0 >> 6) == (x1 >> 6)) {
      // Both sides in one word: one change a row.
      const std::uint64_t sides = (std::uint64_t{1} << (x0 & 63)) | (std::uint64_t{1} << (x1 & 63));
      std::uint64_t* word = bits + static_cast<std::size_t>(y_first) * stride + (static_cast<std::size_t>(x0) >> 6);
      for (int y = y_first; y <= y_last; ++y, word += stride) apply<Toggle>(*word, sides);
      continue;
    }
    for (int y = y_first; y <= y_last; ++y) {
      if (left_in) mark(y, x0, x0);
      if (right_in) mark(y, x1, x1);
    }
  }
  y_lo_ = y_lo, y_hi_ = y_hi;
  k_lo_ = k_lo, k_hi_ = k_hi;
  return marked;
}

// The boxes come in parts of at most box_part_size from next (into part),
// or all at once from a caller's array (next empty).
constexpr int box_part_size = 1024;

bool draw_rectangle_outlines(dc_handle dc, const rect* given, int given_count,
                             const std::function<int(rect*, int)>* next) {
  stroke_target t;
  if (!drawing_target(dc, t)) return false;
  device_context& c = *t.dc;
  const gdi_object* pen = selected_pen(c);
  if (pen == nullptr || pen->pen_style == ps::null) return true;
  thread_local std::vector<rect> part(box_part_size);
  // Calls f(boxes, count) for every part in turn.
  const auto for_each_part = [&](auto&& f) {
    if (next == nullptr) {
      f(given, given_count);
      return;
    }
    for (;;) {
      const int n = std::min((*next)(part.data(), box_part_size), box_part_size);
      if (n <= 0) return;
      f(part.data(), n);
    }
  };
  if (pen_pixels(c, *pen) > 1 || c.has_clip || c.path_open) {
    // Wide pens, clips and paths take the general stroke, box by box.
    std::vector<point> pts(5);
    for_each_part([&](const rect* boxes, int count) {
      for (int i = 0; i < count; ++i) {
        const rect& r = boxes[i];
        const point corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        for (int k = 0; k < 5; ++k) pts[static_cast<std::size_t>(k)] = to_device(c, corners[k % 4].x, corners[k % 4].y);
        stroke_path(c, *t.image, pts, false);
      }
    });
    return true;
  }
  const std::uint32_t rgb = resolve_colour(c, pen->colour);
  raster& image = *t.image;
  bool painted = false;
  if (c.rop2 == r2::xor_pen || c.rop2 == r2::copy_pen) {
    // One plane for every part, painted once at the end.
    thread_local box_bit_plane plane;
    plane.fit(image.width(), image.height());
    const bool toggle = c.rop2 == r2::xor_pen;
    for_each_part([&](const rect* boxes, int count) {
      const bool marked = toggle ? plane.mark_borders<true>(c, image.width(), image.height(), boxes, count)
                                 : plane.mark_borders<false>(c, image.width(), image.height(), boxes, count);
      painted = marked || painted;
    });
    if (toggle) {
      plane.paint(image, box_xor_pixel{rgb});
    } else {
      plane.paint(image, box_copy_pixel{rgb});
    }
  } else {
    for_each_part([&](const rect* boxes, int count) {
      painted = paint_box_borders(c, image, boxes, count, box_rop_pixel{c.rop2, rgb}) || painted;
    });
  }
  if (painted) note_painted(c, image);
  return true;
}

}  // namespace
}  // namespace gdi

bool rectangle_outlines(dc_handle dc, const rect* boxes, int count) {
  if (boxes == nullptr || count < 1) return false;
  return gdi::draw_rectangle_outlines(dc, boxes, count, nullptr);
}

bool rectangle_outlines(dc_handle dc, const std::function<int(rect* boxes, int capacity)>& next) {
  if (!next) return false;
  return gdi::draw_rectangle_outlines(dc, nullptr, 0, &next);
}

}  // namespace hf::platform::display
