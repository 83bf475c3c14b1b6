// Brick faces of the four-node face table: the face records of one brick, and
// the walk of the brick file in stretches on the workers, a counting pass and
// a pass that writes each face into its final slot of the one table.
#include "merge/face_tables/brick_face_walk.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "merge/face_tables/brick_faces.h"
#include "run/scratch/scratch_record_files.h"
#include "run/utilities/parallel_rows.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

// Records a worker reads at a time (80 KB: below malloc's mapping threshold
// and within the cache), and the fewest records that make a stretch.
constexpr int32_t records_a_read = 2048;
constexpr int32_t min_records_a_stretch = 16384;

bool is_marked(const run::element_record& r) { return (r[9] & run::group_orientation_mark) != 0; }

// One stretch of records [first, last) (from 0). The first pass fills the
// counts and the votes, the calling thread the sums before the stretch and
// the decisions, the second pass what it wrote and where it stopped.
struct brick_stretch {
  int32_t first = 0;
  int32_t last = 0;
  int32_t live = 0;
  int64_t faces = 0;
  // The votes of its records before its first mark (of the group open at
  // its start), and those within it of each group its marks open.
  run::orientation_votes head_votes;
  std::vector<run::orientation_votes> group_votes;
  std::vector<int32_t> group_marks;  // the marked records (from 1)
  int status = run::io_ok;

  int64_t live_before = 0;
  int64_t faces_before = 0;
  float decision = 0.0f;  // the orientation decision at its start
  std::vector<float> group_decisions;  // of the groups its marks open

  int64_t written = 0;
  int32_t stop_record = 0;  // the record (from 1) of the brick that filled the last slot; 0 if none
  float stop_decision = 0.0f;
};

// What both passes read and nothing writes while they run.
struct walk_inputs {
  const run::brick_record_file& file;
  face_support::node_coordinate_spans xyz;
  bool leaves_out_material_2 = false;
  // The groups' decisions are on their marked records: nothing is counted.
  bool decided_on_record = false;
  std::span<const int32_t> stand_in;  // the coordinates as merged (add_orientation_vote)
  std::vector<int64_t> part_ends;  // the running ends of the part ranges: ordinals up to part_ends[p - 1] are part p's
  int64_t slots = 0;

  bool gives_faces(const run::element_record& r) const {
    return (r[9] & face_support::face_flag_bits) != 0 && !(leaves_out_material_2 && r[8] == 2);
  }
};

// Calls visit(record number, record) on the records of the stretch in order
// until it answers false; the status of the reads.
template <typename Visit>
int read_stretch(const walk_inputs& in, const brick_stretch& s, Visit&& visit) {
  std::vector<run::element_record> block(static_cast<std::size_t>(std::min(records_a_read, s.last - s.first)));
  for (int32_t at = s.first; at < s.last; at += records_a_read) {
    const auto n = static_cast<std::size_t>(std::min(records_a_read, s.last - at));
    if (const int status = in.file.read_records_after_flush(at + 1, std::span(block).first(n)); status != run::io_ok) {
      return status;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (!visit(at + static_cast<int32_t>(i) + 1, block[i])) return run::io_ok;
    }
  }
  return run::io_ok;
}

void count_stretch(const walk_inputs& in, brick_stretch& s) {
  s.status = read_stretch(in, s, [&](int32_t record, const run::element_record& r) {
    if (is_marked(r)) {
      s.group_votes.emplace_back();
      s.group_marks.push_back(record);
      if (in.decided_on_record) s.group_decisions.push_back(run::brick_record_file::recorded_decision(r));
    }
    if (!in.decided_on_record) {
      run::orientation_votes& votes = s.group_votes.empty() ? s.head_votes : s.group_votes.back();
      run::add_orientation_vote(r, in.xyz.x, in.xyz.y, in.xyz.z, votes, in.stand_in);
    }
    if (r[8] < 1) return true;
    ++s.live;
    if (in.gives_faces(r)) s.faces += std::popcount(static_cast<uint32_t>(r[9] & face_support::face_flag_bits));
    return true;
  });
}

