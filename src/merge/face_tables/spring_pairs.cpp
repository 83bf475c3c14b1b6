// Spring and damper pairing: one spring element per master record of the
// boundary-record list, grouped by definition, each slave record joined to the
// nearest master of its definition that is still free.
#include "merge/face_tables/spring_pairs.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "part/part_loop/block_part_setup.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::merge {
namespace {

constexpr int element_count_word = 8;     // of a definition
constexpr int elements_before_word = 9;   // of a definition
// Compared with squared distances, so a master more than 1e10 length units away is not chosen.
constexpr float no_distance_yet = 1.0e20f;

// Boundary-record words (w1..w10) as the spring regions write them.
struct spring_record {
  // Held by reference, so the view must not outlive the record it was made from.
  const run::boundary_record& w;
  int32_t node() const { return w[0]; }
  int32_t definition() const { return w[1]; }
  int32_t kind() const { return w[6]; }
  int32_t option(int k) const { return w[static_cast<std::size_t>(k - 1)]; }
  // Word 8 packs two values: 35 gives 35 mod 16 = 3 here and 35 / 16 = 2 in w8_high.
  int32_t w8_low() const { return w[7] % 16; }
  int32_t w8_high() const { return w[7] / 16; }
  bool has_offsets() const { return w8_low() == 1 || w8_low() == 2; }
};

// Access to the element slot with elements and words both counted from 1. The array is fetched
// again at each call, so a reserve in between does no harm, but a reference from word() must not
// be kept across one.
class spring_elements {
 public:
  explicit spring_elements(run::work_space& ws) : ws_(ws) {}
  int32_t& word(int32_t element, int w) {
    return ws_.array(run::ws_slot::spring_elements)[static_cast<std::size_t>(spring_element_words * (element - 1) + w - 1)];
  }
  int64_t capacity() const { return ws_.get_ws_array_length(run::ws_slot::spring_elements) / spring_element_words; }
  // Lengthens the slot to hold `elements`, the new words cleared.
  [[nodiscard]] bool reserve(int64_t elements) {
    const int64_t length = ws_.get_ws_array_length(run::ws_slot::spring_elements);
    const int64_t needed = elements * spring_element_words;
    if (needed <= length) return true;
    // Grows by about half so that adding one element at a time seldom resizes. With 130 words (10
    // elements) in place, a request for 11 needs 143 but gets 130 + 65 + 13 = 208, room for 16.
    const int64_t grown = std::max(needed, length + length / 2 + spring_element_words);
    if (!ws_.resize_ws_array(run::ws_slot::spring_elements, grown)) return false;
    std::span<int32_t> a = ws_.array(run::ws_slot::spring_elements);
    std::fill(a.begin() + length, a.end(), 0);
    return true;
  }

