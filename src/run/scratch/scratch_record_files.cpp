// Scratch record files: the files of a run bound to their units, the words of
// a quadratic shell, the group vote and group mark of the brick file, and the
// part snapshots.
#include "run/scratch/scratch_record_files.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

#include "run/messages/file_error_reports.h"
#include "run/run_context.h"
#include "run/units/unit_files.h"
#include "run/utilities/parallel_rows.h"

namespace hf::run {
namespace {

bool is_marked(const element_record& r) { return (r[9] & group_orientation_mark) != 0; }

// The records a group's vote reads at a time (80 KB, below malloc's mapping
// threshold), and the records one worker counts in a wave of the vote.
constexpr int32_t vote_records_a_read = 2048;
constexpr int64_t vote_records_a_chunk = 8 * vote_records_a_read;
constexpr int64_t vote_records_first_read = 16;
// How many records ahead of the one voting its corners are fetched.
constexpr std::size_t vote_prefetch_ahead = 16;

void prefetch_corners(const element_record& r, std::span<const float> x, std::span<const float> y,
                      std::span<const float> z) {
  // Corners 2, 3, 6 and 7 of a block's brick follow 1, 4, 5 and 8 in the
  // node order, mostly within their cache line.
  for (const std::size_t c : {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{7}}) {
    const int64_t n = r[c];
    if (n < 1 || static_cast<std::size_t>(n) > x.size() || static_cast<std::size_t>(n) > y.size() ||
        static_cast<std::size_t>(n) > z.size()) {
      continue;
    }
    const auto i = static_cast<std::size_t>(n - 1);
    __builtin_prefetch(x.data() + i);
    __builtin_prefetch(y.data() + i);
    __builtin_prefetch(z.data() + i);
  }
}

// Part snapshots: the arrays of the first group hold n words, those of the
// second m words.
int save_snapshot(run_context& rc, std::initializer_list<std::span<const int32_t>> first, int32_t n,
                  std::initializer_list<std::span<const int32_t>> second, int32_t m) {
  if (n <= 0) return io_ok;
  for (auto a : first) if (a.size() < static_cast<std::size_t>(n)) return snapshot_array_too_short;
  for (auto b : second) if (m > 0 && b.size() < static_cast<std::size_t>(m)) return snapshot_array_too_short;
  const int32_t unit = unit_number(run_unit::part_snapshots);
  if (const int status = rc.io.units.rewind(unit); status != io_ok) report_rewind_error(rc.io, unit, status, 0);
  std::array<int32_t, snapshot_record_words> buffer{};
  auto save_array = [&](std::span<const int32_t> a, int32_t length) {
    int32_t done = 0;
    do {
      const int32_t chunk = std::clamp(length - done, 0, snapshot_record_words);
      buffer.fill(0);
      std::copy_n(a.begin() + done, chunk, buffer.begin());
      const int status = rc.io.units.write_sequential_record(unit, std::as_bytes(std::span(buffer)));
      if (status != io_ok) {
        report_write_error(rc.io, unit, status, end_run_after_report);
        return status;
      }
      done += chunk;
    } while (done < length);
    return io_ok;
  };
  for (auto a : first) if (const int s = save_array(a, n); s != io_ok) return s;
  for (auto b : second) if (const int s = save_array(b, m); s != io_ok) return s;
  return io_ok;
}

int restore_snapshot(run_context& rc, std::initializer_list<std::span<int32_t>> first, int32_t n,
                     std::initializer_list<std::span<int32_t>> second, int32_t m) {
  if (n <= 0) return io_ok;
  for (auto a : first) if (a.size() < static_cast<std::size_t>(n)) return snapshot_array_too_short;
  for (auto b : second) if (m > 0 && b.size() < static_cast<std::size_t>(m)) return snapshot_array_too_short;
  const int32_t unit = unit_number(run_unit::part_snapshots);
  if (const int status = rc.io.units.rewind(unit); status != io_ok) report_rewind_error(rc.io, unit, status, 0);
  std::array<int32_t, snapshot_record_words> buffer{};
  auto restore_array = [&](std::span<int32_t> a, int32_t length) {
    int32_t done = 0;
    do {
      const int32_t chunk = std::clamp(length - done, 0, snapshot_record_words);
      int64_t bytes = 0;
      int status = rc.io.units.read_sequential_record(unit, std::as_writable_bytes(std::span(buffer)), bytes);
      if (status == io_ok && bytes != static_cast<int64_t>(sizeof buffer)) status = io_short_record;
      if (status != io_ok) {
        report_read_error(rc.io, unit, status, end_run_after_report);
        return status;
      }
      std::copy_n(buffer.begin(), chunk, a.begin() + done);
      done += chunk;
    } while (done < length);
    return io_ok;
  };
  for (auto a : first) if (const int s = restore_array(a, n); s != io_ok) return s;
  for (auto b : second) if (const int s = restore_array(b, m); s != io_ok) return s;
  return io_ok;
}

// hexahedron_centre_signed_volume, in line in the votes' loops.
[[gnu::always_inline]] inline float centre_signed_volume(const std::array<float, 8>& x, const std::array<float, 8>& y,
                                                         const std::array<float, 8>& z) {
  // Eight times the Jacobian at the centre of the cube [-1, 1]^3: row a the
  // derivative along reference axis a, the sum of the corners with the signs
  // of their side of that axis. Each sum of signs is 0, so the corners'
  // differences to corner 1 give the same sums without corner 1; a
  // difference of two 32-bit values is exact in double.
  std::array<std::array<double, 3>, 3> j{};
  const std::array<const std::array<float, 8>*, 3> coordinates{&x, &y, &z};
  for (std::size_t c = 0; c < 3; ++c) {
    const std::array<float, 8>& p = *coordinates[c];
    std::array<double, 8> d{};
    for (std::size_t i = 1; i < 8; ++i) d[i] = double{p[i]} - double{p[0]};
    j[0][c] = ((d[1] + d[2]) - (d[3] + d[4])) + ((d[5] + d[6]) - d[7]);
    j[1][c] = ((d[2] + d[3]) - (d[1] + d[4])) + ((d[6] + d[7]) - d[5]);
    j[2][c] = ((d[4] + d[5]) - (d[1] + d[2])) + ((d[6] + d[7]) - d[3]);
  }
  const double det = j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
                     j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
                     j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
  // The volume is 8 det(J / 8), the weight of the one centre point.
  return static_cast<float>(det / 64.0);
}

// The centre signed volume of a brick record over the first `nodes` nodes of
// the coordinate arrays (node n at index n-1, or at the index of its stand-in
// node, see add_orientation_vote); false, volume unchanged, when a node
// number is outside them.
[[gnu::always_inline]] inline bool gathered_signed_volume(const element_record& r, std::span<const float> x,
                                                          std::span<const float> y, std::span<const float> z,
                                                          std::size_t nodes, std::span<const int32_t> stand_in,
                                                          float& volume) {
  int32_t lowest = r[0], highest = r[0];
  for (std::size_t i = 1; i < 8; ++i) {
    lowest = std::min(lowest, r[i]);
    highest = std::max(highest, r[i]);
  }
  if (lowest < 1 || static_cast<std::size_t>(highest) > nodes) return false;
  std::array<std::size_t, 8> at{};
  for (std::size_t i = 0; i < 8; ++i) at[i] = static_cast<std::size_t>(r[i] - 1);
  if (!stand_in.empty()) {
    for (std::size_t i = 0; i < 8; ++i) {
      if (at[i] >= stand_in.size()) continue;
      const int32_t s = stand_in[at[i]];
      if (s >= 1 && static_cast<std::size_t>(s) <= nodes) at[i] = static_cast<std::size_t>(s - 1);
    }
  }
  std::array<float, 8> cx{}, cy{}, cz{};
  for (std::size_t i = 0; i < 8; ++i) {
    const std::size_t k = at[i];
    cx[i] = x[k];
    cy[i] = y[k];
    cz[i] = z[k];
  }
  volume = centre_signed_volume(cx, cy, cz);
  return true;
}

// The vote of one record over the first `nodes` nodes of the arrays.
[[gnu::always_inline]] inline void add_vote(const element_record& r, std::span<const float> x,
                                            std::span<const float> y, std::span<const float> z, std::size_t nodes,
                                            std::span<const int32_t> stand_in, orientation_votes& votes) {
  float volume = 0.0f;
  if (r[8] < 1 || !gathered_signed_volume(r, x, y, z, nodes, stand_in, volume)) return;
  if (volume > 0.0f) ++votes.right_handed;
  if (volume < 0.0f) ++votes.left_handed;
}

}  // namespace

void add_orientation_vote(const element_record& r, std::span<const float> x, std::span<const float> y,
                          std::span<const float> z, orientation_votes& votes, std::span<const int32_t> stand_in) {
  add_vote(r, x, y, z, std::min({x.size(), y.size(), z.size()}), stand_in, votes);
}

std::size_t add_votes_before_mark(std::span<const element_record> records, std::span<const float> x,
                                  std::span<const float> y, std::span<const float> z, orientation_votes& votes,
                                  std::span<const int32_t> stand_in) {
  const std::size_t nodes = std::min({x.size(), y.size(), z.size()});
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i + vote_prefetch_ahead < records.size()) prefetch_corners(records[i + vote_prefetch_ahead], x, y, z);
    if (is_marked(records[i])) return i;
    add_vote(records[i], x, y, z, nodes, stand_in, votes);
  }
  return records.size();
}

