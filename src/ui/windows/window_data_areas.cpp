// Position, length and re-creation of one data area of the current picture
// window.
#include "ui/windows/window_data_areas.h"

#include <algorithm>
#include <array>
#include <limits>

namespace hf::ui {
namespace window_data_areas_detail {

bool area_in_range(int32_t n, int32_t s) { return n >= 1 && n <= 3 && s >= 1 && s <= 2; }

int32_t window_of(const window_data_context& c) {
  return c.window >= 1 && c.window <= picture_window_count ? c.window : 1;
}

window_data_record& record_of(window_data_context& c, int32_t s) {
  return c.slots.records[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(window_of(c) - 1)];
}

}  // namespace window_data_areas_detail

int32_t save_window_data(window_data_context& c, int32_t n, int32_t s) {
  if (!window_data_areas_detail::area_in_range(n, s)) return 0;
  return window_data_offset(c, n, s);
}

int32_t select_window_data(window_data_context& c, int32_t n, int32_t s) {
  if (!window_data_areas_detail::area_in_range(n, s)) return 0;
  return window_data_capacity(c, n, s);
}

bool restore_window_data(window_data_context& c, int32_t n, int32_t length, int32_t s) {
  using namespace window_data_areas_detail;
  if (!area_in_range(n, s)) return false;
  const int64_t wanted = std::max<int64_t>(length, 0);
  const int64_t even = wanted + wanted % 2;
  if (even > std::numeric_limits<int32_t>::max() - 1) return false;
  // Lays out any pending growth first, so the sizes name the words in place.
  (void)window_data_capacity(c, n, s);
  window_data_record& r = record_of(c, s);
  const auto slot = static_cast<run::ws_slot>(current_window_data_slot(c));
  std::array<int32_t, 3> sizes = r.size;
  sizes[static_cast<std::size_t>(n - 1)] = static_cast<int32_t>(even);
  const int64_t total = int64_t{sizes[0]} + sizes[1] + sizes[2];
  if (total > std::numeric_limits<int32_t>::max()) return false;

  // In place: the areas before n keep their words, those after it move by
  // the change of its size, area n reads 0, and so does every word the old
  // array did not hold.
  const int64_t old_length = c.ws.get_ws_array_length(slot);
  const int64_t old_capacity = c.ws.get_ws_array_capacity(slot);
  const int64_t start = int64_t{r.size[0]} * (n > 1) + int64_t{r.size[1]} * (n > 2);
  const int64_t tail_from = start + r.size[static_cast<std::size_t>(n - 1)];
  const int64_t tail_to = start + even;
  const int64_t tail_count = std::max<int64_t>(0, total - tail_to);
  const int64_t held = std::clamp<int64_t>(old_length - tail_from, 0, tail_count);
  if (total > old_length && !c.ws.resize_ws_array(slot, total)) return false;
  const std::span<int32_t> a = c.ws.array(slot);
  if (tail_to < tail_from) {
    std::copy_n(a.begin() + tail_from, held, a.begin() + tail_to);
  } else if (tail_to > tail_from) {
    std::copy_backward(a.begin() + tail_from, a.begin() + tail_from + held, a.begin() + tail_to + held);
  }
  const auto clear = [&a](int64_t first, int64_t count) {
    first = std::clamp<int64_t>(first, 0, static_cast<int64_t>(a.size()));
    count = std::clamp<int64_t>(count, 0, static_cast<int64_t>(a.size()) - first);
    std::fill_n(a.begin() + first, count, 0);
  };
  clear(old_length, start - old_length);
  // The words the growth added beyond the old capacity read 0 already, so a
  // large fresh area is not written (nor its pages touched) here.
  clear(start, std::min(even, old_capacity - start));
  clear(tail_to + held, tail_count - held);
  if (total < old_length && !c.ws.resize_ws_array(slot, total)) return false;
  r.state = data_laid_out;
  r.size = sizes;
  r.request = {};
  return true;
}

std::span<int32_t> window_data_words(window_data_context& c, int32_t n, int32_t s) {
  if (!window_data_areas_detail::area_in_range(n, s)) return {};
  const int32_t length = window_data_capacity(c, n, s);
  const int32_t offset = window_data_offset(c, n, s);
  const auto slot = static_cast<run::ws_slot>(current_window_data_slot(c));
  const int64_t start = int64_t{offset} - c.ws.get_ws_array_offset(slot);
  const std::span<int32_t> a = c.ws.array(slot);
  if (start < 0 || start + length > static_cast<int64_t>(a.size())) return {};
  return a.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

}  // namespace hf::ui
