// The eight-node face table of the merged model: the outer faces of the
// twenty-node bricks with the faces two bricks of one part and material share
// removed, then the faces deleted twenty-node bricks left exposed, then the
// eight-node shells.
#include <algorithm>

#include "merge/face_tables/brick_faces.h"
#include "merge/face_tables/face_build_support.h"
#include "merge/face_tables/face_tables.h"
#include "run/scratch/scratch_record_files.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

using face_support::element_range;
using face_support::part_element_range;
using face_support::record_store;

using face_support::face_flag_bits;

// State the build steps share: count is the number of records in use, and status stays built until
// a step fails. A reader that returns false leaves it to status to tell a failed read from the end
// of the file.
struct quadratic_builder {
  run::run_context& rc;
  record_store store;
  int32_t count = 0;
  face_table_status status = face_table_status::built;

  // Appends a record of eight nodes, the packed word and the ordinal.
  bool add(const std::array<int32_t, 8>& nodes, int32_t material, int32_t part, int32_t ordinal) {
    // Room is made before the count rises, so after a failure count still covers only whole
    // records.
    if (!store.reserve(int64_t{count} + 1)) {
      status = face_table_status::work_space_full;
      return false;
    }
    ++count;
    const std::span<int32_t> r = store.record(count);
    std::copy(nodes.begin(), nodes.end(), r.begin());
    r[8] = pack_face_word(material, part, 0, {});
    r[9] = ordinal;
    return true;
  }
};

// Passes over records whose material word is below 1. False means either the end of the file or a
// failed read, and only the second changes status.
bool read_live_brick(quadratic_builder& b, run::quadratic_element_record& e) {
  run::record_file<run::quadratic_element_record>& file = b.rc.scratch.quadratic_bricks;
  while (!file.at_end()) {
    if (file.read_next(e) != run::io_ok) {
      b.status = face_table_status::read_failed;
      return false;
    }
    if (e[20] >= 1) return true;
  }
  return false;
}

// The file is read straight through, and each part takes as many live bricks as its range has
// slots. The part number thus comes from the position in the file, so the parts must be walked in
// rising order after the rewind.
bool add_bricks(quadratic_builder& b, int32_t part_count, int32_t node_count) {
  if (b.rc.counts.quadratic_brick_count <= 0) return true;
  const face_support::node_coordinates xyz = face_support::copy_node_coordinates(b.rc.ws, node_count);
  b.rc.scratch.quadratic_bricks.rewind();
  int32_t ordinal = 0;
  for (int32_t p = 1; p <= part_count; ++p) {
    const element_range range = part_element_range(b.rc.ws, p, run::first_word(run::part_range::quadratic_bricks));
    for (int32_t slot = 0; slot < range.size(); ++slot) {
      // Counted before the tests below, so a brick that is left out still uses up its ordinal and
      // the later bricks keep theirs.
      ++ordinal;
      run::quadratic_element_record e{};
      // Running out of records ends the step as a success with the faces found so far; only a
      // failed read gives false.
      if (!read_live_brick(b, e)) return b.status == face_table_status::built;
      if (face_support::leaves_out_material(b.rc, e[20]) || (e[21] & face_flag_bits) == 0) continue;
      const std::size_t orientation = static_cast<std::size_t>(twenty_node_orientation(e, xyz.x, xyz.y, xyz.z) - 1);
      for (std::size_t k = 0; k < 6; ++k) {
        // Bit k of the flag word stands for face k + 1: a word of 5 (binary 101) adds faces 1 and
        // 3 and passes over the rest.
        if (((e[21] >> k) & 1) == 0) continue;
        std::array<int32_t, 8> nodes{};
        for (std::size_t t = 0; t < 8; ++t) {
          // The face table names node words from 1, hence the step down by one.
          nodes[t] = e[static_cast<std::size_t>(twenty_node_faces[orientation][k][t] - 1)];
        }
        if (!b.add(nodes, e[20], p, ordinal)) return false;
      }
    }
  }
  return true;
}