scratch_record_files::scratch_record_files(command_io& io)
    : shells(io, run_unit::shell_records),
      bricks(io, run_unit::element_records),
      quadratic_shells(io, run_unit::quadratic_shell_records),
      quadratic_bricks(io, run_unit::quadratic_element_records),
      boundary_records(io, run_unit::boundary_records),
      beams(io, run_unit::beam_records) {}

void reset_scratch_record_files(scratch_record_files& files) {
  files.shells.clear();
  files.bricks.clear();
  files.quadratic_shells.clear();
  files.quadratic_bricks.clear();
  files.boundary_records.clear();
  files.beams.clear();
}

record_layout<quadratic_shell_fields>::words_type record_layout<quadratic_shell_fields>::pack(
    const quadratic_shell_fields& f) {
  words_type w{};
  std::copy(f.nodes.begin(), f.nodes.end(), w.begin());
  w[8] = f.material;
  w[9] = f.second;
  for (std::size_t i = 0; i < 4; ++i) w[10 + i] = std::bit_cast<int32_t>(f.reals4[i]);
  w[14] = std::bit_cast<int32_t>(f.real5);
  w[15] = std::bit_cast<int32_t>(f.real6);
  w[16] = f.last;
  return w;
}

void record_layout<quadratic_shell_fields>::unpack(const words_type& w, quadratic_shell_fields& f) {
  std::copy(w.begin(), w.begin() + 8, f.nodes.begin());
  f.material = w[8];
  f.second = w[9];
  for (std::size_t i = 0; i < 4; ++i) f.reals4[i] = std::bit_cast<float>(w[10 + i]);
  f.real5 = std::bit_cast<float>(w[14]);
  f.real6 = std::bit_cast<float>(w[15]);
  f.last = w[16];
}

