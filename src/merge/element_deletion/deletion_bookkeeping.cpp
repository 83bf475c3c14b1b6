// Marking deleted elements and the bookkeeping that follows: ranges, exposed
// faces, condition records, node bits and active-node ordinals.
#include "merge/element_deletion/deletion_bookkeeping.h"

#include <algorithm>
#include <utility>
#include <array>
#include <vector>

#include "io/cfd/super_blocks/super_block_records.h"
#include "merge/face_tables/face_build_support.h"
#include "merge/face_tables/face_tables.h"
#include "run/utilities/bit_fields.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

struct kind_words {
  run::part_range range;
  int32_t run::mesh_counts::*count;
};
kind_words words_of(deleted_kind kind) {
  switch (kind) {
    case deleted_kind::brick:
      return {run::part_range::bricks, &run::mesh_counts::brick_count};
    case deleted_kind::shell:
      return {run::part_range::shells, &run::mesh_counts::shell_count};
    case deleted_kind::beam:
      return {run::part_range::beams, &run::mesh_counts::beam_count};
    case deleted_kind::quadratic_shell:
      return {run::part_range::quadratic_shells, &run::mesh_counts::quadratic_shell_count};
    case deleted_kind::quadratic_brick:
      break;
  }
  return {run::part_range::quadratic_bricks, &run::mesh_counts::quadratic_brick_count};
}

// The number of listed numbers below e.
int64_t listed_below(std::span<const int32_t> list, int32_t e) {
  return std::lower_bound(list.begin(), list.end(), e) - list.begin();
}
bool is_listed(std::span<const int32_t> list, int32_t e) { return std::binary_search(list.begin(), list.end(), e); }

// Marks the live records of one file whose live number is listed. material
// is the word of the material, read and rewrite the file's own access.
template <typename Record, typename Read, typename Rewrite>
bool mark_listed(int32_t total, std::span<const int32_t> list, std::size_t material, Read read, Rewrite rewrite,
                 const std::function<void(const Record&)>& marked = {}) {
  if (list.empty()) return true;
  std::size_t next = 0;
  int32_t live = 0;
  for (int32_t n = 1; n <= total && next < list.size(); ++n) {
    Record r{};
    if (!read(n, r)) return false;
    if (r[material] <= 0) continue;
    if (++live != list[next]) continue;
    r[material] -= deletion_offset;
    if (!rewrite(n, r)) return false;
    if (marked) marked(r);
    ++next;
  }
  return true;
}

// Face-condition kinds of the shell file that carry a face.
bool carries_face(int32_t kind) {
  return (kind <= -1 && kind >= -7) || kind == -12 || (kind <= -15 && kind >= -20);
}

// The corners of a face in canonical order: the last position of the
// smallest node first, then towards its smaller neighbour.
std::array<int32_t, 4> canonical_shell_face(const std::array<int32_t, 4>& c) {
  int m = 0;
  for (int i = 1; i < 4; ++i) {
    if (c[i] <= c[m]) m = i;
  }
  const int step = c[(m + 3) % 4] < c[(m + 1) % 4] ? 3 : 1;
  return {c[m], c[(m + step) % 4], c[(m + 2 * step) % 4], c[(m + 3 * step) % 4]};
}

// Brick face corners (positions in the record) and the exposed-face order:
// smallest first, then against the face's own direction.
constexpr std::array<std::array<int, 4>, 6> brick_face_corners{{
    {2, 3, 7, 6}, {4, 1, 5, 8}, {3, 4, 8, 7}, {1, 2, 6, 5}, {5, 6, 7, 8}, {4, 3, 2, 1},
}};
std::array<int32_t, 4> exposed_face_order(const run::element_record& b, int f) {
  std::array<int32_t, 4> c{};
  for (int i = 0; i < 4; ++i) c[i] = b[static_cast<std::size_t>(brick_face_corners[f][i] - 1)];
  int m = 0;
  for (int i = 1; i < 4; ++i) {
    if (c[i] <= c[m]) m = i;
  }
  return {c[m], c[(m + 3) % 4], c[(m + 2) % 4], c[(m + 1) % 4]};
}
using face_key = std::array<int32_t, 4>;
face_key key_of(int32_t s1, int32_t s2, int32_t s3, int32_t s4) {
  return {s1, s3, std::min(s2, s4), std::max(s2, s4)};
}

// Exposed-face records by face: at most one live entry a key, as a map
// would hold them, chained from a head per bucket of the face's smallest
// node. The bricks are walked in order, so their nodes and buckets are near
// one another, and a chain holds the few faces that share a smallest node.
// Linear in the faces. An entry keeps only its record's number (the key is
// that record's face); an erased entry stays in its chain, dead.
class face_record_index {
 public:
  using record_table = std::vector<std::array<int32_t, face_record_words>>;
  static constexpr int32_t none = -1;

