// Super-block records: the records that outlive a part cut into super blocks
// and tell the grid writers where each block (sub-grid) lies, which block
// faces are shared (glues) and which carry an interface or a named patch.
// This file holds their layouts and their one reader and writer.
//
// Block record: a line of the saved-comment store, kind 1, numbered by the
// running block-record counter that the ordinary block numberings share:
//   COLUMNS  CONTENT (FORMAT (10X,6I10,10X))
//    1-10    blanks
//   11-70    i-min, i-max, j-min, j-max, k-min, k-max: full indices of the
//            part, right-justified in 10 columns each
//   71-80    blanks
// A sub-grid's line is also listed in the store's sub-grid table, so sub-grid
// s is found even when ordinary block lines were saved in between.
//
// Patch record: a 17-word record of the shell record file (unit 8), word 5
// -34 in all three kinds, word 1 telling them apart:
//   WORD   GLUE                  INTERFACE                 NAMED PATCH
//    1     glue number (> 0)     minus the interface (<0)  0
//    2     sub-grid number       sub-grid number           sub-grid number
//   3, 4   0                     0                         name words 1, 2
//    5     -34                   -34                       -34
//   6-11   local i-min, i-max, j-min, j-max, k-min, k-max of the block's range
//  12-17   0                     0                         name words 3-8
// The two records of a glue are adjacent and carry the same glue number. Name
// words hold four characters a word, the first in the least significant byte,
// zero bytes after the name (at most 32 characters). A name beginning with
// the character of code 27 is a typed patch: character 2 the type letter,
// character 3 (when 1, 2 or 3) the side code.
//
// Local index of full index f in a block with full bounds f-min..f-max:
// f - f-min + 1. In j of a block written j-descending (its cells came out
// left-handed) the local index is nj + 1 - (f - j-min + 1), the range ends
// swapped so that it still runs low to high: the node's position in the
// block's written order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "run/comments/saved_comments.h"
#include "run/run_context.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::io {

inline constexpr int32_t block_record_kind = 1;
// Cells of this material are blocked off (no flow) in the CFD grid files.
inline constexpr int32_t blocked_material = 2;
inline constexpr int32_t patch_record_marker = -34;
inline constexpr std::size_t patch_name_words = 8;
inline constexpr std::size_t max_patch_name_length = 32;
inline constexpr char typed_patch_escape = 27;

// The bounds of one block record, full indices, i-min <= i-max and so on.
struct super_block_bounds {
  int32_t i_min = 1, i_max = 1, j_min = 1, j_max = 1, k_min = 1, k_max = 1;

  int64_t ni() const { return int64_t{i_max} - i_min + 1; }
  int64_t nj() const { return int64_t{j_max} - j_min + 1; }
  int64_t nk() const { return int64_t{k_max} - k_min + 1; }
  int64_t node_count() const { return ni() * nj() * nk(); }
  bool is_flat() const { return ni() == 1 || nj() == 1 || nk() == 1; }
  // Hexahedra of a block with extent in every direction, else 0.
  int64_t hexahedron_count() const { return is_flat() ? 0 : (ni() - 1) * (nj() - 1) * (nk() - 1); }
  // Shells of a flat block: its flat direction (k, else j, else i) counts
  // one layer, every other direction its cells.
  int64_t shell_count() const;
  friend bool operator==(const super_block_bounds&, const super_block_bounds&) = default;
};

// The 80-character text of a block record.
[[nodiscard]] std::string format_block_record(const super_block_bounds& b);
// The six fields of a block record's text (columns from 1); blanks inside a
// field count for nothing. Empty for a field that holds no integer.
[[nodiscard]] std::optional<super_block_bounds> parse_block_record(std::span<const char> text);

// Block record number n (kind 1): the first such line in the store, of a
// super block or of an ordinary block numbering.
[[nodiscard]] std::optional<super_block_bounds> find_block_record(const run::saved_comments& store, int32_t number);
// The record of sub-grid s (from 1), whatever lines lie between.
[[nodiscard]] std::optional<super_block_bounds> find_sub_grid_record(const run::saved_comments& store, int32_t s);
// The model's super blocks (sub-grids) so far.
[[nodiscard]] int32_t super_block_count(const run::saved_comments& store);
// Every sub-grid's record, sub-grid s at [s - 1].
[[nodiscard]] std::vector<super_block_bounds> read_sub_grid_records(const run::saved_comments& store);

