// Per-window drawing data: each picture window w (1 to 8) keeps one array of
// the work space (slot 137 + w) in three consecutive parts that grow on their
// own. Two layout records per window describe it, group 1 for the part phase
// and group 2 for the merge-phase pictures; a phase uses one group at a time.
// Growth is asked for at once or lazily; a lazy request is laid out at the
// next access, keeping every part's data in place and zeroing its new tail.
#pragma once

#include <array>
#include <cstdint>

#include "run/work_space/work_space.h"
#include "ui/windows/picture_window_records.h"

namespace hf::ui {

inline constexpr int32_t data_laid_out = 1783758734;
inline constexpr int32_t data_relayout_pending = 1783758735;
inline constexpr int32_t default_picture_work_length = 155653;

struct window_data_record {
  int32_t state = 0;  // neither value above: never used
  std::array<int32_t, 3> size{};
  std::array<int32_t, 3> request{};
};

struct window_data_slots {
  // records[s - 1][w - 1]: group s of picture window w.
  std::array<std::array<window_data_record, picture_window_count>, 2> records{};
};

// What the operations act on: the current picture window (0 is taken as 1).
struct window_data_context {
  window_data_slots& slots;
  run::work_space& ws;
  int32_t window = 0;
};

// 138 for window 0, else 137 + w.
int32_t window_data_slot_of(int32_t w);
int32_t current_window_data_slot(const window_data_context& c);

// Capacity (the larger of size and request) and work-space offset of part k
// of group s; a pending re-layout is carried out first.
int32_t window_data_capacity(window_data_context& c, int32_t k, int32_t s);
int32_t window_data_offset(window_data_context& c, int32_t k, int32_t s);
// Lazy: records the request and the array's new length; the data move at the
// next access, after the work space was re-laid.
void request_window_data(window_data_context& c, int32_t k, int32_t n, int32_t s);
// At once: the array is resized and the data moved now.
void reserve_window_data(window_data_context& c, int32_t k, int32_t n, int32_t s);
void relayout_window_data(window_data_context& c, int32_t s);

int32_t picture_data_offset(window_data_context& c);
int32_t picture_data_capacity(window_data_context& c);
void reserve_picture_data(window_data_context& c, int32_t n);

// phase_word: 3 (or 10) part phase, 4 merge phase. In the part phase the
// current window's array becomes a copy of source's; in the merge phase part
// 1 of group 2 is made to hold the picture work length.
void copy_window_data(window_data_context& c, int32_t source, int32_t phase_word,
                      int32_t picture_work_length = default_picture_work_length);
// Part phase: every open picture window gets the same part capacities (part
// 1 at least the picture work length); the work space is re-laid when any
// array grew.
void balance_window_data(window_data_context& c, const picture_windows& pw, int32_t phase_word,
                         int32_t picture_work_length = default_picture_work_length);

}  // namespace hf::ui
