// The four-node face table of the merged model: the outer faces of the
// eight-node bricks, the faces deleted bricks left exposed, the four-node
// shells and the beams, with the faces two bricks of one part and material
// share removed so that the skin of each part and material remains.
#include <algorithm>
#include <array>
#include <compare>
#include <span>
#include <vector>

#include "merge/face_tables/brick_face_walk.h"
#include "merge/face_tables/brick_faces.h"
#include "merge/face_tables/face_build_support.h"
#include "merge/face_tables/face_tables.h"
#include "run/scratch/scratch_record_files.h"
#include "run/utilities/parallel_rows.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

using face_support::element_range;
using face_support::part_element_range;
using face_support::record_store;

using face_support::face_flag_bits;

// A shell's six 2-bit side fields (field k in bits 2(k-1), 2k-1 of word 11).
// The value 2 marks the pair of sides the shell's normal crosses.
constexpr int32_t normal_side_value = 2;

struct table_builder {
  run::run_context& rc;
  record_store store;
  int32_t count = 0;
  face_table_status status = face_table_status::built;

  // Room for one record more; false, the table full, when the work space has none.
  bool reserve_one() {
    if (store.reserve(int64_t{count} + 1)) return true;
    status = face_table_status::work_space_full;
    return false;
  }
  bool add(const face_record_fields& f, int32_t code, const std::array<int32_t, 4>& edges) {
    if (!reserve_one()) return false;
    const bool stored = append_face_record(store.table(), count, f, code, edges);
    if (!stored) status = face_table_status::work_space_full;
    return stored;
  }
  // A record formed whole (face_record_words words).
  bool add_formed(const int32_t* record) {
    if (!reserve_one()) return false;
    const auto at = static_cast<std::ptrdiff_t>(count) * face_record_words;
    std::copy_n(record, face_record_words, store.table().begin() + at);
    ++count;
    return true;
  }
};

// The faces of one brick whose face flags are given.
bool add_brick_faces(table_builder& b, const run::element_record& e, const std::array<int32_t, 6>& flags,
                     int32_t part, int32_t ordinal) {
  std::array<int32_t, 6 * face_record_words> words{};
  const int32_t formed = form_brick_face_records(e, flags, part, ordinal, words.data());
  for (int32_t f = 0; f < formed; ++f) {
    if (!b.add_formed(words.data() + static_cast<std::ptrdiff_t>(f) * face_record_words)) return false;
  }
  return true;
}

// Reads brick records up to the next live brick (material 1 or more);
// false at the end of the list or after a failed read.
bool read_live_brick(table_builder& b, const face_support::node_coordinate_spans& xyz, int32_t workers,
                     run::element_record& e, int32_t& turned) {
  run::brick_record_file& file = b.rc.scratch.bricks;
  while (!file.at_end()) {
    if (file.read_next_oriented(e, turned, xyz.x, xyz.y, xyz.z, workers) != run::io_ok) {
      b.status = face_table_status::read_failed;
      return false;
    }
    if (e[8] >= 1) return true;
  }
  return false;
}

bool add_bricks(table_builder& b, int32_t part_count, int32_t node_count) {
  if (b.rc.counts.brick_count == 0) return true;
  const int32_t threads = run::resolve_thread_count(b.rc.thread_count);
  if (walk_brick_faces_on_workers(b.rc, b.store, b.count, part_count, node_count, threads)) return true;
  face_support::node_coordinates spare;
  face_support::node_coordinate_spans xyz = face_support::node_coordinates_in_place(b.rc.ws, node_count, spare);
  b.rc.scratch.bricks.rewind();
  int32_t ordinal = 0;
  for (int32_t p = 1; p <= part_count; ++p) {
    const element_range range = part_element_range(b.rc.ws, p, run::first_word(run::part_range::bricks));
    for (int32_t slot = 0; slot < range.size(); ++slot) {
      ++ordinal;
      run::element_record e{};
      int32_t turned = 0;
      if (!read_live_brick(b, xyz, threads, e, turned)) return b.status == face_table_status::built;
      if (face_support::leaves_out_material(b.rc, e[8]) || (e[9] & face_flag_bits) == 0) continue;
      std::array<int32_t, 6> flags{};
      for (std::size_t k = 0; k < 6; ++k) flags[k] = (e[9] >> k) & 1;
      if (turned == 1) std::swap(flags[4], flags[5]);
      if (!add_brick_faces(b, e, flags, p, ordinal)) return false;
      if (xyz.moved_since(b.rc.ws)) xyz = face_support::node_coordinates_in_place(b.rc.ws, node_count, spare);
    }
  }
  return true;
}