// Pairs and removes the shared brick faces, then closes the gaps, keeping
// the records whose word 1 is above 0.
void remove_shared_faces(quadratic_builder& b, int32_t node_count) {
  if (b.count == 0) return;
  std::span<int32_t> table = b.store.records(b.count);
  const auto record = [&table](int32_t i) {
    return std::span<const int32_t>(table).subspan(static_cast<std::size_t>(i - 1) * quadratic_face_record_words,
                                                    quadratic_face_record_words);
  };
  // Word 1 of a record is a corner as well as the removal mark, so clearing it can change the key
  // the record yields. The smallest corners are therefore taken beforehand.
  std::vector<int32_t> smallest(static_cast<std::size_t>(b.count));
  for (int32_t i = 1; i <= b.count; ++i) smallest[static_cast<std::size_t>(i - 1)] = quadratic_face_key(record(i))[0];
  (void)face_support::remove_paired_faces(
      b.count, node_count, [&](int32_t i) { return smallest[static_cast<std::size_t>(i - 1)]; },
      [&](int32_t i, int32_t j) { return quadratic_face_key(record(i)) < quadratic_face_key(record(j)); },
      [&](int32_t i, int32_t j) { return quadratic_face_key(record(i)) == quadratic_face_key(record(j)); },
      [&](int32_t i) { table[static_cast<std::size_t>(i - 1) * quadratic_face_record_words] = 0; });
  // Closes the gaps in place and in order. With records 2 and 3 of four removed, record 4 moves to
  // position 2 and the count becomes 2. The write position never passes the read position, so no
  // unread record is overwritten.
  int32_t kept = 0;
  for (int32_t r = 0; r < b.count; ++r) {
    const auto from = table.begin() + static_cast<std::ptrdiff_t>(r) * quadratic_face_record_words;
    if (*from <= 0) continue;
    const auto to = table.begin() + static_cast<std::ptrdiff_t>(kept) * quadratic_face_record_words;
    if (to != from) std::copy_n(from, quadratic_face_record_words, to);
    ++kept;
  }
  b.count = kept;
}

// Appends the supplied records word for word, packed word and ordinal included. The division drops
// an incomplete record at the end of the slot.
bool add_exposed_faces(quadratic_builder& b) {
  const int64_t supplied = b.rc.ws.get_ws_array_length(run::ws_slot::exposed_quadratic_faces) / quadratic_face_record_words;
  if (supplied <= 0) return true;
  if (!b.store.reserve(b.count + supplied)) {
    b.status = face_table_status::work_space_full;
    return false;
  }
  // Both views are taken after the reserve, because enlarging a work-space slot may move the
  // arrays.
  const std::span<const int32_t> from = b.rc.ws.array(run::ws_slot::exposed_quadratic_faces);
  const std::span<int32_t> to =
      b.store.table().subspan(static_cast<std::size_t>(b.count) * quadratic_face_record_words);
  std::copy_n(from.begin(), supplied * quadratic_face_record_words, to.begin());
  b.count += static_cast<int32_t>(supplied);
  return true;
}

// The shell counterpart of read_live_brick, with the same two meanings of false.
bool read_live_shell(quadratic_builder& b, run::quadratic_shell_fields& s) {
  run::record_file<run::quadratic_shell_fields>& file = b.rc.scratch.quadratic_shells;
  while (!file.at_end()) {
    if (file.read_next(s) != run::io_ok) {
      b.status = face_table_status::read_failed;
      return false;
    }
    if (s.material >= 1) return true;
  }
  return false;
}

// Shells are dealt out to the parts in file order as the bricks are, with ordinals that start
// again from 1.
bool add_shells(quadratic_builder& b, int32_t part_count) {
  if (b.rc.counts.quadratic_shell_count <= 0) return true;
  b.rc.scratch.quadratic_shells.rewind();
  int32_t ordinal = 0;
  for (int32_t p = 1; p <= part_count; ++p) {
    const element_range range = part_element_range(b.rc.ws, p, run::first_word(run::part_range::quadratic_shells));
    for (int32_t slot = 0; slot < range.size(); ++slot) {
      ++ordinal;
      run::quadratic_shell_fields s{};
      if (!read_live_shell(b, s)) return b.status == face_table_status::built;
      if (face_support::leaves_out_material(b.rc, s.material)) continue;
      const std::array<int32_t, 8>& n = s.nodes;
      // The record alternates corners with the nodes between them, while the shell lists its four
      // corners first: nodes 1 to 8 are stored as 1, 5, 2, 6, 3, 7, 4, 8. quadratic_face_key
      // relies on corners at positions 0, 2, 4 and 6.
      if (!b.add({n[0], n[4], n[1], n[5], n[2], n[6], n[3], n[7]}, s.material, p, ordinal)) return false;
    }
  }
  return true;
}

}  // namespace