// The second pass: the faces of the stretch from table word `words`, which
// the first pass made room for.
void write_stretch_faces(const walk_inputs& in, brick_stretch& s, int32_t* words) {
  int64_t ordinal = s.live_before;
  float decision = s.decision;
  std::size_t groups_opened = 0;
  auto part = static_cast<std::size_t>(
      std::lower_bound(in.part_ends.begin(), in.part_ends.end(), ordinal + 1) - in.part_ends.begin());
  s.status = read_stretch(in, s, [&](int32_t record, const run::element_record& r) {
    if (is_marked(r)) decision = s.group_decisions[groups_opened++];
    if (r[8] < 1) return true;
    ++ordinal;
    if (in.gives_faces(r)) {
      while (ordinal > in.part_ends[part]) ++part;
      run::element_record e = r;
      std::array<int32_t, 6> flags{};
      for (std::size_t k = 0; k < 6; ++k) flags[k] = (e[9] >> k) & 1;
      if (decision < 0.0f) {
        std::swap_ranges(e.begin(), e.begin() + 4, e.begin() + 4);
        std::swap(flags[4], flags[5]);
      }
      s.written += form_brick_face_records(e, flags, static_cast<int32_t>(part + 1), static_cast<int32_t>(ordinal),
                                           words + s.written * face_record_words);
    }
    if (ordinal < in.slots) return true;
    s.stop_record = record;
    s.stop_decision = decision;
    return false;
  });
}

// The decisions of the groups, in file order: a group's votes are those of
// its stretch from its mark on, then the heads of the stretches after it up
// to the one with the next mark. decision is the one in force before the
// first mark; each stretch gets the decision at its start. Decisions taken
// from the records (decided_on_record) are kept as the first pass read them.
void decide_groups(std::vector<brick_stretch>& stretches, float decision, bool decided_on_record) {
  float* open = nullptr;  // the decision of the group not yet closed
  run::orientation_votes votes;
  for (brick_stretch& s : stretches) {
    if (decided_on_record) break;
    s.group_decisions.assign(s.group_votes.size(), 0.0f);
    votes += s.head_votes;
    for (std::size_t g = 0; g < s.group_votes.size(); ++g) {
      if (open != nullptr) *open = run::orientation_decision_of(votes);
      open = &s.group_decisions[g];
      votes = s.group_votes[g];
    }
  }
  if (open != nullptr) *open = run::orientation_decision_of(votes);
  for (brick_stretch& s : stretches) {
    s.decision = decision;
    if (!s.group_decisions.empty()) decision = s.group_decisions.back();
  }
}

}  // namespace

int32_t form_brick_face_records(const run::element_record& e, const std::array<int32_t, 6>& flags, int32_t part,
                                int32_t ordinal, int32_t* out) {
  int32_t written = 0;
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
    for (std::size_t t = 0; t < 4; ++t) {
      out[t] = c[(j + t) % 4];
      edges[t] = flags[static_cast<std::size_t>(row.across[(j + t) % 4] - 1)];
    }
    const int32_t m = static_cast<int32_t>(k / 2) + 1;
    const int32_t code = (j % 2 == 0) ? 2 * m - 1 : 2 * m;
    out[4] = pack_face_word(e[8], part, code, edges);
    out[5] = ordinal;
    out += face_record_words;
    ++written;
  }
  return written;
}