void brick_record_file::note_appended_marks(std::span<const element_record> records) {
  if (!all_marks_decided_) return;
  for (const element_record& r : records) {
    if (is_marked(r) && (r[9] & group_decided_on_record) == 0) {
      all_marks_decided_ = false;
      return;
    }
  }
}

int brick_record_file::append(const element_record& record) {
  written();
  note_appended_marks({&record, 1});
  if (pending_group_mark_ == 0) return record_file::append(record);
  all_marks_decided_ = false;  // the mark a replacement moved on
  element_record marked = record;
  marked[9] |= group_orientation_mark;
  pending_group_mark_ = 0;
  return record_file::append(marked);
}

int brick_record_file::append_all(std::span<const element_record> records) {
  if (records.empty()) return io_ok;
  written();
  if (pending_group_mark_ != 0) {
    if (const int status = append(records.front()); status != io_ok) return status;
    records = records.subspan(1);
  }
  note_appended_marks(records);
  // element_record is an array of words: the records lie one after another.
  static_assert(sizeof(element_record) == element_record_words * sizeof(int32_t));
  return append_run({records.empty() ? nullptr : records.front().data(), records.size() * element_record_words},
                    static_cast<int32_t>(records.size()));
}

int brick_record_file::read_next_oriented(element_record& record, int32_t& flipped, std::span<const float> x,
                                          std::span<const float> y, std::span<const float> z, int32_t workers) {
  std::span<const int32_t> words;
  const int status = view_next_words(words);
  if (words.size() < element_record_words) return status;
  element_record read;
  std::copy_n(words.begin(), element_record_words, read.begin());
  if (is_marked(read)) {
    if (const int s = decide_group(position(), read, x, y, z, workers, orientation_decision_); s != io_ok) return s;
  }
  record = read;
  if (orientation_decision_ < 0.0f) {
    std::swap_ranges(record.begin(), record.begin() + 4, record.begin() + 4);
    flipped = 1;
  } else {
    flipped = 0;
  }
  return io_ok;
}