// Tells the handedness of the node numbering from three vectors, each running between two opposite
// faces. Only the mid-side nodes in words 9 to 20 are used.
int32_t twenty_node_orientation(std::span<const int32_t> brick_record, std::span<const float> x,
                                std::span<const float> y, std::span<const float> z) {
  const auto point = [&](int w) {
    // Words count from 1. A word beyond the record, or a node without coordinates, is taken as the
    // origin instead of being read out of range.
    const int32_t n = w <= static_cast<int>(brick_record.size()) ? brick_record[static_cast<std::size_t>(w - 1)] : 0;
    const auto at = [n](std::span<const float> c) {
      return n >= 1 && n <= static_cast<int64_t>(c.size()) ? c[static_cast<std::size_t>(n - 1)] : 0.0f;
    };
    return std::array<float, 3>{at(x), at(y), at(z)};
  };
  // Sum of the mid-side nodes of words plus, less those of words minus.
  const auto difference = [&](std::array<int, 4> plus, std::array<int, 4> minus) {
    std::array<float, 3> d{};
    for (int w : plus) {
      const std::array<float, 3> p = point(w);
      for (std::size_t i = 0; i < 3; ++i) d[i] += p[i];
    }
    for (int w : minus) {
      const std::array<float, 3> p = point(w);
      for (std::size_t i = 0; i < 3; ++i) d[i] -= p[i];
    }
    return d;
  };
  const std::array<float, 3> a = difference({10, 14, 18, 19}, {12, 16, 17, 20});  // face 1 less face 2
  const std::array<float, 3> b = difference({11, 15, 19, 20}, {9, 13, 17, 18});   // face 3 less face 4
  const std::array<float, 3> c = difference({13, 14, 15, 16}, {9, 10, 11, 12});   // face 5 less face 6
  // The triple product c . (a x b). Sums serve as well as means, since a positive factor leaves
  // the sign alone. For a unit cube with a = (4,0,0), b = (0,4,0) and c = (0,0,4) it is 64, giving
  // 1; with c reversed it is -64, giving 2. A flat brick with product 0 also gives 1.
  const float triple = c[0] * (a[1] * b[2] - a[2] * b[1]) + c[1] * (a[2] * b[0] - a[0] * b[2]) +
                       c[2] * (a[0] * b[1] - a[1] * b[0]);
  return triple < 0.0f ? 2 : 1;
}

// Makes the key independent of the starting corner and the direction of travel: the smallest
// corner, its two neighbours in rising order with the opposite corner between them, then material
// and part. Corners 7, 3, 9, 5 and the reversed 9, 3, 7, 5 both give 3, 7, 5, 9. Mid-side nodes
// take no part.
std::array<int32_t, 6> quadratic_face_key(std::span<const int32_t> face_record) {
  std::array<int32_t, 4> corner{};
  for (std::size_t t = 0; t < 4 && 2 * t < face_record.size(); ++t) corner[t] = face_record[2 * t];
  std::size_t m = 0;  // the first position of the smallest corner
  for (std::size_t t = 1; t < 4; ++t) {
    if (corner[t] < corner[m]) m = t;
  }
  const int32_t before = corner[(m + 3) % 4];
  const int32_t after = corner[(m + 1) % 4];
  const int32_t packed = face_record.size() > 8 ? face_record[8] : 0;
  return {corner[m], std::min(before, after), corner[(m + 2) % 4], std::max(before, after), packed_material(packed),
          packed_part(packed)};
}

face_table_status build_merge_quadratic_face_table(run::run_context& rc, merge_face_tables& faces,
                                                   int32_t node_count) {
  const int32_t part_count = rc.state.get_state_word(run::state_word::parts_started);
  quadratic_builder b{rc, record_store(rc.ws, run::ws_slot::merge_quadratic_face_table, quadratic_face_record_words)};
  // Stores the counts on failure too, so the caller sees how many records were completed.
  const auto finish = [&](int32_t shell_offset) {
    faces.quadratic_shell_offset = shell_offset;
    faces.quadratic_record_count = b.count;
    faces.quadratic_line_count = b.count;
    return b.status;
  };
  if (!add_bricks(b, part_count, node_count)) return finish(b.count);
  // Must come before the exposed faces and shells are added, since the pairing runs over every
  // record then in the table.
  remove_shared_faces(b, node_count);
  if (!add_exposed_faces(b)) return finish(b.count);
  // Taken once the brick and exposed faces are final, so it is the number of records ahead of the
  // first shell.
  const int32_t shell_offset = b.count;
  (void)add_shells(b, part_count);
  return finish(shell_offset);
}

}  // namespace hf::merge
