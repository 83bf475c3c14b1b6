// Position, length and re-creation of one data area of the current picture
// window.
#include "ui/windows/window_data_areas.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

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

  // The other areas' words, in their new places.
  const std::span<const int32_t> old = c.ws.array(slot);
  std::vector<int32_t> fresh(static_cast<std::size_t>(total), 0);
  int64_t from = 0, to = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    if (static_cast<int32_t>(k) != n - 1) {
      const int64_t count = std::min<int64_t>(r.size[k], std::max<int64_t>(0, static_cast<int64_t>(old.size()) - from));
      std::copy_n(old.begin() + from, count, fresh.begin() + to);
    }
    from += r.size[k];
    to += sizes[k];
  }
  if (!c.ws.resize_ws_array(slot, total)) return false;
  const std::span<int32_t> now = c.ws.array(slot);
  std::copy_n(fresh.begin(), std::min(fresh.size(), now.size()), now.begin());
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