void brick_record_file::check_coordinates(std::span<const float> x, std::span<const float> y,
                                          std::span<const float> z) {
  const std::array<const float*, 3> at{x.data(), y.data(), z.data()};
  const std::size_t nodes = std::min({x.size(), y.size(), z.size()});
  if (coordinates_checked_ && at == checked_at_ && nodes == checked_nodes_) return;
  checked_coordinates_ = coordinate_checksum(x, y, z);
  checked_at_ = at;
  checked_nodes_ = nodes;
  coordinates_checked_ = true;
  if (adopt_produced_) {
    produced_coordinates_ = checked_coordinates_;
    produced_known_ = true;
    adopt_produced_ = false;
  }
}

void brick_record_file::coordinates_as_produced() {
  stand_in_.clear();
  ++generation_;
  adopt_produced_ = true;
  produced_known_ = false;
  // The checksum taken before is of the table this one replaces.
  coordinates_checked_ = false;
}

void brick_record_file::set_merged_nodes(std::vector<int32_t> stand_in) {
  stand_in_ = std::move(stand_in);
  ++generation_;
}

bool brick_record_file::record_decisions_hold(std::span<const float> x, std::span<const float> y,
                                              std::span<const float> z) {
  if (!all_marks_decided_ || records_replaced_ || !stand_in_.empty()) return false;
  if (!produced_known_ && !adopt_produced_) return false;
  check_coordinates(x, y, z);
  return produced_known_ && checked_coordinates_ == produced_coordinates_;
}

void brick_record_file::remember_group_decisions(std::vector<std::pair<int32_t, float>> decisions,
                                                 std::span<const float> x, std::span<const float> y,
                                                 std::span<const float> z) {
  check_coordinates(x, y, z);
  memo_ = std::move(decisions);
  memo_generation_ = generation_;
  memo_coordinates_ = checked_coordinates_;
}

int brick_record_file::decide_group(int32_t n, const element_record& opening, std::span<const float> x,
                                    std::span<const float> y, std::span<const float> z, int32_t workers,
                                    float& decision) {
  if (record_decisions_hold(x, y, z)) {
    decision = recorded_decision(opening);
    return io_ok;
  }
  check_coordinates(x, y, z);
  if (memo_generation_ != generation_ || memo_coordinates_ != checked_coordinates_) {
    memo_.clear();
    memo_generation_ = generation_;
    memo_coordinates_ = checked_coordinates_;
  }
  const auto known = std::lower_bound(memo_.begin(), memo_.end(), n,
                                      [](const std::pair<int32_t, float>& m, int32_t r) { return m.first < r; });
  if (known != memo_.end() && known->first == n) {
    decision = known->second;
    return io_ok;
  }
  orientation_votes votes;
  add_orientation_vote(opening, x, y, z, votes, stand_in_);
  if (const int status = count_group_votes(n + 1, x, y, z, workers, votes); status != io_ok) return status;
  decision = orientation_decision_of(votes);
  memo_.insert(known, {n, decision});
  return io_ok;
}

