// The display-region commands: the face and edge flags of the part's index
// space and the regions of region list 14 they were set from.
#include "part/region_commands/region_display_commands.h"

#include <algorithm>

#include "part/index_space/index_progression.h"
#include "part/index_space/region_lists.h"
#include "part/index_space/region_readers.h"
#include "part/part_loop/part_command_handlers.h"
#include "run/input/keyword_reader.h"
#include "run/utilities/bit_fields.h"

namespace hf::part {
namespace {

// Turns display commands into packed face and edge bits of the index attributes. A command first
// resets the flags if its form asks for that, then stores its regions in the measured region list,
// and last walks that list to write the bits of each region. A set face bit hides while a set edge
// bit shows, so the two tables take opposite values throughout. The flag spans point into a work
// space array, so they hold only until the next store.
constexpr int displayed_region_fields = 7;
constexpr int face_table_columns = 6;
constexpr int line_table_columns = 9;

// One flag of a column; a bit outside the column is not written.
void write_flag(std::span<int32_t> table, int32_t column_words, int column, int64_t bit, int32_t value) {
  // Without room for the flags column_words is 0, so every bit is refused here and the empty table
  // is never cut into columns. The limit is formed in 64 bits, as the bit numbers are.
  if (bit < 0 || bit >= int64_t{column_words} * 32) return;
  run::set_packed_bit(table.subspan(static_cast<std::size_t>(column) * static_cast<std::size_t>(column_words),
                                    static_cast<std::size_t>(column_words)),
                      bit, value);
}

struct flag_writer {
  const region_display_flags& f;
  int32_t value;

