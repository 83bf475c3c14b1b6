// Child window placement: the search for a place of a clone that covers no
// caption and no window with buttons, after the main window shrank.
#include "ui/windows/child_window_placement.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace hf::ui {

namespace {

using platform::window::frame_box;

bool overlap(int l1, int t1, int w1, int h1, int l2, int t2, int w2, int h2) {
  return l1 < l2 + w2 && l2 < l1 + w1 && t1 < t2 + h2 && t2 < t1 + h1;
}

bool overlap(const frame_box& a, const frame_box& b) {
  return overlap(a.left, a.top, a.width, a.height, b.left, b.top, b.width, b.height);
}

// The top border and caption of a frame.
frame_box caption_of(const frame_box& f, int caption_rows) {
  return {f.left, f.top, f.width, std::min(caption_rows, f.height)};
}

// The places tried for a frame of width w and height h: where it lies, the
// area's edges, and beside each neighbour's edges and below its caption.
void add_candidates(std::vector<int>& xs, std::vector<int>& ys, const frame_box& f, int w, int h,
                    std::span<const neighbour_window> neighbours, int width, int height) {
  xs = {f.left, 0, width - w};
  ys = {f.top, 0, height - h};
  for (const neighbour_window& n : neighbours) {
    const frame_box& o = n.frame;
    xs.push_back(o.left - w);
    xs.push_back(o.left + o.width);
    ys.push_back(o.top - h);
    ys.push_back(o.top + o.height);
    ys.push_back(o.top + n.caption_rows);
  }
  const auto keep_inside = [](std::vector<int>& v, int most) {
    std::erase_if(v, [most](int p) { return p < 0 || p > most; });
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
  };
  keep_inside(xs, width - w);
  keep_inside(ys, height - h);
}

}  // namespace

bool is_clear_of_captions(const frame_box& f, int caption_rows, std::span<const neighbour_window> neighbours,
                          over_pictures over) {
  const frame_box own_caption = caption_of(f, caption_rows);
  for (const neighbour_window& n : neighbours) {
    if (overlap(f, caption_of(n.frame, n.caption_rows))) return false;
    if (!n.picture && overlap(f, n.frame)) return false;
    if (overlap(n.frame, own_caption) && !(n.picture && over == over_pictures::raised)) return false;
  }
  return true;
}

std::optional<frame_box> place_clear_of_captions(const frame_box& f, int frame_x, int frame_y, int caption_rows,
                                                 int aspect_x, int aspect_y,
                                                 std::span<const neighbour_window> neighbours, int width, int height,
                                                 int least_side, over_pictures over) {
  const int client_w = f.width - frame_x, client_h = f.height - frame_y;
  if (client_w <= 0 || client_h <= 0 || least_side <= 0) return std::nullopt;
  if (aspect_x <= 0 || aspect_y <= 0) {
    aspect_x = client_w;
    aspect_y = client_h;
  }
  std::vector<int> xs, ys;
  // The client width, widest first; its height follows the aspect.
  for (int cw = std::min(client_w, width - frame_x); cw >= least_side; --cw) {
    const int ch = static_cast<int>(static_cast<long long>(cw) * aspect_y / aspect_x);
    if (ch < least_side || ch > client_h) continue;
    const int w = cw + frame_x, h = ch + frame_y;
    if (w > width || h > height) continue;
    add_candidates(xs, ys, f, w, h, neighbours, width, height);
    std::optional<frame_box> best;
    long long best_distance = 0;
    for (int x : xs) {
      for (int y : ys) {
        const frame_box g{x, y, w, h};
        if (!is_clear_of_captions(g, caption_rows, neighbours, over)) continue;
        const long long distance = std::llabs(static_cast<long long>(x) - f.left) + std::llabs(static_cast<long long>(y) - f.top);
        if (!best || distance < best_distance) {
          best = g;
          best_distance = distance;
        }
      }
    }
    if (best) return best;
  }
  return std::nullopt;
}

}  // namespace hf::ui