int brick_record_file::count_votes_record_by_record(int32_t first, std::span<const float> x,
                                                    std::span<const float> y, std::span<const float> z,
                                                    orientation_votes& votes) {
  for (int32_t n = first; n <= size(); ++n) {
    element_record r{};
    if (const int status = read_words(n, r); status != io_ok) return status;
    if (is_marked(r)) return io_ok;
    add_orientation_vote(r, x, y, z, votes, stand_in_);
  }
  return io_ok;
}

int brick_record_file::count_group_votes(int32_t first, std::span<const float> x, std::span<const float> y,
                                         std::span<const float> z, int32_t workers, orientation_votes& votes) {
  const int64_t count = size();
  if (first > count) return io_ok;
  // A failed flush is a failed write of the records, told once: the reads
  // that follow would find the records in memory and say nothing.
  if (const int status = flush_for_shared_reads_reporting(); status != io_ok) return status;
  // Chunks of the records after first, counted in waves: one chunk on this
  // thread first, so that a short group costs no start of the workers, then
  // twice as many a wave up to one a worker. A wave reads at most one
  // wave's chunks past the group's end.
  struct chunk_count {
    orientation_votes votes;
    bool ends = false;
    int status = io_ok;
  };
  const int64_t most_chunks = std::max(workers, 1);
  int64_t chunks = 1;
  for (int64_t at = first; at <= count; chunks = std::min(2 * chunks, most_chunks)) {
    const int64_t wave = std::min(chunks, (count - at) / vote_records_a_chunk + 1);
    std::vector<chunk_count> counted(static_cast<std::size_t>(wave));
    // The group's first reads grow from a few records, so that a file of
    // many short groups is not read far ahead at each mark.
    const int64_t first_read = at == first ? vote_records_first_read : vote_records_a_read;
    for_each_row_chunk(workers, static_cast<int32_t>(wave), 1, [&](int32_t lo, int32_t hi) {
      std::vector<element_record> block;
      for (int32_t c = lo; c < hi; ++c) {
        chunk_count& k = counted[static_cast<std::size_t>(c)];
        const int64_t start = at + c * vote_records_a_chunk;
        const int64_t end = std::min(count + 1, start + vote_records_a_chunk);
        int64_t step = c == 0 ? first_read : vote_records_a_read;
        for (int64_t n = start; n < end && !k.ends && k.status == io_ok;) {
          const auto m = static_cast<std::size_t>(std::min(step, end - n));
          if (block.size() < m) block.resize(m);
          k.status = read_records_after_flush(static_cast<int32_t>(n), std::span(block).first(m));
          if (k.status != io_ok) break;
          k.ends =
              add_votes_before_mark(std::span<const element_record>(block).first(m), x, y, z, k.votes, stand_in_) < m;
          n += static_cast<int64_t>(m);
          step = std::min<int64_t>(2 * step, vote_records_a_read);
        }
      }
    });
    for (int64_t c = 0; c < wave; ++c) {
      const chunk_count& k = counted[static_cast<std::size_t>(c)];
      // A failed shared read is read again record by record, which reports it.
      if (k.status != io_ok) {
        return count_votes_record_by_record(static_cast<int32_t>(at + c * vote_records_a_chunk), x, y, z, votes);
      }
      votes += k.votes;
      if (k.ends) return io_ok;
    }
    at += wave * vote_records_a_chunk;
  }
  return io_ok;
}