 private:
  run::work_space& ws_;
};

struct node_point {
  bool known = false;
  float x = 0, y = 0, z = 0;
};

// Coordinates lie as float bit patterns in three blocks, x, y and z: with 100 nodes, node 5 is
// read at indices 4, 104 and 204. The point stays unknown for a node out of range or a table
// shorter than the three blocks.
node_point point_of(const run::work_space& ws, int32_t node_count, int32_t n) {
  const std::span<const int32_t> t = ws.array(run::ws_slot::global_nodes);
  if (n < 1 || n > node_count || 3 * static_cast<int64_t>(node_count) > static_cast<int64_t>(t.size())) return {};
  const std::size_t i = static_cast<std::size_t>(n - 1);
  const std::size_t nn = static_cast<std::size_t>(node_count);
  return {true, std::bit_cast<float>(t[i]), std::bit_cast<float>(t[nn + i]), std::bit_cast<float>(t[2 * nn + i])};
}

// Masters in file order: element c from the c-th kind-17 record, with its
// node in word 1 and its definition in word 6 for the moment.
spring_pairing_status read_masters(run::run_context& rc, spring_elements& e, int32_t& count) {
  count = 0;
  run::record_file<run::boundary_record>& file = rc.scratch.boundary_records;
  file.rewind();
  while (!file.at_end()) {
    run::boundary_record w{};
    if (file.read_next(w) != run::io_ok) return spring_pairing_status::read_failed;
    const spring_record r{w};
    if (r.kind() != spring_master_kind) continue;
    if (!e.reserve(int64_t{count} + 1)) return spring_pairing_status::work_space_full;
    const int32_t c = ++count;
    e.word(c, 1) = r.node();
    e.word(c, 6) = r.definition();
    e.word(c, 2) = r.option(3);
    e.word(c, 4) = r.option(6);
    e.word(c, 8) = r.w8_low();
    e.word(c, 9) = r.w8_high();
    e.word(c, 10) = r.option(10);
    e.word(c, 11) = r.has_offsets() ? r.option(9) : 0;
    e.word(c, 12) = r.has_offsets() ? r.option(4) : 0;
    e.word(c, 13) = r.has_offsets() ? r.option(5) : 0;
  }
  return spring_pairing_status::done;
}

// Words 8 and 9 of every definition, and words 3, 5, 7 of the elements in
// definition order (file order within a definition); then words 1 and 6 of
// every element are cleared.
void group_by_definition(run::work_space& ws, spring_elements& e, int32_t count, int32_t definitions) {
  // A counting sort by definition. For masters of definitions 2, 1, 2 the counts are 1 and 2, and
  // the elements before each definition 0 and 1; the masters then go to positions 2, 1 and 3.
  std::vector<int32_t> next(static_cast<std::size_t>(definitions) + 2, 0);
  for (int32_t c = 1; c <= count; ++c) {
    const int32_t g = e.word(c, 6);
    if (g >= 1 && g <= definitions) ++next[static_cast<std::size_t>(g) + 1];
  }
  std::span<int32_t> defs = ws.array(run::ws_slot::spring_definitions);
  for (int32_t g = 1; g <= definitions; ++g) {
    const std::size_t d = static_cast<std::size_t>(spring_definition_words * (g - 1));
    const std::size_t gi = static_cast<std::size_t>(g);
    // The count must be read before the running sum below turns this same word into a start
    // position.
    defs[d + element_count_word - 1] = next[gi + 1];
    defs[d + elements_before_word - 1] = next[gi];
    next[gi + 1] += next[gi];
  }
  for (int32_t c = 1; c <= count; ++c) {
    const int32_t g = e.word(c, 6);
    if (g < 1 || g > definitions) continue;
    const int32_t s = ++next[static_cast<std::size_t>(g)];
    // Sorting in place works because this loop reads words 1, 2 and 4 and writes only words 3, 5
    // and 7.
    e.word(s, 3) = e.word(c, 1);
    e.word(s, 5) = e.word(c, 4);
    e.word(s, 7) = e.word(c, 2);
  }
  // Word 1 has to be 0 from here on, since pair_slave takes any other value as a master already
  // joined.
  for (int32_t c = 1; c <= count; ++c) {
    e.word(c, 1) = 0;
    e.word(c, 6) = 0;
  }
}

// The slave joins the nearest free master of its definition (the later on
// equal distances) and brings its own options.
void pair_slave(run::work_space& ws, spring_elements& e, const spring_record& r, int32_t node_count,
                int32_t definitions) {
  const int32_t g = r.definition();
  const node_point p = point_of(ws, node_count, r.node());
  if (g < 1 || g > definitions || !p.known) return;
  const std::span<const int32_t> defs = ws.array(run::ws_slot::spring_definitions);
  const std::size_t d = static_cast<std::size_t>(spring_definition_words * (g - 1));
  const int32_t before = defs[d + elements_before_word - 1];
  const int32_t members = defs[d + element_count_word - 1];
  float best = no_distance_yet;
  int32_t chosen = 0;
  for (int32_t s = before + 1; s <= before + members; ++s) {
    // Slaves are served in file order, so an earlier one may already have taken the master nearest
    // to this one.
    if (e.word(s, 1) != 0) continue;
    const node_point m = point_of(ws, node_count, e.word(s, 3));
    if (!m.known) continue;
    const float dx = m.x - p.x;
    const float dy = m.y - p.y;
    const float dz = m.z - p.z;
    // The square is enough, as distances are only compared with each other.
    const float distance = dx * dx + dy * dy + dz * dz;
    if (distance <= best) {
      best = distance;
      chosen = s;
    }
  }
  if (chosen == 0) return;
  // Marks the master as taken. The node is at least 1 here, because point_of found it, so it
  // cannot be mistaken for the unpaired 0.
  e.word(chosen, 1) = r.node();
  e.word(chosen, 6) = r.option(3);
  if (r.w8_low() != 0) e.word(chosen, 8) = r.w8_low();
  if (r.w8_high() != 0) e.word(chosen, 9) = r.w8_high();
  // Word 10 is tested as a float, so a negative zero also leaves the master's value in place.
  if (std::bit_cast<float>(r.option(10)) != 0.0f) e.word(chosen, 10) = r.option(10);
  if (r.has_offsets()) {
    e.word(chosen, 11) = r.option(9);
    e.word(chosen, 12) = r.option(4);
    e.word(chosen, 13) = r.option(5);
  }
}

}  // namespace

spring_pairing_status collect_condition_tables(run::run_context& rc, const spring_record_counts& counts,
                                               int32_t node_count, int32_t& element_count) {
  element_count = 0;
  if (counts.master_record_count == 0 && counts.slave_record_count == 0) return spring_pairing_status::done;
  run::work_space& ws = rc.ws;
  const int32_t definitions = std::max(counts.definition_count, 0);
  const int64_t definition_words = int64_t{spring_definition_words} * definitions;
  // Room for the larger of the two record counts; read_masters lengthens the slot if the file
  // holds more masters than were counted.
  const int64_t element_words =
      int64_t{spring_element_words} * std::max({counts.master_record_count, counts.slave_record_count, 0});
  if ((ws.get_ws_array_length(run::ws_slot::spring_definitions) < definition_words &&
       !ws.resize_ws_array(run::ws_slot::spring_definitions, definition_words)) ||
      !ws.resize_ws_array(run::ws_slot::spring_elements, element_words)) {
    return spring_pairing_status::work_space_full;
  }
  // The slot may still hold words from earlier use, and an element is expected to start out
  // cleared.
  std::ranges::fill(ws.array(run::ws_slot::spring_elements), 0);
  spring_elements e(ws);
  int32_t masters = 0;
  if (const spring_pairing_status s = read_masters(rc, e, masters); s != spring_pairing_status::done) return s;
  // Set only after the masters were read whole, so a failure there reports 0 elements, while a
  // failure in the second read leaves the full number.
  element_count = masters;
  group_by_definition(ws, e, masters, definitions);

  run::record_file<run::boundary_record>& file = rc.scratch.boundary_records;
  // The slaves need a second read: a slave may stand ahead of its masters in the file, and the
  // grouping must be complete before a definition's range can be searched.
  file.rewind();
  while (!file.at_end()) {
    run::boundary_record w{};
    if (file.read_next(w) != run::io_ok) return spring_pairing_status::read_failed;
    const spring_record r{w};
    if (r.kind() == spring_slave_kind) pair_slave(ws, e, r, node_count, definitions);
  }
  return spring_pairing_status::done;
}

}  // namespace hf::merge