bool walk_brick_faces_on_workers(run::run_context& rc, face_support::record_store& store, int32_t& count,
                                 int32_t part_count, int32_t node_count, int32_t thread_count) {
  run::brick_record_file& file = rc.scratch.bricks;
  file.rewind();
  const int32_t records = file.size();
  const int32_t stretch_count = std::min(std::max(thread_count, 1), records / min_records_a_stretch);
  if (stretch_count < 2 || count < 0) return false;
  walk_inputs in{.file = file,
                 .xyz = {},
                 .leaves_out_material_2 = face_support::leaves_out_material(rc, 2),
                 .decided_on_record = false,
                 .stand_in = {},
                 .part_ends = {},
                 .slots = 0};
  for (int32_t p = 1; p <= part_count; ++p) {
    in.slots += face_support::part_element_range(rc.ws, p, run::first_word(run::part_range::bricks)).size();
    in.part_ends.push_back(in.slots);
  }
  if (in.slots <= 0 || file.flush_for_shared_reads() != run::io_ok) return false;
  face_support::node_coordinates spare;
  in.xyz = face_support::node_coordinates_in_place(rc.ws, node_count, spare);
  in.decided_on_record = file.record_decisions_hold(in.xyz.x, in.xyz.y, in.xyz.z);
  in.stand_in = file.merged_nodes();

  std::vector<brick_stretch> stretches(static_cast<std::size_t>(stretch_count));
  for (int32_t s = 0; s < stretch_count; ++s) {
    stretches[static_cast<std::size_t>(s)].first = static_cast<int32_t>(int64_t{s} * records / stretch_count);
    stretches[static_cast<std::size_t>(s)].last = static_cast<int32_t>(int64_t{s + 1} * records / stretch_count);
  }
  const auto on_workers = [&](std::size_t n, auto&& pass) {
    run::for_each_row_chunk(thread_count, static_cast<int32_t>(n), 1, [&](int32_t first, int32_t last) {
      for (int32_t s = first; s < last; ++s) pass(stretches[static_cast<std::size_t>(s)]);
    });
  };
  on_workers(stretches.size(), [&](brick_stretch& s) { count_stretch(in, s); });

  // In file order: each stretch's first ordinal, face slot and orientation;
  // the walk ends in the stretch whose live brick fills the last slot. A
  // group's votes count to its end, in the stretches after that too.
  for (const brick_stretch& s : stretches) {
    if (s.status != run::io_ok) return false;
  }
  decide_groups(stretches, file.orientation_decision(), in.decided_on_record);
  {
    // The reads of the file that follow take the groups' decisions from here.
    std::vector<std::pair<int32_t, float>> decisions;
    for (const brick_stretch& s : stretches) {
      for (std::size_t g = 0; g < s.group_marks.size(); ++g) {
        decisions.emplace_back(s.group_marks[g], s.group_decisions[g]);
      }
    }
    file.remember_group_decisions(std::move(decisions), in.xyz.x, in.xyz.y, in.xyz.z);
  }
  int64_t live = 0;
  int64_t faces = 0;
  std::size_t walked = 0;
  while (walked < stretches.size()) {
    brick_stretch& s = stretches[walked++];
    s.live_before = live;
    s.faces_before = faces;
    live += s.live;
    faces += s.faces;
    if (live >= in.slots) break;
  }
  if (faces > std::numeric_limits<int32_t>::max() - int64_t{count}) return false;
  {
    // A table the work space cannot hold is left to the walk record by
    // record, which fills what fits and reports the rest.
    auto on_exhausted = std::exchange(rc.ws.on_exhausted, nullptr);
    const bool reserved = store.reserve(int64_t{count} + faces);
    rc.ws.on_exhausted = std::move(on_exhausted);
    if (!reserved) return false;
  }
  if (in.xyz.moved_since(rc.ws)) in.xyz = face_support::node_coordinates_in_place(rc.ws, node_count, spare);
  int32_t* const table = store.table().data() + static_cast<std::ptrdiff_t>(count) * face_record_words;
  on_workers(walked, [&](brick_stretch& s) {
    write_stretch_faces(in, s, table + s.faces_before * face_record_words);
  });

  int64_t written = 0;
  for (std::size_t s = 0; s < walked; ++s) {
    if (stretches[s].status != run::io_ok) return false;
    written += stretches[s].written;
  }
  const brick_stretch& end = stretches[walked - 1];
  if (end.stop_record != 0) {
    file.set_orientation_decision(end.stop_decision);
    file.set_position(end.stop_record);
  } else {
    // Fewer live bricks than slots: the walk reads to the end of the file.
    const brick_stretch& last = stretches.back();
    file.set_orientation_decision(last.group_decisions.empty() ? last.decision : last.group_decisions.back());
    file.set_position(records);
  }
  count += static_cast<int32_t>(written);
  return true;
}

}  // namespace hf::merge
