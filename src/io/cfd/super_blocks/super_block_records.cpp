// Super-block records: the block lines of the saved-comment store and the
// patch records of unit 8, written and read back.
#include "io/cfd/super_blocks/super_block_records.h"

#include <algorithm>
#include <string>
#include <vector>

#include "part/completion/node_numbering.h"
#include "part/region_commands/region_name_words.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/work_space/part_records.h"

namespace hf::io {
namespace {

// Keeps block bounds as fixed-column text in the saved-comment store and patches as marked records
// among the shell records, and reads both back. A block's sub-grid number is its position, from 1,
// in sub_grid_entries, whose value is the number, also from 1, of the entry holding its text.
// Saving therefore has to add the entry first and note its number after. The later functions use
// these records and the part range records to tell which parts were cut, compare the blocks with
// the model's counts and word part lists for messages.
constexpr std::size_t block_record_first_column = 10;  // from 0
constexpr std::size_t block_record_field_width = 10;

// Name word w (from 0) of a named patch record: words 3, 4, then 12-17.
constexpr std::array<std::size_t, patch_name_words> name_word_positions{2, 3, 11, 12, 13, 14, 15, 16};

}  // namespace

int64_t super_block_bounds::shell_count() const {
  if (!is_flat()) return 0;
  const std::array<int64_t, 3> n{ni(), nj(), nk()};
  // The flat axis is left out of the product, as its n - 1 would make it zero. A 5 by 3 by 1 block
  // gives 4 * 2 = 8 shells. A line of 5 by 1 by 1 drops only k and gives 4 * 0 = 0.
  const std::size_t flat = nk() == 1 ? 2 : (nj() == 1 ? 1 : 0);
  int64_t count = 1;
  for (std::size_t d = 0; d < 3; ++d) {
    if (d != flat) count *= n[d] - 1;
  }
  return count;
}

std::string format_block_record(const super_block_bounds& b) {
  return part::format_block_bounds_comment(b.i_min, b.i_max, b.j_min, b.j_max, b.k_min, b.k_max);
}

std::optional<super_block_bounds> parse_block_record(std::span<const char> text) {
  std::array<int32_t, 6> v{};
  for (std::size_t f = 0; f < v.size(); ++f) {
    int64_t value = 0;
    bool negative = false, digits = false;
    // The first field covers columns 10 to 19 and the sixth 60 to 69, counted from 0. Text that
    // ends early leaves a field without digits, which is refused below.
    const std::size_t first = block_record_first_column + block_record_field_width * f;
    for (std::size_t c = first; c < first + block_record_field_width && c < text.size(); ++c) {
      const char ch = text[c];
      if (ch == ' ') continue;
      if (ch == '-' && !digits && !negative) {
        negative = true;
      } else if (ch >= '0' && ch <= '9' && value < INT32_MAX) {
        // The bound tested before each digit keeps this product well within 64 bits. A last digit
        // can still carry the value past INT32_MAX, as in 9999999999, so the range is checked
        // again after the field.
        value = value * 10 + (ch - '0');
        digits = true;
      } else {
        return std::nullopt;
      }
    }
    // The limit applies to the magnitude, so the lowest accepted value is -2147483647.
    if (!digits || value > INT32_MAX) return std::nullopt;
    v[f] = static_cast<int32_t>(negative ? -value : value);
  }
  return super_block_bounds{v[0], v[1], v[2], v[3], v[4], v[5]};
}

std::optional<super_block_bounds> find_block_record(const run::saved_comments& store, int32_t number) {
  for (const run::saved_comment_entry& e : store.entries) {
    // The first entry with this kind and number decides: if its text cannot be parsed the result
    // is empty, and no later entry is tried.
    if (e.comment_type == block_record_kind && e.comment_number == number) return parse_block_record(e.comment_text);
  }
  return std::nullopt;
}

std::optional<super_block_bounds> find_sub_grid_record(const run::saved_comments& store, int32_t s) {
  if (s < 1 || s > super_block_count(store)) return std::nullopt;
  const int32_t entry = store.sub_grid_entries[static_cast<std::size_t>(s - 1)];
  // The stored entry number is checked against the store before it is used as an index; it counts
  // from 1, hence the - 1 below.
  if (entry < 1 || entry > store.comment_count()) return std::nullopt;
  return parse_block_record(store.entries[static_cast<std::size_t>(entry - 1)].comment_text);
}

int32_t super_block_count(const run::saved_comments& store) {
  return static_cast<int32_t>(store.sub_grid_entries.size());
}

std::vector<super_block_bounds> read_sub_grid_records(const run::saved_comments& store) {
  std::vector<super_block_bounds> blocks;
  blocks.reserve(store.sub_grid_entries.size());
  // A record that cannot be read still takes a place, with default bounds, so that element s - 1
  // remains sub-grid s.
  for (int32_t s = 1; s <= super_block_count(store); ++s) blocks.push_back(find_sub_grid_record(store, s).value_or(super_block_bounds{}));
  return blocks;
}

bool block_records_fit(const run::saved_comments& store, int64_t count) {
  // The sum is formed in 64 bits, so a large block count cannot wrap round and appear to fit.
  return int64_t{store.comment_count()} + count <= run::max_saved_comments;
}

int save_super_block_record(run::command_io& io, run::saved_comments& store, const super_block_bounds& b) {
  // Checked before the block number is raised, so a refusal leaves the counter and the sub-grid
  // list as they were.
  if (!block_records_fit(store, 1)) {
    run::write_message(io, " error - saved comments cannot hold the super block records");
    return 1;
  }
  ++store.block_comment_number;
  run::save_comment(io, store, block_record_kind, store.block_comment_number, format_block_record(b));
  // Must follow save_comment: the comment count is then the number of the entry just added, which
  // find_sub_grid_record looks up.
  store.sub_grid_entries.push_back(store.comment_count());
  return 0;
}

run::shell_record pack_patch_record(const patch_record& p) {
  run::shell_record r{};
  switch (p.kind) {
    // The sign of the first word is the kind: positive for glue, negative for an interface, and
    // zero, left from the initialization, for a named patch. Glue and interface numbers must
    // therefore be above zero to read back as what they were.
    case patch_record_kind::glue: r[0] = p.number; break;
    case patch_record_kind::interface: r[0] = -p.number; break;
    case patch_record_kind::named: {
      std::array<int32_t, patch_name_words> words{};
      part::pack_name_words(std::string_view(p.name).substr(0, max_patch_name_length), words);
      // The name cannot lie in one stretch, because the sub-grid, the marker and the range have
      // fixed places; its words go into the gaps around them.
      for (std::size_t w = 0; w < patch_name_words; ++w) r[name_word_positions[w]] = words[w];
      break;
    }
  }
  r[1] = p.sub_grid;
  r[4] = patch_record_marker;
  std::copy(p.range.begin(), p.range.end(), r.begin() + 5);
  return r;
}

std::optional<patch_record> unpack_patch_record(const run::shell_record& r) {
  // The marker is the only thing that separates a patch from the other shell records in the same
  // file.
  if (r[4] != patch_record_marker) return std::nullopt;
  patch_record p;
  p.sub_grid = r[1];
  std::copy_n(r.begin() + 5, p.range.size(), p.range.begin());
  if (r[0] > 0) {
    p.kind = patch_record_kind::glue;
    p.number = r[0];
  } else if (r[0] < 0) {
    p.kind = patch_record_kind::interface;
    // Negating INT32_MIN would overflow, so that one value is mapped to INT32_MAX.
    p.number = r[0] == INT32_MIN ? INT32_MAX : -r[0];
  } else {
    p.kind = patch_record_kind::named;
    std::array<int32_t, patch_name_words> words{};
    for (std::size_t w = 0; w < patch_name_words; ++w) words[w] = r[name_word_positions[w]];
    p.name = part::unpack_name_words(words);
  }
  return p;
}

int append_patch_record(run::run_context& rc, const patch_record& p) {
  if (const int s = rc.scratch.shells.append(pack_patch_record(p)); s != 0) return s;
  // Raised only after a successful append, to stay in step with the file. It is a different count
  // from shell_count, which model_is_cut_into_super_blocks compares, so patches do not disturb
  // that test.
  rc.counts.shell_record_count += 1;
  return 0;
}

int read_patch_records(run::run_context& rc, std::vector<patch_record>& out) {
  run::record_file<run::shell_record>& file = rc.scratch.shells;
  file.rewind();
  while (!file.at_end()) {
    run::shell_record r{};
    if (const int s = file.read_next(r); s != 0) {
      // The file is rewound on failure too. Patches read up to then stay in out, which is added to
      // and not cleared.
      file.rewind();
      return s;
    }
    if (std::optional<patch_record> p = unpack_patch_record(r)) out.push_back(std::move(*p));
  }
  file.rewind();
  return 0;
}

super_block_coverage count_super_block_coverage(const run::saved_comments& store) {
  super_block_coverage c;
  for (const super_block_bounds& b : read_sub_grid_records(store)) {
    // Nodes on a shared face count once for each block, as they are written: two 3 by 3 by 3
    // blocks with a common face give 54, not 45.
    c.nodes += b.node_count();
    c.hexahedra += b.hexahedron_count();
    c.shells += b.shell_count();
  }
  return c;
}

bool part_record_is_cut(const run::saved_comments& c, int32_t r) {
  // A record is cut if it is listed by itself or lies in a part's sub-grid range, both ends
  // included: a range of 4 to 6 covers records 4, 5 and 6.
  if (std::find(c.cut_part_records.begin(), c.cut_part_records.end(), r) != c.cut_part_records.end()) return true;
  for (std::size_t j = 0; j < c.part_first_sub_grids.size() && j < c.part_last_sub_grids.size(); ++j) {
    if (r >= c.part_first_sub_grids[j] && r <= c.part_last_sub_grids[j]) return true;
  }
  return false;
}

std::vector<int32_t> parts_not_cut(const run::run_context& rc) {
  const run::saved_comments& c = rc.comments;
  std::vector<int32_t> parts;
  const int32_t records = rc.state.get_state_word(run::state_word::parts_started);
  for (int32_t r = 1; r <= records; ++r) {
    const std::span<const int32_t> record = run::part_range_record(rc.ws, r);
    if (record.empty() || part_record_is_cut(c, r)) continue;
    const auto word = [&record](int w) { return int64_t{record[static_cast<std::size_t>(w - 1)]}; };
    // A last node below the first marks an empty range; a record without nodes is not reported as
    // uncut.
    if (word(run::last_word(run::part_range::nodes)) < word(run::first_word(run::part_range::nodes))) continue;
    const int32_t part = c.user_part_of_record(r).part;
    // Only the previous entry is compared, which folds neighbouring records of one part into one.
    // The same holds for the two lists below.
    if (parts.empty() || parts.back() != part) parts.push_back(part);
  }
  return parts;
}

std::vector<int32_t> plate_parts(const run::run_context& rc) {
  std::vector<int32_t> parts;
  for (const int32_t r : rc.comments.plate_part_records) {
    const int32_t part = rc.comments.user_part_of_record(r).part;
    if (parts.empty() || parts.back() != part) parts.push_back(part);
  }
  return parts;
}

std::vector<int32_t> parts_with_quadratic_elements(const run::run_context& rc) {
  std::vector<int32_t> parts;
  const int32_t records = rc.state.get_state_word(run::state_word::parts_started);
  for (int32_t r = 1; r <= records; ++r) {
    const std::span<const int32_t> record = run::part_range_record(rc.ws, r);
    if (record.empty()) continue;
    const auto holds = [&record](run::part_range range) {
      // Ranges are inclusive, so a first equal to last is one element; the word numbers count from
      // 1, hence the - 1.
      return record[static_cast<std::size_t>(run::last_word(range) - 1)] >=
             record[static_cast<std::size_t>(run::first_word(range) - 1)];
    };
    if (!holds(run::part_range::quadratic_bricks) && !holds(run::part_range::quadratic_shells)) continue;
    const int32_t part = rc.comments.user_part_of_record(r).part;
    if (parts.empty() || parts.back() != part) parts.push_back(part);
  }
  return parts;
}

std::string part_record_label(const run::saved_comments& store, int32_t r, int width) {
  std::string label = run::format_integer(store.user_part_of_record(r).part, width);
  for (std::size_t j = 0; j < store.part_first_sub_grids.size() && j < store.part_last_sub_grids.size(); ++j) {
    const int32_t first = store.part_first_sub_grids[j], last = store.part_last_sub_grids[j];
    // The grid is named only where the part has several. With a range of 4 to 6, record 5 of part
    // 2 reads "2 (grid 5)"; a part with a single grid shows its number alone.
    if (r >= first && r <= last && last > first) return label + " (grid " + std::to_string(r) + ")";
  }
  return label;
}

int32_t user_part_count(const run::saved_comments& store, int32_t records) {
  // Takes the user part of the last record as the count, which holds as long as parts are numbered
  // from 1 in record order.
  return records <= 0 ? 0 : store.user_part_of_record(records).part;
}

std::string part_list_text(const std::vector<int32_t>& parts, std::size_t room) {
  std::vector<std::string> items;
  for (std::size_t k = 0; k < parts.size();) {
    std::size_t end = k;
    while (end + 1 < parts.size() && parts[end + 1] == parts[end] + 1) ++end;
    // Only three or more consecutive numbers become a range, so 1, 2, 3, 5, 6 reads "parts 1 to 3,
    // 5 and 6". Runs are found between neighbours, so the list should come in ascending order.
    if (end >= k + 2) {
      items.push_back(std::to_string(parts[k]) + " to " + std::to_string(parts[end]));
    } else {
      for (std::size_t n = k; n <= end; ++n) items.push_back(std::to_string(parts[n]));
    }
    k = end + 1;
  }
  std::string text = parts.size() == 1 ? "part " : "parts ";
  for (std::size_t n = 0; n < items.size(); ++n) {
    const std::string joint = n == 0 ? "" : n + 1 == items.size() ? " and " : ", ";
    // The room is tested for the joint and item together, so no number is cut in half. The closing
    // ", ..." is added on top of the room.
    if (text.size() + joint.size() + items[n].size() > room) return text + ", ...";
    text += joint + items[n];
  }
  return text;
}

bool model_is_cut_into_super_blocks(const run::run_context& rc) {
  if (super_block_count(rc.comments) == 0) return false;
  const super_block_coverage c = count_super_block_coverage(rc.comments);
  const run::mesh_counts& m = rc.counts;
  // Equal totals mean the blocks account for all nodes, hexahedra and shells. Beams and quadratic
  // elements are in no block, so a single one makes the answer false.
  return c.nodes == m.node_count && c.hexahedra == m.brick_count && c.shells == m.shell_count && m.beam_count == 0 &&
         m.quadratic_brick_count == 0 && m.quadratic_shell_count == 0;
}

}  // namespace hf::io