int brick_record_file::replace(int32_t n, const element_record& record) {
  if (n < 1 || n > size()) return io_ok;
  replaced();
  element_record old{};
  if (const int status = read_words(n, old); status != io_ok) return status;
  if (const int status = write_words(n, record); status != io_ok) return status;
  if (n == size()) {
    pending_group_mark_ = 1;
    return io_ok;
  }
  pending_group_mark_ = 0;
  if (!is_marked(old)) return io_ok;
  element_record next{};
  if (const int status = read_words(n + 1, next); status != io_ok) return status;
  next[9] |= group_orientation_mark;
  return write_words(n + 1, next);
}

int brick_record_file::read_all(std::vector<element_record>& table) {
  table.assign(static_cast<std::size_t>(size()), element_record{});
  for (int32_t n = 1; n <= size(); ++n) {
    if (const int status = read_words(n, table[static_cast<std::size_t>(n - 1)]); status != io_ok) return status;
  }
  return io_ok;
}

int brick_record_file::write_stretch(const std::vector<element_record>& table, int32_t first, int32_t last) {
  for (int32_t n = first; n <= last; ++n) {
    if (const int status = write_words(n, table[static_cast<std::size_t>(n - 1)]); status != io_ok) return status;
  }
  return io_ok;
}

bool brick_record_file::carries_mark(const element_record& r) { return is_marked(r); }
void brick_record_file::add_mark(element_record& r) { r[9] |= group_orientation_mark; }

void brick_record_file::clear() {
  record_file::clear();
  written();
  coordinates_checked_ = false;
  pending_group_mark_ = 0;
  all_marks_decided_ = true;
  records_replaced_ = false;
  adopt_produced_ = false;
  produced_known_ = false;
  stand_in_.clear();
}

uint64_t coordinate_checksum(std::span<const float> x, std::span<const float> y, std::span<const float> z) {
  // A word w at place i adds (w + 1) (i + 1) times an odd weight of its
  // array: a change of one word changes its term by less than 2^64 times
  // that weight, never by a multiple of 2^64.
  const auto sum = [](std::span<const float> a) {
    uint64_t s = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      s += (uint64_t{std::bit_cast<uint32_t>(a[i])} + 1) * (uint64_t{i} + 1);
    }
    return s;
  };
  return sum(x) + 3 * sum(y) + 5 * sum(z) + x.size();
}

float hexahedron_centre_signed_volume(const std::array<float, 8>& x, const std::array<float, 8>& y,
                                      const std::array<float, 8>& z) {
  return centre_signed_volume(x, y, z);
}

int save_part_snapshot_3d(run_context& rc, std::span<const int32_t> a1, std::span<const int32_t> a2,
                          std::span<const int32_t> a3, std::span<const int32_t> a4, int32_t n,
                          std::span<const int32_t> b1, std::span<const int32_t> b2, std::span<const int32_t> b3,
                          int32_t m) {
  return save_snapshot(rc, {a1, a2, a3, a4}, n, {b1, b2, b3}, m);
}
int restore_part_snapshot_3d(run_context& rc, std::span<int32_t> a1, std::span<int32_t> a2, std::span<int32_t> a3,
                             std::span<int32_t> a4, int32_t n, std::span<int32_t> b1, std::span<int32_t> b2,
                             std::span<int32_t> b3, int32_t m) {
  return restore_snapshot(rc, {a1, a2, a3, a4}, n, {b1, b2, b3}, m);
}
int save_part_snapshot_2d(run_context& rc, std::span<const int32_t> a1, std::span<const int32_t> a2,
                          std::span<const int32_t> a3, int32_t n, std::span<const int32_t> b1,
                          std::span<const int32_t> b2, int32_t m) {
  return save_snapshot(rc, {a1, a2, a3}, n, {b1, b2}, m);
}
int restore_part_snapshot_2d(run_context& rc, std::span<int32_t> a1, std::span<int32_t> a2, std::span<int32_t> a3,
                             int32_t n, std::span<int32_t> b1, std::span<int32_t> b2, int32_t m) {
  return restore_snapshot(rc, {a1, a2, a3}, n, {b1, b2}, m);
}

}  // namespace hf::run