  // The face normal to direction d (0 i, 1 j, 2 k) at position p over the cell
  // whose other two indices are a (the lower direction) and b (the higher).
  void face(int d, int32_t p, int32_t a, int32_t b) const {
    const int lower = d == 0 ? 1 : 0, higher = d == 2 ? 1 : 2;
    // Faces are counted over cells, one fewer than the indices in each direction. With counts 4,
    // 3, 5 the face normal to i at position 2 over cell (1, 3) has na 2 and nb 4, which gives bit
    // ((2-1)*4 + 3-1)*2 + 1-1 = 12 of column 0.
    const int64_t na = f.counts[static_cast<std::size_t>(lower)] - 1;
    const int64_t nb = f.counts[static_cast<std::size_t>(higher)] - 1;
    write_flag(f.faces, f.face_column_words, d, ((int64_t{p} - 1) * nb + b - 1) * na + a - 1, value);
  }
  // The edge along direction d over cell c, at the other two indices a, b.
  void edge(int d, int32_t c, int32_t a, int32_t b) const {
    const int lower = d == 0 ? 1 : 0, higher = d == 2 ? 1 : 2;
    // Edges sit at index positions, so the full counts apply. With counts 4, 3, 5 the edge along i
    // over cell 2 at (3, 1) gets bit ((2-1)*5 + 1-1)*3 + 3-1 = 17.
    const int64_t na = f.counts[static_cast<std::size_t>(lower)];
    const int64_t nb = f.counts[static_cast<std::size_t>(higher)];
    write_flag(f.edges, f.edge_column_words, d, ((int64_t{c} - 1) * nb + b - 1) * na + a - 1, value);
  }
};

// The indices (lower, higher) of the two directions other than d.
std::array<int32_t, 2> others(int d, const std::array<int32_t, 3>& at) {
  // The order, lower direction first, must match the one flag_writer uses for its strides, or the
  // bits of other faces would be written.
  if (d == 0) return {at[1], at[2]};
  if (d == 1) return {at[0], at[2]};
  return {at[0], at[1]};
}

void write_region(const region_display_flags& f, const region_bound_block& r, bool hiding) {
  std::array<int32_t, 3> lo{}, hi{};
  int constants = 0, free_direction = -1, constant_direction = -1;
  for (std::size_t d = 0; d < 3; ++d) {
    // The two corners may come in either order; the loops below need them ascending.
    lo[d] = std::min(r[d], r[d + 3]);
    hi[d] = std::max(r[d], r[d + 3]);
    if (lo[d] == hi[d]) {
      ++constants;
      // Later directions overwrite earlier ones, which does no harm: constant_direction is used
      // only when one direction is constant, and free_direction only when one is free.
      constant_direction = static_cast<int>(d);
    } else {
      free_direction = static_cast<int>(d);
    }
  }
  if (constants == 3) return;
  const bool edge = constants == 2;
  // Showing writes 0 for faces and 1 for edges, and hiding flips both: a hidden edge gets 1 ^ 1 =
  // 0, a hidden face 0 ^ 1 = 1.
  const flag_writer w{f, (edge ? 1 : 0) ^ (hiding ? 1 : 0)};
  // A constant direction contributes its one index, the others their cells.
  std::array<int32_t, 3> last{};
  // Indices 2 to 5 give the cells 2, 3 and 4. Taking one off a constant direction as well would
  // leave its loop empty.
  for (std::size_t d = 0; d < 3; ++d) last[d] = lo[d] == hi[d] ? lo[d] : hi[d] - 1;
  std::array<int32_t, 3> at{};
  for (at[2] = lo[2]; at[2] <= last[2]; ++at[2]) {
    for (at[1] = lo[1]; at[1] <= last[1]; ++at[1]) {
      for (at[0] = lo[0]; at[0] <= last[0]; ++at[0]) {
        if (edge) {
          const auto [a, b] = others(free_direction, at);
          w.edge(free_direction, at[static_cast<std::size_t>(free_direction)], a, b);
        } else if (constants == 1) {
          const auto [a, b] = others(constant_direction, at);
          w.face(constant_direction, at[static_cast<std::size_t>(constant_direction)], a, b);
        } else {
          // Each cell writes both its sides in every direction, so cell 3 along i writes the faces
          // at 3 and 4. A face between two cells is written twice with the same value.
          for (int d = 0; d < 3; ++d) {
            const auto [a, b] = others(d, at);
            const int32_t p = at[static_cast<std::size_t>(d)];
            w.face(d, p, a, b);
            w.face(d, p + 1, a, b);
          }
        }
      }
    }
  }
}

void fill_columns(std::span<int32_t> table, int32_t column_words, int32_t word) {
  // Only the first three columns are filled, so the rest of either table keeps its contents: with
  // 10 words a column, words 0 to 29 change. The limit also covers an empty table and a negative
  // column size.
  const auto n = std::min<std::size_t>(table.size(), 3 * static_cast<std::size_t>(std::max(column_words, 0)));
  std::fill_n(table.begin(), n, word);
}

region_display_operation operation_of(const std::string& keyword) {
  if (run::keyword_is(keyword, "darg")) return region_display_operation::show_all;
  if (run::keyword_is(keyword, "darged")) return region_display_operation::edges_only;
  if (run::keyword_is(keyword, "arg") || run::keyword_is(keyword, "argi")) return region_display_operation::show_also;
  if (run::keyword_is(keyword, "rrg") || run::keyword_is(keyword, "rrgi")) return region_display_operation::hide;
  // rg and rgi have no test of their own and arrive here, as would any word the tests above do not
  // match.
  return region_display_operation::show_only;
}

}  // namespace

region_display_flags part_region_display_flags(run::work_space& ws, const part_phase_state& st) {
  region_display_flags f;
  // Counts of at least 1 keep the cell counts formed from them, one less, from going negative.
  f.counts = {std::max(st.space.reduced_index_counts[0], 1), std::max(st.space.reduced_index_counts[1], 1),
              std::max(st.space.reduced_index_counts[2], 1)};
  const auto& w = st.sizes.attribute_section_words;
  const std::span<int32_t> all = ws.array(run::ws_slot::index_attributes);
  // Sections that do not fit the array return empty spans and zero column sizes, with which the
  // later fills and flag writes do nothing.
  if (w[0] < 0 || w[1] < 0 || w[2] < 0 || int64_t{w[0]} + w[1] + w[2] > static_cast<int64_t>(all.size())) return f;
  f.face_column_words = w[1] / face_table_columns;
  f.edge_column_words = w[2] / line_table_columns;
  f.faces = all.subspan(static_cast<std::size_t>(w[0]), static_cast<std::size_t>(w[1]));
  f.edges = all.subspan(static_cast<std::size_t>(w[0]) + static_cast<std::size_t>(w[1]), static_cast<std::size_t>(w[2]));
  return f;
}

void apply_region_display(region_list_context lists, const region_display_flags& flags,
                          region_display_operation operation) {
  const bool hiding = operation == region_display_operation::hide;
  // The walk must start at the first record, since the store before it used the same list.
  rewind_region_list(lists.lists, region_list::measured_regions);
  for (;;) {
    int32_t end = 0;
    // The end of the list and a failed read both stop the walk; regions already written keep their
    // flags. Each record is read into current_region, replacing what was there.
    if (next_region(lists, region_list::measured_regions, end) != region_list_status::ok || end != 0) return;
    const auto& c = lists.space.current_region;
    write_region(flags, {c[0], c[1], c[2], c[3], c[4], c[5]}, hiding);
  }
}

}  // namespace hf::part