  face_record_index(const record_table& records, std::size_t nodes, std::size_t faces) : records_(records) {
    std::size_t buckets = 1024;
    while (2 * buckets < nodes + 1) buckets *= 2;
    mask_ = buckets - 1;
    head_.assign(buckets, none);
    entries_.reserve(faces);
  }
  // The record of a live entry with this key, or none.
  int32_t find(const face_key& key) const {
    const int32_t e = entry_of(key);
    return e == none ? none : entries_[static_cast<std::size_t>(e)].record;
  }
  // Adds record r, whose face this key is, unless the key is there.
  void emplace(const face_key& key, std::size_t r) {
    if (entry_of(key) == none) add(key, r);
  }
  // The record of the key's live entry, erasing the entry; none when the
  // key is not there.
  int32_t take(const face_key& key) {
    const int32_t e = entry_of(key);
    if (e == none) return none;
    const int32_t r = entries_[static_cast<std::size_t>(e)].record;
    entries_[static_cast<std::size_t>(e)].record = none;
    return r;
  }
  // Adds record r, whose face this key is, known not to be there.
  void add(const face_key& key, std::size_t r) {
    const std::size_t b = bucket(key);
    entries_.push_back({static_cast<int32_t>(r), head_[b]});
    head_[b] = static_cast<int32_t>(entries_.size() - 1);
  }

 private:
  struct entry {
    int32_t record;
    int32_t next;
  };
  std::size_t bucket(const face_key& key) const { return static_cast<uint32_t>(key[0]) & mask_; }
  int32_t entry_of(const face_key& key) const {
    for (int32_t e = head_[bucket(key)]; e != none; e = entries_[static_cast<std::size_t>(e)].next) {
      const int32_t r = entries_[static_cast<std::size_t>(e)].record;
      if (r == none) continue;
      const auto& w = records_[static_cast<std::size_t>(r)];
      if (key_of(w[0], w[1], w[2], w[3]) == key) return e;
    }
    return none;
  }

  const record_table& records_;
  std::size_t mask_ = 0;
  std::vector<int32_t> head_;
  std::vector<entry> entries_;
};

// The flags of faces 1..6 (1: outer) of a brick read turned or not.
std::array<int32_t, 6> face_flags(const run::element_record& b, int32_t turned) {
  std::array<int32_t, 6> f{};
  for (std::size_t k = 0; k < 6; ++k) f[k] = (b[9] >> k) & 1;
  if (turned == 1) std::swap(f[4], f[5]);
  return f;
}

template <typename Visit>
bool for_each_condition_record(run::run_context& rc, Visit visit) {
  run::record_file<run::boundary_record>& file = rc.scratch.boundary_records;
  file.rewind();
  for (int32_t n = 1; n <= file.size(); ++n) {
    run::boundary_record r{};
    if (file.read_next(r) != run::io_ok) return false;
    if (visit(r) && file.rewrite(n, r) != run::io_ok) return false;
  }
  return true;
}

}  // namespace

bool is_element_numbered_kind(int32_t kind) {
  return kind == 12 || kind == 13 || kind == 14 || kind == 21 || kind == 40 || kind == 42;
}

bool delete_listed_bricks(run::run_context& rc, std::span<const int32_t> list) {
  if (list.empty()) return true;
  // One pass over the whole file: a record at a time through replace would
  // seek twice a deleted brick.
  std::size_t next = 0;
  int32_t live = 0;
  return rc.scratch.bricks.replace_where([&](int32_t, run::element_record& r, bool& more) {
           if (r[8] <= 0 || ++live != list[next]) return false;
           r[8] -= deletion_offset;
           more = ++next < list.size();
           return true;
         }) == run::io_ok;
}