bool add_exposed_faces(table_builder& b) {
  const int64_t supplied = b.rc.ws.get_ws_array_length(run::ws_slot::exposed_faces) / face_record_words;
  if (supplied <= 0) return true;
  if (!b.store.reserve(b.count + supplied)) {
    b.status = face_table_status::work_space_full;
    return false;
  }
  const std::span<const int32_t> from = b.rc.ws.array(run::ws_slot::exposed_faces);
  const std::span<int32_t> to = b.store.table().subspan(static_cast<std::size_t>(b.count) * face_record_words);
  std::copy_n(from.begin(), supplied * face_record_words, to.begin());
  b.count += static_cast<int32_t>(supplied);
  return true;
}

// The face code, the side pair cleared and the face row whose across column
// names the sides that give the edge values, by the shell's normal pair.
bool add_shell(table_builder& b, const run::shell_record& s, int32_t part, int32_t ordinal) {
  std::array<int32_t, 6> side{};
  for (std::size_t k = 0; k < 6; ++k) side[k] = (s[10] >> (2 * k)) & 3;
  int32_t code = 5;
  std::size_t row = 4;
  if (side[0] == normal_side_value) {
    code = 1;
    row = 0;
  } else if (side[2] == normal_side_value) {
    code = 3;
    row = 3;
  }
  const std::size_t pair = static_cast<std::size_t>(code - 1);
  side[pair] = 0;
  side[pair + 1] = 0;
  std::array<int32_t, 4> edges{};
  for (std::size_t t = 0; t < 4; ++t) edges[t] = side[static_cast<std::size_t>(brick_face_rows[row].across[t] - 1)];
  const face_record_fields f{.part = part, .material = s[4], .corners = {s[0], s[1], s[2], s[3]}, .ordinal = ordinal};
  return b.add(f, code, edges);
}

bool add_shells(table_builder& b, int32_t part_count) {
  if (b.rc.counts.shell_count == 0) return true;
  run::record_file<run::shell_record>& file = b.rc.scratch.shells;
  file.rewind();
  int32_t ordinal = 0;
  for (int32_t p = 1; p <= part_count; ++p) {
    const element_range range = part_element_range(b.rc.ws, p, run::first_word(run::part_range::shell_records));
    for (int32_t slot = 0; slot < range.size(); ++slot) {
      if (file.at_end()) return true;
      run::shell_record s{};
      if (file.read_next(s) != run::io_ok) {
        b.status = face_table_status::read_failed;
        return false;
      }
      if (s[4] < 1) continue;  // a deleted shell or a face-condition record
      ++ordinal;
      if (face_support::leaves_out_material(b.rc, s[4])) continue;
      if (!add_shell(b, s, p, ordinal)) return false;
    }
  }
  return true;
}

bool add_beams(table_builder& b, const beam_record_reader& beams, int32_t part_count) {
  if (b.rc.counts.beam_count <= 0 || !beams.rewind || !beams.read_next) return true;
  beams.rewind();
  int32_t ordinal = 0;
  for (int32_t p = 1; p <= part_count; ++p) {
    const element_range range = part_element_range(b.rc.ws, p, run::first_word(run::part_range::beams));
    for (int32_t slot = 0; slot < range.size(); ++slot) {
      std::array<int32_t, 4> w{};
      do {
        if (!beams.read_next(w)) return true;
      } while (w[3] < 1);
      if (w[0] <= 0) continue;
      ++ordinal;
      const face_record_fields f{.part = p, .material = w[3], .corners = {w[0], w[1], w[1], w[0]}, .ordinal = ordinal};
      if (!b.add(f, 0, {})) return false;
    }
  }
  return true;
}