// True when the store has room for count more block records.
[[nodiscard]] bool block_records_fit(const run::saved_comments& store, int64_t count);
// Appends the next sub-grid's record: advances the block-record counter,
// saves the line and lists it as the next sub-grid. A full store writes
// " error - saved comments cannot hold the super block records" and returns
// 1 with nothing stored; 0 otherwise.
[[nodiscard]] int save_super_block_record(run::command_io& io, run::saved_comments& store, const super_block_bounds& b);

// A local range of a block: i-min, i-max, j-min, j-max, k-min, k-max.
using local_range = std::array<int32_t, 6>;

enum class patch_record_kind { glue, interface, named };

struct patch_record {
  patch_record_kind kind = patch_record_kind::named;
  int32_t number = 0;    // glue number, or the interface number (> 0); 0 for a named patch
  int32_t sub_grid = 0;
  local_range range{};
  std::string name;      // named patches: at most 32 characters
  friend bool operator==(const patch_record&, const patch_record&) = default;
};

// The key that pairs the two sides of a face both grid writers join: the
// glue number of a glue record, minus the number of an interface record;
// 0 for a named patch, which has none.
[[nodiscard]] inline int32_t patch_key(const patch_record& p) {
  switch (p.kind) {
    case patch_record_kind::glue: return p.number;
    case patch_record_kind::interface: return -p.number;
    case patch_record_kind::named: break;
  }
  return 0;
}

[[nodiscard]] run::shell_record pack_patch_record(const patch_record& p);
// Empty when word 5 is not -34 (a shell or another record of the file).
[[nodiscard]] std::optional<patch_record> unpack_patch_record(const run::shell_record& r);
// Appends the record to unit 8 and counts it among the model's unit-8
// records. Returns 0 or the I/O status (reported, the run ended).
[[nodiscard]] int append_patch_record(run::run_context& rc, const patch_record& p);
// Every patch record of unit 8 in file order; other records are passed over.
// Leaves the file rewound. Returns 0 or the I/O status.
[[nodiscard]] int read_patch_records(run::run_context& rc, std::vector<patch_record>& out);

// The nodes and elements the model's super-block records account for.
struct super_block_coverage {
  int64_t nodes = 0, hexahedra = 0, shells = 0;
};
[[nodiscard]] super_block_coverage count_super_block_coverage(const run::saved_comments& store);
// True when every node and element of the model was written through super
// blocks (no part was finished another way, as one made before a grid format
// was chosen), and there is at least one block. The grid writers refuse any
// other model.
[[nodiscard]] bool model_is_cut_into_super_blocks(const run::run_context& rc);
// Whether part record r (from 1) was cut into super blocks at the end of
// its part: the super blocks' records hold its elements.
[[nodiscard]] bool part_record_is_cut(const run::saved_comments& store, int32_t r);
// The parts (from 1, in order, each once) finished with nodes that were not
// cut into super blocks: made under another output format, or of a kind
// that is never cut, read from the record of the parts cut, so parts of one
// size are never mistaken for each other.
[[nodiscard]] std::vector<int32_t> parts_not_cut(const run::run_context& rc);
// The plate and disk parts among them (from 1, in order, each once): their
// shells are never cut, whatever the format.
[[nodiscard]] std::vector<int32_t> plate_parts(const run::run_context& rc);
// The parts (from 1, in order, each once) with quadratic elements, which are
// never cut: a super block's cells are linear.
[[nodiscard]] std::vector<int32_t> parts_with_quadratic_elements(const run::run_context& rc);
// Part record r (from 1) as the merge phase names it: the number of the
// part the user made, right-justified in `width` columns, and for one of
// the grids of a part cut into several super blocks " (grid r)" after it,
// r being the number the merge-phase commands take.
[[nodiscard]] std::string part_record_label(const run::saved_comments& store, int32_t r, int width);
// The parts the user made among the first `records` part records.
[[nodiscard]] int32_t user_part_count(const run::saved_comments& store, int32_t records);
// "part 1", "parts 1 and 2", "parts 1 to 3, 5 and 7": runs of three or more
// following numbers joined by "to"; past `room` characters the rest is
// ", ...".
[[nodiscard]] std::string part_list_text(const std::vector<int32_t>& parts, std::size_t room);

}  // namespace hf::io