bool delete_listed_shells(run::run_context& rc, std::span<const int32_t> list, bool& slide_lists_stale) {
  run::record_file<run::shell_record>& file = rc.scratch.shells;
  std::vector<std::array<int32_t, 4>> faces;
  faces.reserve(list.size());
  file.rewind();
  const bool marked = mark_listed<run::shell_record>(
      file.size(), list, 4, [&file](int32_t, run::shell_record& r) { return file.read_next(r) == run::io_ok; },
      [&file](int32_t n, const run::shell_record& r) { return file.rewrite(n, r) == run::io_ok; },
      [&faces](const run::shell_record& r) { faces.push_back(canonical_shell_face({r[0], r[1], r[2], r[3]})); });
  if (!marked || faces.empty()) return marked;
  std::sort(faces.begin(), faces.end());
  file.rewind();
  for (int32_t n = 1; n <= file.size(); ++n) {
    run::shell_record r{};
    if (file.read_next(r) != run::io_ok) return false;
    if (!carries_face(r[4])) continue;
    if (!std::binary_search(faces.begin(), faces.end(), canonical_shell_face({r[0], r[1], r[2], r[3]}))) continue;
    if (r[4] == -2) slide_lists_stale = true;
    r[4] -= deletion_offset;
    if (file.rewrite(n, r) != run::io_ok) return false;
  }
  return true;
}

bool delete_listed_beams(const beam_record_access& beams, std::span<const int32_t> list) {
  if (list.empty() || !beams.is_set()) return true;
  beams.rewind();
  return mark_listed<beam_access_record>(
      beams.size(), list, 3, [&beams](int32_t, beam_access_record& r) { return beams.read_next(r); },
      [&beams](int32_t n, const beam_access_record& r) { return beams.rewrite(n, r); });
}

bool delete_listed_quadratic_shells(run::run_context& rc, std::span<const int32_t> list) {
  auto& file = rc.scratch.quadratic_shells;
  file.rewind();
  std::size_t next = 0;
  int32_t live = 0;
  for (int32_t n = 1; n <= file.size() && next < list.size(); ++n) {
    run::quadratic_shell_fields f{};
    if (file.read_next(f) != run::io_ok) return false;
    if (f.material <= 0 || ++live != list[next]) continue;
    f.material -= deletion_offset;
    if (file.rewrite(n, f) != run::io_ok) return false;
    ++next;
  }
  return true;
}

bool delete_listed_quadratic_bricks(run::run_context& rc, std::span<const int32_t> list) {
  auto& file = rc.scratch.quadratic_bricks;
  file.rewind();
  return mark_listed<run::quadratic_element_record>(
      file.size(), list, 20,
      [&file](int32_t, run::quadratic_element_record& r) { return file.read_next(r) == run::io_ok; },
      [&file](int32_t n, const run::quadratic_element_record& r) { return file.rewrite(n, r) == run::io_ok; });
}

int64_t count_super_block_elements(const run::run_context& rc, deleted_kind kind, std::span<const int32_t> list) {
  if (kind != deleted_kind::brick && kind != deleted_kind::shell) return 0;
  const run::part_range range = words_of(kind).range;
  const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
  int64_t count = 0;
  for (int32_t p = 1; p <= parts; ++p) {
    const std::span<const int32_t> record = run::part_range_record(rc.ws, p);
    if (record.empty()) break;
    if (!io::part_record_is_cut(rc.comments, p)) continue;
    const int32_t first = record[static_cast<std::size_t>(run::first_word(range) - 1)];
    const int32_t last = record[static_cast<std::size_t>(run::last_word(range) - 1)];
    if (last < first) continue;
    count += std::upper_bound(list.begin(), list.end(), last) - std::lower_bound(list.begin(), list.end(), first);
  }
  return count;
}

void shift_element_ranges(run::run_context& rc, deleted_kind kind, std::span<const int32_t> list) {
  const kind_words k = words_of(kind);
  const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
  std::size_t i = 0;
  int32_t previous_last = 0;
  for (int32_t p = 1; p <= parts; ++p) {
    const std::span<int32_t> rec = run::part_range_record(rc.ws, p);
    if (rec.empty()) break;
    run::part_range_view v(rec);
    while (i < list.size() && list[i] <= v.last(k.range)) ++i;
    if (p > 1) v.set_first(k.range, previous_last + 1);
    v.set_last(k.range, v.last(k.range) - static_cast<int32_t>(i));
    previous_last = v.last(k.range);
  }
  rc.counts.*k.count -= static_cast<int32_t>(list.size());
  renumber_exposed_face_owners(rc, kind, list);
}