namespace hf::part::block_commands {

part_command_answer region_display_command(part_loop_context& ctx, const std::string& keyword, int32_t argument) {
  run::command_io& io = ctx.rc.io;
  part_phase_state& st = ctx.state;
  const region_display_operation operation = operation_of(keyword);
  {
    const region_display_flags f = part_region_display_flags(ctx.rc.ws, st);
    switch (operation) {
      case region_display_operation::show_all:
      case region_display_operation::edges_only: {
        // The word 0 clears all bits, so no face is hidden and no edge is marked; -1 sets all 32
        // bits of a word, so every face is hidden and every edge shown.
        const int32_t word = operation == region_display_operation::show_all ? 0 : -1;
        fill_columns(f.faces, f.face_column_words, word);
        fill_columns(f.edges, f.edge_column_words, word);
        st.index_picture_state = 1;
        return part_command_answer::taken;
      }
      case region_display_operation::show_only:
        // Only rg and rgi start from an empty picture; the other region forms change the flags as
        // they stand.
        fill_columns(f.faces, f.face_column_words, -1);
        fill_columns(f.edges, f.edge_column_words, 0);
        break;
      default:
        break;
    }
  }
  const region_list_context lists{ctx.rc.ws, st.lists, st.space};
  // The negative list number starts the list anew, so the walk below meets only the regions of
  // this command.
  rewind_region_list(st.lists, -list_number(region_list::measured_regions));
  if (argument == with_i) {
    if (read_index_progression(io, st.space) != progression_ready) return part_command_answer::taken;
    int32_t count = 0;
    if (store_region_command(lists, io, region_list::measured_regions, displayed_region_fields, 1, count) !=
        progression_store_status::ok) {
      return part_command_answer::taken;
    }
  } else {
    if (read_region(io, st.space, 0) != 0) return part_command_answer::taken;
    std::copy(st.space.region_bounds.begin(), st.space.region_bounds.end(), st.space.current_region.begin());
    // The record is appended without a history entry, unlike the regions that store_logged_region
    // keeps.
    if (append_region_record(lists, region_list::measured_regions, displayed_region_fields) != region_list_status::ok) {
      return part_command_answer::taken;
    }
  }
  // The store may have grown and moved the attribute array: fetch the flags again.
  apply_region_display(lists, part_region_display_flags(ctx.rc.ws, st), operation);
  st.index_picture_state = 1;
  return part_command_answer::taken;
}

}  // namespace hf::part::block_commands
