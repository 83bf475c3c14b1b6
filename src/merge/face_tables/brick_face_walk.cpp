// The walk of the brick file for the four-node face table: the faces of one
// brick, and the file split into stretches that the workers read and scan
// side by side, joined in order on the calling thread.
#include "merge/face_tables/brick_face_walk.h"

#include <algorithm>

#include "merge/face_tables/brick_faces.h"
#include "merge/face_tables/face_build_support.h"
#include "run/utilities/parallel_rows.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

// Records a worker reads at a time, and the fewest records a stretch of its own.
constexpr int32_t records_a_read = 4096;
constexpr int32_t min_records_a_stretch = 32768;

bool is_marked(const run::element_record& r) { return (r[9] & run::group_orientation_mark) != 0; }

// A marked brick whose volume decided the orientation: live, the live bricks
// of the stretch before its record.
struct decision_mark {
  int32_t live = 0;
  float volume = 0.0f;
};

// One stretch of records [first, last) (from 0), scanned without knowing the
// orientation decision at its start: the faces of the bricks before its first
// decision mark are kept both as read and as turned, those after it as the
// stretch's own marks decide. Ordinals count the live bricks of the stretch
// from 1 and the part field is 0: the join sets both.
struct stretch_walk {
  int32_t first = 0;
  int32_t last = 0;
  int32_t live = 0;
  int32_t last_live_record = 0;  // the record number (from 1) of its last live brick; 0 for none
  std::vector<decision_mark> marks;
  std::vector<int32_t> as_read, as_turned, decided;
  int status = run::io_ok;
};

// The faces of one live brick as the walk forms them, turned or not.
void add_live_brick(std::vector<int32_t>& words, run::element_record e, bool turn, int32_t ordinal) {
  std::array<int32_t, 6> flags{};
  for (std::size_t k = 0; k < 6; ++k) flags[k] = (e[9] >> k) & 1;
  if (turn) {
    std::swap_ranges(e.begin(), e.begin() + 4, e.begin() + 4);
    std::swap(flags[4], flags[5]);
  }
  append_brick_face_records(words, e, flags, 0, ordinal);
}

void scan_stretch(const run::run_context& rc, const run::brick_record_file& file,
                  const face_support::node_coordinate_spans& xyz, stretch_walk& w) {
  std::vector<run::element_record> block(static_cast<std::size_t>(std::min(records_a_read, w.last - w.first)));
  bool decided = false;
  float decision = 0.0f;
  for (int32_t at = w.first; at < w.last; at += records_a_read) {
    const auto n = static_cast<std::size_t>(std::min(records_a_read, w.last - at));
    w.status = file.read_records_after_flush(at + 1, std::span(block).first(n));
    if (w.status != run::io_ok) return;
    for (std::size_t i = 0; i < n; ++i) {
      const run::element_record& r = block[i];
      float volume = 0.0f;
      if (is_marked(r) && run::element_signed_volume(r, xyz.x, xyz.y, xyz.z, volume)) {
        w.marks.push_back({w.live, volume});
        decided = true;
        decision = volume;
      }
      if (r[8] < 1) continue;
      ++w.live;
      w.last_live_record = at + static_cast<int32_t>(i) + 1;
      if (face_support::leaves_out_material(rc, r[8]) || (r[9] & face_support::face_flag_bits) == 0) continue;
      if (decided) {
        add_live_brick(w.decided, r, decision < 0.0f, w.live);
      } else {
        add_live_brick(w.as_read, r, false, w.live);
        add_live_brick(w.as_turned, r, true, w.live);
      }
    }
  }
}

// The record number of the count-th live brick of the stretch (count from
// 1, within its live bricks); 0 after a failed read, which is reported.
int32_t live_brick_record(const run::brick_record_file& file, const stretch_walk& w, int32_t count) {
  std::vector<run::element_record> block(static_cast<std::size_t>(std::min(records_a_read, w.last - w.first)));
  for (int32_t at = w.first; at < w.last; at += records_a_read) {
    const auto n = static_cast<std::size_t>(std::min(records_a_read, w.last - at));
    if (const int status = file.read_records_after_flush(at + 1, std::span(block).first(n)); status != run::io_ok) {
      file.report_read_status(status);
      return 0;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (block[i][8] >= 1 && --count == 0) return at + static_cast<int32_t>(i) + 1;
    }
  }
  return w.last;
}

// The part of each ordinal: the running ends of the part ranges.
class part_of_ordinal {
 public:
  part_of_ordinal(const run::work_space& ws, int32_t part_count) {
    int64_t end = 0;
    for (int32_t p = 1; p <= part_count; ++p) {
      end += face_support::part_element_range(ws, p, run::first_word(run::part_range::bricks)).size();
      ends_.push_back(end);
    }
  }
  int64_t slots() const { return ends_.empty() ? 0 : ends_.back(); }
  // Ordinals come in increasing order.
  int32_t operator()(int64_t ordinal) {
    while (part_ < ends_.size() && ordinal > ends_[part_]) ++part_;
    return static_cast<int32_t>(part_ + 1);
  }