bool record_exposed_brick_faces(run::run_context& rc, std::span<const int32_t> list) {
  if (list.empty() || rc.counts.brick_count <= 0) return true;
  run::work_space& ws = rc.ws;
  const std::span<const int32_t> old = std::as_const(ws).array(run::ws_slot::exposed_faces);
  std::vector<std::array<int32_t, face_record_words>> records(old.size() / face_record_words);
  records.reserve(records.size() + 6 * list.size());
  for (std::size_t r = 0; r < records.size(); ++r) {
    std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(r * face_record_words), face_record_words, records[r].begin());
  }
  // Records by face, so that matching stays linear in the faces.
  face_record_index index(records, static_cast<std::size_t>(std::max(rc.counts.node_count, 0)),
                          records.size() + 6 * list.size());
  for (std::size_t r = 0; r < records.size(); ++r) {
    const auto& w = records[r];
    index.emplace(key_of(w[0], w[1], w[2], w[3]), r);
  }
  const face_support::node_coordinates xyz = face_support::copy_node_coordinates(ws, rc.counts.node_count);
  std::size_t next = 0;
  if (!face_support::for_each_live_brick(rc, xyz, [&](int32_t, int32_t k, const run::element_record& b, int32_t turned) {
        if (next >= list.size()) return false;
        if (k != list[next]) return true;
        ++next;
        const auto flags = face_flags(b, turned);
        for (int f = 0; f < 6; ++f) {
          if (flags[static_cast<std::size_t>(f)] != 0) continue;
          const auto s = exposed_face_order(b, f);
          const face_key key = key_of(s[0], s[1], s[2], s[3]);
          if (const int32_t r = index.take(key); r != face_record_index::none) {
            records[static_cast<std::size_t>(r)].fill(0);
          } else {
            records.push_back({s[0], s[1], s[2], s[3], 0, 0});
            index.add(key, records.size() - 1);
          }
        }
        return next < list.size();
      })) {
    return false;
  }
  // The live bricks come in the order of k, as does the sorted list.
  std::size_t listed = 0;
  if (!face_support::for_each_live_brick(rc, xyz, [&](int32_t p, int32_t k, const run::element_record& b, int32_t turned) {
        while (listed < list.size() && list[listed] < k) ++listed;
        if (listed < list.size() && list[listed] == k) return true;
        const auto flags = face_flags(b, turned);
        for (int f = 0; f < 6; ++f) {
          if (flags[static_cast<std::size_t>(f)] != 0) continue;
          const auto s = exposed_face_order(b, f);
          const int32_t r = index.find(key_of(s[0], s[1], s[2], s[3]));
          if (r == face_record_index::none) continue;
          records[static_cast<std::size_t>(r)][4] = (b[8] & packed_material_mask) | (p << packed_part_shift);
          records[static_cast<std::size_t>(r)][5] = k;
        }
        return true;
      })) {
    return false;
  }
  // The kept records straight into their slot.
  const auto kept = static_cast<int64_t>(std::count_if(records.begin(), records.end(), [](const auto& w) { return w[5] > 0; }));
  if (!ws.resize_ws_array(run::ws_slot::exposed_faces, kept * face_record_words)) return false;
  auto out = ws.array(run::ws_slot::exposed_faces).begin();
  for (const auto& w : records) {
    if (w[5] > 0) out = std::copy(w.begin(), w.end(), out);
  }
  return true;
}

bool renumber_brick_face_records(run::run_context& rc, std::span<const int32_t> list) {
  if (list.empty()) return true;
  run::record_file<run::shell_record>& file = rc.scratch.shells;
  file.rewind();
  for (int32_t n = 1; n <= file.size(); ++n) {
    run::shell_record r{};
    if (file.read_next(r) != run::io_ok) return false;
    if (!carries_face(r[4])) continue;
    int32_t& b = r[15];
    if (b < list.front()) continue;
    if (is_listed(list, b)) {
      r[4] -= deletion_offset;
    } else {
      b -= static_cast<int32_t>(listed_below(list, b));
    }
    if (file.rewrite(n, r) != run::io_ok) return false;
  }
  return true;
}

bool renumber_element_condition_records(run::run_context& rc, deleted_kind kind, std::span<const int32_t> list) {
  if (list.empty()) return true;
  const auto follows = [kind](const run::boundary_record& r) {
    const int32_t k = r[6];
    switch (kind) {
      case deleted_kind::brick:
        return k == 14 || k == 42 || (k == 21 && r[8] > 0);
      case deleted_kind::shell:
        return k == 13 || k == 40 || (k == 21 && r[8] < 0);
      case deleted_kind::beam:
        return k == 12;
      default:
        return false;
    }
  };
  return for_each_condition_record(rc, [&](run::boundary_record& r) {
    if (!follows(r)) return false;
    const int32_t e = r[0];
    if (e < list.front()) return false;
    if (is_listed(list, e)) {
      r[0] = 0;
      r[6] = -deletion_offset;
      return true;
    }
    const auto shift = static_cast<int32_t>(listed_below(list, e));
    r[0] = e - shift;
    if (r[6] == 21) r[8] = r[8] > 0 ? r[8] - shift : r[8] + shift;
    return true;
  });
}

}  // namespace hf::merge