// Corner 3 and the material and part word: the key that pairs two faces of
// one smallest corner.
constexpr int32_t material_and_part = 0xFFFFFF;
// The fewest solid faces whose pairing goes to the workers.
constexpr int32_t min_faces_paired_on_workers = 32768;

// A face's pairing keys by value: the smallest corner, corner 3, material and
// part, and the record, so that a sort needs no look-up in the table.
struct face_pair_key {
  int32_t corner1 = 0;
  int32_t corner3 = 0;
  int32_t material_part = 0;
  int32_t record = 0;
  auto operator<=>(const face_pair_key&) const = default;
  bool pairs_with(const face_pair_key& o) const {
    return corner1 == o.corner1 && corner3 == o.corner3 && material_part == o.material_part;
  }
};

// The pairing of remove_paired_faces for the skin of a block (few faces beside
// the nodes) on the workers: the keys dealt to the workers by ranges of the
// smallest corner, each range sorted and paired on its own. A pair never
// spans two ranges, so the pairs are those of one sort of all the keys.
int32_t remove_skin_pairs_on_workers(std::span<int32_t> table, int32_t count, int32_t node_count,
                                     int32_t thread_count) {
  const auto range_of = [&](int32_t corner1) {
    return static_cast<std::size_t>(int64_t{corner1 - 1} * thread_count / node_count);
  };
  const auto ranges = static_cast<std::size_t>(thread_count);
  std::vector<int64_t> start(ranges + 1, 0);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t c = table[static_cast<std::size_t>(i) * face_record_words];
    if (c >= 1 && c <= node_count) ++start[range_of(c) + 1];
  }
  for (std::size_t r = 1; r <= ranges; ++r) start[r] += start[r - 1];
  std::vector<face_pair_key> keys(static_cast<std::size_t>(start.back()));
  std::vector<int64_t> next(start.begin(), start.end() - 1);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t* f = table.data() + static_cast<std::size_t>(i) * face_record_words;
    if (f[0] < 1 || f[0] > node_count) continue;
    keys[static_cast<std::size_t>(next[range_of(f[0])]++)] = {f[0], f[2], f[4] & material_and_part, i + 1};
  }
  std::vector<int32_t> removed(ranges, 0);
  run::for_each_row_chunk(thread_count, thread_count, 1, [&](int32_t first, int32_t last) {
    for (auto r = static_cast<std::size_t>(first); r < static_cast<std::size_t>(last); ++r) {
      const auto from = keys.begin() + start[r];
      const auto to = keys.begin() + start[r + 1];
      std::sort(from, to);
      for (auto a = from; a != to && a + 1 != to;) {
        if (!a->pairs_with(*(a + 1))) {
          ++a;
          continue;
        }
        table[static_cast<std::size_t>(a->record - 1) * face_record_words] = 0;
        table[static_cast<std::size_t>((a + 1)->record - 1) * face_record_words] = 0;
        removed[r] += 2;
        a += 2;
      }
    }
  });
  int32_t total = 0;
  for (const int32_t n : removed) total += n;
  return total;
}

// Removes the shared brick faces and closes the gaps, keeping the order of
// the records whose corner 1 is not 0; each run's count drops by what left it.
void remove_shared_faces(table_builder& b, merge_face_tables& faces, int32_t node_count) {
  std::span<int32_t> table = b.store.records(b.count);
  if (faces.solid_face_count == 0) return;
  (void)remove_shared_solid_faces(table, faces.solid_face_count, node_count,
                                  run::resolve_thread_count(b.rc.thread_count));
  int32_t kept = 0;
  int32_t solid = 0;
  int32_t shell = 0;
  for (int32_t r = 1; r <= b.count; ++r) {
    const std::size_t from = static_cast<std::size_t>(r - 1) * face_record_words;
    if (table[from] == 0) continue;
    const std::size_t to = static_cast<std::size_t>(kept) * face_record_words;
    if (to != from) {
      std::copy_n(table.begin() + static_cast<std::ptrdiff_t>(from), face_record_words,
                  table.begin() + static_cast<std::ptrdiff_t>(to));
    }
    ++kept;
    if (r <= faces.solid_face_count) ++solid;
    if (r <= faces.face_record_count) ++shell;
  }
  faces.solid_face_count = solid;
  faces.face_record_count = shell;
  faces.line_record_count = kept;
  b.count = kept;
}

}  // namespace