 private:
  std::vector<int64_t> ends_;
  std::size_t part_ = 0;
};

// Appends the faces of one stretch whose ordinals, after the live bricks
// before the stretch, are within the slots.
void join_faces(std::vector<int32_t>& words, const std::vector<int32_t>& faces, int64_t live_before, int64_t slots,
                part_of_ordinal& part_of) {
  for (std::size_t at = 0; at < faces.size(); at += face_record_words) {
    const int64_t ordinal = live_before + faces[at + 5];
    if (ordinal > slots) return;
    const auto part = static_cast<uint32_t>(part_of(ordinal)) & packed_material_mask;
    words.insert(words.end(), faces.begin() + static_cast<std::ptrdiff_t>(at),
                 faces.begin() + static_cast<std::ptrdiff_t>(at + face_record_words));
    words[words.size() - 2] = static_cast<int32_t>(static_cast<uint32_t>(words[words.size() - 2]) | (part << packed_part_shift));
    words.back() = static_cast<int32_t>(ordinal);
  }
}

}  // namespace

void append_brick_face_records(std::vector<int32_t>& words, const run::element_record& e,
                               const std::array<int32_t, 6>& flags, int32_t part, int32_t ordinal) {
  for (std::size_t k = 0; k < 6; ++k) {
    if (flags[k] != 1) continue;
    const brick_face_row& row = brick_face_rows[k];
    std::array<int32_t, 4> c{};
    for (std::size_t t = 0; t < 4; ++t) c[t] = e[static_cast<std::size_t>(row.corners[t] - 1)];
    std::size_t j = 0;  // the last position of the smallest node
    for (std::size_t t = 1; t < 4; ++t) {
      if (c[t] <= c[j]) j = t;
    }
    std::array<int32_t, 4> edges{};
    std::array<int32_t, 4> corners{};
    for (std::size_t t = 0; t < 4; ++t) {
      corners[t] = c[(j + t) % 4];
      edges[t] = flags[static_cast<std::size_t>(row.across[(j + t) % 4] - 1)];
    }
    const int32_t m = static_cast<int32_t>(k / 2) + 1;
    const int32_t code = (j % 2 == 0) ? 2 * m - 1 : 2 * m;
    words.insert(words.end(), corners.begin(), corners.end());
    words.push_back(pack_face_word(e[8], part, code, edges));
    words.push_back(ordinal);
  }
}

face_table_status walk_brick_faces(run::run_context& rc, int32_t part_count, int32_t node_count,
                                   std::vector<int32_t>& words) {
  run::brick_record_file& file = rc.scratch.bricks;
  file.rewind();
  part_of_ordinal part_of(rc.ws, part_count);
  const int64_t slots = part_of.slots();
  const int32_t records = file.size();
  if (slots <= 0 || records <= 0) return face_table_status::built;
  if (file.flush_for_shared_reads() != run::io_ok) return face_table_status::read_failed;

  // The stretches, one a worker; nothing below writes the work space, so the
  // node table stays where it is.
  face_support::node_coordinates spare;
  const face_support::node_coordinate_spans xyz = face_support::node_coordinates_in_place(rc.ws, node_count, spare);
  const int32_t threads = run::resolve_thread_count(rc.thread_count);
  const int32_t count = std::clamp((records + min_records_a_stretch - 1) / min_records_a_stretch, 1, std::max(threads, 1));
  std::vector<stretch_walk> stretches(static_cast<std::size_t>(count));
  for (int32_t s = 0; s < count; ++s) {
    stretches[static_cast<std::size_t>(s)].first = static_cast<int32_t>(int64_t{s} * records / count);
    stretches[static_cast<std::size_t>(s)].last = static_cast<int32_t>(int64_t{s + 1} * records / count);
  }
  run::for_each_row_chunk(threads, count, 1, [&](int32_t first, int32_t last) {
    for (int32_t s = first; s < last; ++s) scan_stretch(rc, file, xyz, stretches[static_cast<std::size_t>(s)]);
  });

  // In file order: a stretch takes the decision the marks before it left,
  // and the walk ends at the live brick that fills the last slot.
  float decision = file.orientation_decision();
  int64_t live_before = 0;
  int32_t position = 0;
  for (const stretch_walk& w : stretches) {
    if (w.status != run::io_ok) {
      file.report_read_status(w.status);
      return face_table_status::read_failed;
    }
    join_faces(words, decision < 0.0f ? w.as_turned : w.as_read, live_before, slots, part_of);
    join_faces(words, w.decided, live_before, slots, part_of);
    for (const decision_mark& m : w.marks) {
      if (live_before + m.live < slots) decision = m.volume;
    }
    if (live_before + w.live >= slots) {
      position = w.live + live_before == slots ? w.last_live_record
                                               : live_brick_record(file, w, static_cast<int32_t>(slots - live_before));
      if (position == 0) return face_table_status::read_failed;
      break;
    }
    live_before += w.live;
    position = w.last;
  }
  file.set_orientation_decision(decision);
  file.set_position(position);
  return face_table_status::built;
}

}  // namespace hf::merge
