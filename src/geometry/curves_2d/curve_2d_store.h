// The 2D curve store: numbered polylines of the (x, z) plane kept in two
// work-space arrays, one curve2d_record per number and one pool of points.
// The store opens curves, appends points to the current one, grows the pool,
// deletes curves and moves the pool when points are deleted or inserted.
//
// curve2d_record: 5 words a curve in run::ws_slot::curve2d_records, curve n at words
// 5(n - 1) + 1 to 5n.
//   WORD  CONTENT
//    1    first data word: the word of run::ws_slot::curve2d_data holding the x of the
//         curve's first point; 0 when never opened or deleted
//    2    point count
//   3-5   reserved
// Point k of a curve lies at words w1 + 2k - 2 (x) and w1 + 2k - 1 (z). The
// points of one curve are contiguous; the pool is compacted only by point
// deletion and insertion.
//
// Offsets into the work space are fetched again after every call that may
// grow an array.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "run/work_space/work_space.h"

namespace hf::geometry {

struct line_editor_session;

inline constexpr int curve2d_record_words = 5;
// Room check: the pool grows by this many words when fewer than
// room_check_margin_words are left.
inline constexpr int32_t pool_growth_words = 5000;
inline constexpr int32_t room_check_margin_words = 2500;
inline constexpr int max_polar_entries = 360;

struct point_2d {
  float x = 0;
  float z = 0;
  bool operator==(const point_2d&) const = default;
};

// The polar table of ltbc and ltbo, kept from one command to the next.
struct polar_table {
  int32_t count = 0;
  float scale = 1.0f;
  std::array<float, max_polar_entries> radius{};
  std::array<float, max_polar_entries> angle{};  // degrees
};

// The counters of the store and the polar table; all zero at the start of a
// run.
struct curve_2d_state {
  int32_t curve2d_count = 0;            // highest curve number in use
  int32_t current_2d_curve = 0;         // the curve segment commands append to; 0 none
  int32_t current_2d_curve_points = 0;  // points of the current curve while it is built
  int32_t curve2d_data_top = 0;         // next word of the pool an append writes
  int32_t curve2d_data_length = 0;      // length requested for the pool
  polar_table polar;
  // Raised by every change of a curve's record or points, never lowered,
  // so that what is derived from a curve can tell it is out of date.
  uint64_t revision = 0;
  // The line editor that edld loads curves into (the program's one, set at
  // start-up and kept across runs); null: edld is refused.
  line_editor_session* line_editor = nullptr;

  void reset_for_run() {
    const uint64_t next = revision + 1;
    line_editor_session* const editor = line_editor;
    *this = curve_2d_state{};
    revision = next;
    line_editor = editor;
  }
};

class curve_2d_store {
 public:
  curve_2d_store(run::work_space& ws, curve_2d_state& st) : ws_(ws), st_(st) {}

  curve_2d_state& state() { return st_; }
  run::work_space& ws() { return ws_; }

  // Record words of curve n (1 to curve2d_count); 0 outside.
  int32_t first_word(int32_t n) const;
  int32_t point_count(int32_t n) const;
  void set_record(int32_t n, int32_t first, int32_t count);
  void set_point_count(int32_t n, int32_t count);

  // True when run::ws_slot::curve2d_records can ever hold `count` records.
  bool can_hold_curves(int64_t count) const;
  // Raises curve2d_count to at least count, the new records reading empty.
  [[nodiscard]] bool size_headers(int32_t count);
  // Opens curve n (n >= 1) with an empty point list and makes it current.
  [[nodiscard]] bool open_curve(int32_t n);
  // Grows the pool when fewer than room_check_margin_words are left.
  [[nodiscard]] bool room_check();
  // Makes words up to curve2d_data_top + extra usable.
  [[nodiscard]] bool reserve_words(int64_t extra);
  // Whether n more points fit the pool, as it is or grown within what the
  // work space can still give; never more points than the work space, at its
  // present length, holds words for. Changes nothing.
  [[nodiscard]] bool has_room_for_points(int64_t n) const;

  // Appends to the current curve; false when the pool cannot grow.
  [[nodiscard]] bool append(float x, float z);
  [[nodiscard]] bool append(const point_2d& p) { return append(p.x, p.z); }
  [[nodiscard]] bool append_all(std::span<const point_2d> points);
  // The last point appended (back 0) or one before it (back 1).
  point_2d last_point(int back = 0) const;
  void replace_last_point(const point_2d& p);
  void remove_last_point();
  // Word 2 of the current curve := current_2d_curve_points.
  void close_segment();

  // Point k (from 1) of curve n, and a copy of all its points.
  point_2d point(int32_t n, int32_t k) const;
  void set_point(int32_t n, int32_t k, const point_2d& p);
  std::vector<point_2d> points(int32_t n) const;

  // delld: forgets curve n (1 to curve2d_count); otherwise nothing.
  void delete_2d_curve(int32_t n);
  // Deletes points k1 to k2 of curve n, moving the later pool words down.
  void delete_points(int32_t n, int32_t k1, int32_t k2);
  // Inserts the points after point k of curve n (k = 0: before the first).
  [[nodiscard]] bool insert_points(int32_t n, int32_t k, std::span<const point_2d> points);

 private:
  float pool_real(int64_t word) const;
  void set_pool_real(int64_t word, float value);

  run::work_space& ws_;
  curve_2d_state& st_;
};

}  // namespace hf::geometry
