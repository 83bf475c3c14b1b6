// The eight-node faces that deleted twenty-node bricks leave exposed: each
// inner face of a listed brick becomes a record of ws_slot::exposed_quadratic_faces
// owned by the surviving brick behind it, or clears the record a brick deleted
// before it left there.
#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "merge/element_deletion/deletion_bookkeeping.h"
#include "merge/face_tables/brick_faces.h"
#include "merge/face_tables/face_build_support.h"
#include "merge/face_tables/face_tables.h"
#include "run/scratch/scratch_record_files.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

constexpr std::size_t material_word = 20;  // word 21
constexpr std::size_t flag_word = 21;      // word 22
constexpr std::size_t owner_word = 9;      // word 10 of an exposed record

using quadratic_face = std::array<int32_t, quadratic_face_record_words>;

// The eight nodes of face f (0..5) as stored, smallest corner first and then
// against the face's own direction: corners sit at positions 0, 2, 4, 6 and
// the last of them holding the smallest corner node leads.
std::array<int32_t, 8> exposed_quadratic_face_order(const run::quadratic_element_record& e, std::size_t f) {
  std::array<int32_t, 8> a{};
  for (std::size_t t = 0; t < 8; ++t) a[t] = e[static_cast<std::size_t>(twenty_node_faces[0][f][t] - 1)];
  std::size_t m = 0;
  for (std::size_t c = 2; c < 8; c += 2) {
    if (a[c] <= a[m]) m = c;
  }
  std::array<int32_t, 8> s{};
  for (std::size_t t = 0; t < 8; ++t) s[t] = a[(m + 8 - t) % 8];
  return s;
}

// One face seen from either side: the leading corner, the opposite corner
// and the other two corners in either order.
using exposed_face_key = std::tuple<int32_t, int32_t, int32_t, int32_t>;
exposed_face_key key_of(std::span<const int32_t> s) { return {s[0], s[4], std::min(s[2], s[6]), std::max(s[2], s[6])}; }

// Walks the live twenty-node bricks part by part through their ranges:
// visit(part, k, record), k numbering the live bricks across the parts; a
// visit that answers false ends the walk. False when a read failed.
template <typename Visit>
bool for_each_live_quadratic_brick(run::run_context& rc, Visit&& visit) {
  run::record_file<run::quadratic_element_record>& file = rc.scratch.quadratic_bricks;
  file.rewind();
  const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
  int32_t k = 0;
  for (int32_t p = 1; p <= parts; ++p) {
    const face_support::element_range range =
        face_support::part_element_range(rc.ws, p, run::first_word(run::part_range::quadratic_bricks));
    for (int32_t slot = 0; slot < range.size(); ++slot) {
      run::quadratic_element_record e{};
      do {
        if (file.at_end()) return true;
        if (file.read_next(e) != run::io_ok) return false;
      } while (e[material_word] <= 0);
      if (!visit(p, ++k, e)) return true;
    }
  }
  return true;
}

}  // namespace

bool record_exposed_quadratic_brick_faces(run::run_context& rc, std::span<const int32_t> list) {
  if (list.empty() || rc.counts.quadratic_brick_count <= 0) return true;
  run::work_space& ws = rc.ws;
  const std::span<const int32_t> old = std::as_const(ws).array(run::ws_slot::exposed_quadratic_faces);
  std::vector<quadratic_face> records(old.size() / quadratic_face_record_words);
  for (std::size_t r = 0; r < records.size(); ++r) {
    std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(r * quadratic_face_record_words),
                quadratic_face_record_words, records[r].begin());
  }
  // Records by face, so that matching stays linear in the faces.
  std::map<exposed_face_key, std::size_t> index;
  for (std::size_t r = 0; r < records.size(); ++r) index.emplace(key_of(records[r]), r);

  std::size_t next = 0;
  const bool deleted_read = for_each_live_quadratic_brick(rc, [&](int32_t, int32_t k, const run::quadratic_element_record& e) {
    if (next >= list.size()) return false;
    if (k != list[next]) return true;
    ++next;
    for (std::size_t f = 0; f < 6; ++f) {
      if (((e[flag_word] >> f) & 1) != 0) continue;
      const std::array<int32_t, 8> s = exposed_quadratic_face_order(e, f);
      const exposed_face_key key = key_of(s);
      if (const auto it = index.find(key); it != index.end()) {
        records[it->second].fill(0);
        index.erase(it);
      } else {
        index.emplace(key, records.size());
        quadratic_face w{};
        std::copy(s.begin(), s.end(), w.begin());
        records.push_back(w);
      }
    }
    return next < list.size();
  });
  if (!deleted_read) return false;

  const bool survivors_read = for_each_live_quadratic_brick(rc, [&](int32_t p, int32_t k, const run::quadratic_element_record& e) {
    if (std::binary_search(list.begin(), list.end(), k)) return true;
    for (std::size_t f = 0; f < 6; ++f) {
      if (((e[flag_word] >> f) & 1) != 0) continue;
      const auto it = index.find(key_of(exposed_quadratic_face_order(e, f)));
      if (it == index.end()) continue;
      records[it->second][8] = pack_face_word(e[material_word], p, 0, {});
      records[it->second][owner_word] = k;
    }
    return true;
  });
  if (!survivors_read) return false;

  std::vector<int32_t> kept;
  for (const quadratic_face& w : records) {
    if (w[owner_word] > 0) kept.insert(kept.end(), w.begin(), w.end());
  }
  if (!ws.resize_ws_array(run::ws_slot::exposed_quadratic_faces, static_cast<int64_t>(kept.size()))) return false;
  std::copy(kept.begin(), kept.end(), ws.array(run::ws_slot::exposed_quadratic_faces).begin());
  return true;
}

void renumber_exposed_face_owners(run::run_context& rc, deleted_kind kind, std::span<const int32_t> list) {
  const bool brick = kind == deleted_kind::brick;
  if (!brick && kind != deleted_kind::quadratic_brick) return;
  const run::ws_slot slot = brick ? run::ws_slot::exposed_faces : run::ws_slot::exposed_quadratic_faces;
  const std::size_t words = brick ? face_record_words : quadratic_face_record_words;
  std::span<int32_t> faces = rc.ws.array(slot);
  for (std::size_t r = 0; r + words <= faces.size(); r += words) {
    int32_t& owner = faces[r + words - 1];
    owner -= static_cast<int32_t>(std::upper_bound(list.begin(), list.end(), owner) - list.begin());
  }
}

}  // namespace hf::merge