int32_t pack_face_word(int32_t material, int32_t part, int32_t face_code, const std::array<int32_t, 4>& edges) {
  uint32_t w = static_cast<uint32_t>(material) & 0xFFFu;
  w |= (static_cast<uint32_t>(part) & 0xFFFu) << packed_part_shift;
  w |= (static_cast<uint32_t>(face_code) & 7u) << packed_face_code_shift;
  for (std::size_t t = 0; t < 4; ++t) w |= (static_cast<uint32_t>(edges[t]) & 1u) << (packed_edge_shift + 1 + t);
  return static_cast<int32_t>(w);
}

bool append_face_record(std::span<int32_t> table, int32_t& count, const face_record_fields& fields,
                        int32_t face_code, const std::array<int32_t, 4>& edges) {
  if (count < 0 || (int64_t{count} + 1) * face_record_words > static_cast<int64_t>(table.size())) return false;
  const std::span<int32_t> r = table.subspan(static_cast<std::size_t>(count) * face_record_words, face_record_words);
  std::copy(fields.corners.begin(), fields.corners.end(), r.begin());
  r[4] = pack_face_word(fields.material, fields.part, face_code, edges);
  r[5] = fields.ordinal;
  ++count;
  return true;
}

face_table_status append_beam_face(run::run_context& rc, merge_face_tables& faces, const face_record_fields& fields) {
  table_builder b{rc, record_store(rc.ws, run::ws_slot::merge_face_table, face_record_words), faces.line_record_count};
  face_record_fields f = fields;
  f.corners = {fields.corners[0], fields.corners[1], fields.corners[1], fields.corners[0]};
  if (!b.add(f, 0, {})) return b.status;
  faces.line_record_count = b.count;
  return face_table_status::built;
}

int32_t remove_shared_solid_faces(std::span<int32_t> table, int32_t solid_face_count, int32_t node_count,
                                  int32_t thread_count) {
  const int64_t held = static_cast<int64_t>(table.size()) / face_record_words;
  const int32_t count = static_cast<int32_t>(std::clamp<int64_t>(solid_face_count, 0, held));
  const auto word = [&table](int32_t record, int w) -> int32_t& {
    return table[static_cast<std::size_t>(record - 1) * face_record_words + static_cast<std::size_t>(w - 1)];
  };
  if (thread_count > 1 && count >= min_faces_paired_on_workers && int64_t{count} * 4 <= node_count) {
    return remove_skin_pairs_on_workers(table, count, node_count, thread_count);
  }
  const auto key = [&](int32_t i) { return std::pair{word(i, 3), word(i, 5) & material_and_part}; };
  return face_support::remove_paired_faces(
      count, node_count, [&](int32_t i) { return word(i, 1); },
      [&](int32_t i, int32_t j) { return key(i) < key(j); }, [&](int32_t i, int32_t j) { return key(i) == key(j); },
      [&](int32_t i) { word(i, 1) = 0; });
}

face_table_status build_merge_face_table(run::run_context& rc, merge_face_tables& faces, int32_t node_count) {
  const int32_t part_count = rc.state.get_state_word(run::state_word::parts_started);
  table_builder b{rc, record_store(rc.ws, run::ws_slot::merge_face_table, face_record_words)};
  faces.solid_face_count = 0;
  faces.face_record_count = 0;
  faces.line_record_count = 0;
  const auto finish = [&]() {
    faces.line_record_count = b.count;
    rc.state.set_state_word(run::state_word::solid_face_count, faces.solid_face_count);
    return b.status;
  };
  if (!add_bricks(b, part_count, node_count) || !add_exposed_faces(b)) {
    faces.solid_face_count = b.count;
    faces.face_record_count = b.count;
    return finish();
  }
  faces.solid_face_count = b.count;
  const bool shells_done = add_shells(b, part_count);
  faces.face_record_count = b.count;
  if (!shells_done || !add_beams(b, faces.beams, part_count)) return finish();
  faces.line_record_count = b.count;
  remove_shared_faces(b, faces, node_count);
  if (!b.store.set_length(b.count)) b.status = face_table_status::work_space_full;
  return finish();
}

}  // namespace hf::merge
