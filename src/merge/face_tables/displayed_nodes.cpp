// Displayed-node marks: the nodes of the shown records of the face tables and
// the point masses of shown parts, one bit per node in ws_slot::node_display_bits.
#include "merge/face_tables/displayed_nodes.h"

#include <algorithm>

#include "merge/commands/display_state.h"
#include "merge/merge_state.h"
#include "run/utilities/bit_fields.h"
#include "run/utilities/word_arrays.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

// Rebuilds the node mask from nothing: the bit words are lengthened if short and zeroed, then one
// pass over the face-table runs of each shown kind and one over the point masses set bits. Bits
// are only ever set after the clearing, so the order of the passes is free and a node shared by a
// hidden and a shown element ends up marked. The marker holds spans into the work space, so they
// are taken after the lengthening, and no array may grow while it is in use.
constexpr int point_mass_record_words = 8;

struct display_marker {
  std::span<int32_t> bits;
  int32_t node_count;
  std::span<const int32_t> materials;
  std::span<const int32_t> parts;
  int32_t part_count;  // parts the table holds, at most P

  bool material_shown(int32_t m) const {
    // The position counts from 1, hence the - 1 at the access; for m below 1 it is meaningless,
    // but the test of m comes first and stops the read.
    const int64_t w = run::material_word_position(material_header_words, m, material_display_word);
    return m >= 1 && w <= static_cast<int64_t>(materials.size()) && materials[static_cast<std::size_t>(w - 1)] != 0;
  }
  bool part_shown(int32_t p) const {
    return p >= 1 && p <= part_count &&
           parts[static_cast<std::size_t>(run::part_range_words * (p - 1) + run::part_display_word - 1)] != 0;
  }
  void mark(int32_t node) {
    // Node 1 is bit 0. A number of 0 or above N would reach outside the words cleared for this
    // mesh, so it is dropped here and callers pass record words unchecked.
    if (node >= 1 && node <= node_count) run::set_packed_bit(bits, node - 1, 1);
  }
  // Records first..last of a table of `words` words a record; the packed word
  // is word `packed`, the nodes words 1..nodes.
  void mark_records(std::span<const int32_t> table, int words, int packed, int64_t first, int64_t last, int nodes) {
    const int64_t held = static_cast<int64_t>(table.size()) / words;
    // Clamping to the whole records held lets a count run past the table: 20 words at 6 a record
    // hold 3 records, and the last 2 words are not read. A run whose last lies below its first
    // does nothing.
    for (int64_t r = std::max<int64_t>(first, 1); r <= std::min(last, held); ++r) {
      const std::span<const int32_t> rec =
          table.subspan(static_cast<std::size_t>((r - 1) * words), static_cast<std::size_t>(words));
      const int32_t word = rec[static_cast<std::size_t>(packed - 1)];
      // A packed word of 8195 is 2 * 4096 + 3, so part 2 and material 3 must both be shown.
      if (!material_shown(packed_material(word)) || !part_shown(packed_part(word))) continue;
      for (int t = 0; t < nodes; ++t) mark(rec[static_cast<std::size_t>(t)]);
    }
  }
};

}  // namespace

bool mark_displayed_nodes(run::run_context& rc, const merge_face_tables& faces,
                          std::span<const int32_t, 6> element_type_display_flags, int32_t node_count) {
  run::work_space& ws = rc.ws;
  // Rounds up to whole words: 32 nodes need 1 word, 33 need 2. With N = 0 the division truncates
  // to 0 and one word is still kept.
  const int64_t words = (int64_t{node_count} - 1) / 32 + 1;
  if (ws.get_ws_array_length(run::ws_slot::node_display_bits) < words && !ws.resize_ws_array(run::ws_slot::node_display_bits, words)) {
    return false;
  }
  const int32_t p_count = rc.state.get_state_word(run::state_word::parts_started);
  const std::span<const int32_t> parts = ws.array(run::ws_slot::part_ranges);
  // Limiting the count to the complete records of the part table is what lets part_shown and the
  // point-mass loop index it without a further size test.
  display_marker d{ws.array(run::ws_slot::node_display_bits), node_count, ws.array(run::ws_slot::material_headers), parts,
                   std::clamp<int32_t>(p_count, 0, static_cast<int32_t>(parts.size() / run::part_range_words))};
  run::zero_words(d.bits, words);

  const auto shown = [&](element_kind k) { return element_type_display_flags[static_cast<std::size_t>(k)] == 1; };
  const std::span<const int32_t> linear = ws.array(run::ws_slot::merge_face_table);
  const std::span<const int32_t> quadratic = ws.array(run::ws_slot::merge_quadratic_face_table);
  constexpr int lw = face_record_words;
  constexpr int qw = quadratic_face_record_words;
  if (shown(element_kind::linear_solid)) d.mark_records(linear, lw, 5, 1, faces.solid_face_count, 4);
  if (shown(element_kind::linear_shell)) {
    // Runs follow one another in one table: with 10 solid faces and a face_record_count of 14, the
    // shells are records 11 to 14.
    d.mark_records(linear, lw, 5, faces.solid_face_count + 1, faces.face_record_count, 4);
  }
  if (shown(element_kind::linear_beam)) {
    // Two nodes are enough, since corners 3 and 4 of a beam record repeat nodes 2 and 1.
    d.mark_records(linear, lw, 5, faces.face_record_count + 1, faces.line_record_count, 2);
  }
  if (shown(element_kind::quadratic_solid)) d.mark_records(quadratic, qw, 9, 1, faces.quadratic_shell_offset, 8);
  if (shown(element_kind::quadratic_shell)) {
    d.mark_records(quadratic, qw, 9, faces.quadratic_shell_offset + 1, faces.quadratic_record_count, 8);
  }
  if (shown(element_kind::quadratic_beam)) {
    d.mark_records(quadratic, qw, 9, faces.quadratic_record_count + 1, faces.quadratic_line_count, 3);
  }

  // Point masses at new nodes: marked when the first shown part whose node
  // range holds the node exists.
  const std::span<const int32_t> masses = ws.array(run::ws_slot::new_point_masses);
  for (std::size_t r = 0; r + point_mass_record_words <= masses.size(); r += point_mass_record_words) {
    const int32_t node = masses[r];
    for (int32_t p = 1; p <= d.part_count; ++p) {
      const std::size_t w = static_cast<std::size_t>(run::part_range_words * (p - 1));
      // The first two words of a part record bound its nodes, both ends included. A hidden part
      // does not end the search, so a node in the ranges of hidden part 1 and shown part 2 is
      // still marked.
      if (node >= parts[w] && node <= parts[w + 1] && d.part_shown(p)) {
        d.mark(node);
        break;
      }
    }
  }
  return true;
}

}  // namespace hf::merge
