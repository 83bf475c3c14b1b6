// The command loop of a block or cylinder part: prompts for part-phase
// commands until one ends the part or the run, and tells the caller which.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/projection/profile_segment_index.h"
#include "part/highlight/highlight_marks.h"
#include "part/index_space/part_index_space.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/options/part_options.h"
#include "part/region_commands/coordinate_expression_commands.h"
#include "part/region_commands/face_condition_commands.h"
#include "part/region_commands/material_commands.h"
#include "part/region_commands/node_set_commands.h"
#include "part/region_commands/surface_projection_commands.h"
#include "part/quality/measure_histogram.h"
#include "part/records/record_state.h"
#include "part/replication/replication_stack.h"
#include "run/input/keyword_rows.h"
#include "run/run_context.h"

namespace hf::part {

enum class part_loop_result : int32_t {
    part_ended = 0,  // endpart, merge or a new part keyword
    aborted = -1,
    run_ended = 2,   // an end-of-run keyword, or the input ended the run
    // A command changed the number of nodes in direction i, j or k: the part
    // start resizes the part arrays and enters the loop again.
    i_count_changed = 11,
    j_count_changed = 12,
    k_count_changed = 13,
};

// What a row's handler tells the loop.
enum class part_command_answer : int32_t {
    not_taken = 0,  // the rows after this one are tried
    taken = 1,      // the loop prompts again
    part_ended = 2,  // endpart, merge or a new part keyword
    aborted = 3,
    run_ended = 4,
    // insprt or mseq changed direction i, j or k: the loop returns the
    // part_loop_result of the same value.
    i_count_changed = 11,
    j_count_changed = 12,
    k_count_changed = 13,
};

struct part_loop_context;

// Which part loops offer a row: the plate and disk loop lacks the commands
// that need a third index direction, and the run endings it leaves to the
// later command sets.
enum class part_loops : int32_t {
    both = 0,
    three_d_only = 1,
};

// A row of the part loops' table: the handler of its keyword, with the
// argument the handler takes (the form of a command whose keyword ends in
// "i" is 1, its plain form 0), and the loops that offer it.
struct part_command_row {
    using handler_type = part_command_answer (*)(part_loop_context& context, const std::string& keyword,
                                                 int32_t argument);

    std::string_view keyword;  // "": offered every keyword that reaches the row
    handler_type handler = nullptr;
    int32_t argument = 0;
    part_loops loops = part_loops::both;

    [[nodiscard]] bool offered(const std::string& typed) const {
        return keyword.empty() || run::keyword_is(typed, keyword);
    }
    [[nodiscard]] bool in_loop(int32_t dimensions) const { return dimensions != 2 || loops == part_loops::both; }
    part_command_answer operator()(part_loop_context& context, const std::string& typed) const {
        return handler(context, typed, argument);
    }
};

// The keyword table of the part loops, in the order its rows are tried; the
// first row that takes a keyword wins. The block and cylinder loop tries
// every row, the plate and disk loop those whose loops column is both.
std::span<const part_command_row> part_command_table();

// The row whose keyword equals keyword (blank padding ignored); nullptr when
// absent. The rows without a keyword are not returned.
const part_command_row* find_part_command(std::string_view keyword);

// The sizes of the part being built, set by the set-up and read by the loop
// and by the generation of its copies.
struct part_size_words {
    std::array<int32_t, 3> full_index_counts{1, 1, 1};  // n_i, n_j, n_k
    int32_t part_node_count = 0;     // P: n_i n_j n_k rounded up to even
    int32_t reduced_node_count = 0;  // R: r_i r_j r_k
    int32_t line_work_length = 0;    // L
    attribute_section_table attribute_sections;
    // The picture tables of ws_slot::index_attributes after the eight sections: their start
    // (the words of the sections), then the face, line and count table words.
    std::array<int32_t, 4> attribute_section_words{};
    std::array<int32_t, 3> displayed_range{1, 1, 1};
};

// The copy being generated and the coordinate system of the part.
struct part_copy_state {
    int32_t copy_number = 0;
    int32_t copy_interface_offset = 0;
    int32_t outer_interface_base = 0;
    int32_t part_coordinate_kind = 0;  // 0 Cartesian, 2 cylindrical, 3 spherical
};

// The steps from one copy of a part to the next (gmi, lmi, gsii, lsii).
struct replication_increments {
    int32_t global_material_increment = 0;
    int32_t local_material_increment = 0;
    int32_t global_slide_increment = 0;
    int32_t local_slide_increment = 0;
};

// What the loop entry learnt about the parts made before the current one, so
// that entering a part's loop does not rescan them all: the display word is
// 1 for the part last entered and 0 below it, and every part below
// extents_set_below has its extent set. A merge visit may rewrite both, so
// the control phase forgets them when the merge phase returns.
struct earlier_part_scans {
    int32_t last_entered_part = 0;  // 0: nothing known, scan every part
    int32_t extents_set_below = 1;
    void forget() { *this = earlier_part_scans{}; }
};

struct end_of_part_pass_context;

// The passes of the layers above that the end of a part calls: process
// hooks, filled once at start-up. Unset: the super-block formats write
// nothing of the part.
struct end_of_part_hooks {
    // Numbers and writes a part cut into super blocks (the CFD grid
    // formats); 0, or the status of a failure that ended the run.
    std::function<int(const end_of_part_pass_context& ctx)> write_super_blocks;
};

// The data areas of the current picture window that a part uses, filled by
// the layer above once at start-up: area 2 holds the three scratch arrays of
// a copy's end-of-part passes (and of the previews). Unset: the scratch
// arrays live in part_phase_state::copy_scratch.
struct part_window_data_hooks {
    // Words of the area; 0 when it was never created.
    std::function<int32_t(int32_t area)> length;
    // Re-creates the area at `words` words (rounded up to even, zeroed; 0
    // releases it); false when the work space refused.
    std::function<bool(int32_t area, int64_t words)> recreate;
    // The area's words from its first even work-space word on; valid until
    // the next growth of the work space.
    std::function<std::span<int32_t>(int32_t area)> words;
    bool is_set() const { return length && recreate && words; }
};

// What the part phase keeps for the current part: its index space, its
// region lists, its option words and the loop's state words; and for the
// run, the active replication levels and the copy increments.
struct part_phase_state {
    part_index_space space;
    region_list_store lists;
    part_option_words options;
    transformation_services services;
    part_size_words sizes;
    part_copy_state copy;
    active_level_stack active_levels;
    replication_increments increments;
    replication_stack stack;
    expression_command_state expression_commands;
    // The load curves and volume definitions the material commands check.
    material_command_services material_services;
    // The sliding interfaces, planes and analysis options the face condition
    // commands read and raise.
    face_condition_services face_conditions;
    // The cell edge of the bucket tables of the surfaces made of mesh faces.
    geometry::bucket_cell_sizer face_surface_cell_sizer;
    // The surface definitions' projection cache word (the surface whose
    // evaluation data the projection keeps); a face surface stored under
    // that number sets it to 0. Unset: no cache to clear.
    int32_t* projection_cache_surface = nullptr;
    // The run's segment trees of revolved profiles, for the end-of-part
    // projections; unset: every segment is scanned.
    geometry::revolved_profile_indexes* revolved_profiles = nullptr;
    // The run's expression services for the node formulas of the end of a
    // part, taken from the part loop; unset: the passes use fresh ones.
    expr::expression_state* expressions = nullptr;
    // The joint table and the record kind counts of the run.
    part_record_state records;
    // The three scratch arrays of a copy's end-of-part passes.
    std::vector<int32_t> copy_scratch;
    earlier_part_scans earlier_parts;
    int32_t index_picture_state = 0;  // 1: the region lists changed since the last picture
    int32_t mesh_stale_flag = 1;      // 1: the node arrays are out of date with the region lists
    int32_t elm_selection_count = 0;
    // The measure histogram and graph state, shared with the merge phase's measures.
    measure_graph_state measure_graph;
    end_of_part_hooks end_of_part;
    part_window_data_hooks window_data;
    // The index lines and intervals marked by strghl and strghli; the history
    // listing shows the commands that meet them, the part pictures highlight them.
    highlight_marks grid_highlight;
    // The keyword of the last command that was not a repeat; kept for the run.
    std::string previous_keyword = "        ";
};

// The words a picture call of a block or cylinder part shares with the
// loop. update_state: 0 the pictures are current, 1 the part changed and has
// had no picture, 2 it changed since its last picture. part_changed_flag: 1
// the region lists changed (the picture turns it into -1 when it redrew a
// window for it). retry_status: 0 done; 1 or 3 (2 or 4) the physical
// (computational) display passes ran out of records, the loop grows that
// capacity and calls again with the status unchanged. capacities: the
// records of the two work areas; asked: the records a short pass held.
struct part_picture_words {
    int32_t update_state = 0;
    int32_t part_changed_flag = 0;
    int32_t retry_status = 0;
    std::array<int32_t, 2> capacities{};
    std::array<int64_t, 2> asked{};
    // Not 0: the preview leaves the coordinate expressions out (the picture
    // insprt asks for before it inserts).
    int32_t skip_coordinate_expressions = 0;
    // 1 i, 2 j, 3 k: the part was entered again after an insertion in that
    // direction, so the index window widens to the grown lattice first.
    int32_t grown_direction = 0;
};

// The largest work area a picture call is given, in records.
inline constexpr int32_t max_picture_records = 1 << 26;

// The capacity after a shortage: 6.25 times the old one, and at least one
// more than the records asked for and than the old capacity (a capacity of 0
// grows too); at most max_picture_records. A capacity already at the limit
// is returned unchanged.
int32_t grow_picture_capacity(int32_t capacity, int64_t asked);

struct part_loop_context {
    run::run_context& rc;
    part_phase_state& state;
    int32_t coordinate_kind = 0;  // 2 cylinder or disk, 3 sphere, otherwise block or plate
    // The two-dimensional curve commands: returns true when taken.
    std::function<bool(const std::string& keyword)> curve_commands;
    // The common commands of the layer above: returns 0 when not taken.
    std::function<int32_t(const std::string& keyword)> common_commands;
    // 0 on the first entry of a part; the count-change code on a re-entry.
    int32_t part_loop_status = 0;
    // The expression services of the run (node expressions); unset: the
    // expression commands are refused.
    expr::expression_state* expressions = nullptr;
    // The node set store of the run (nset names its set); unset: nset is refused.
    find_or_add_node_set_fn find_or_add_node_set = nullptr;
    // The surface readers of sf, sfi, ssf, ssfi and ms; unset: their surface
    // reads end as abandoned reads.
    surface_command_services surface_commands{};
    // The picture commands of a plate or disk part (the layer above draws):
    // the keyword, 8 characters, and the preview request (0 none, 1 with a
    // fit of the view, 2 keeping the view). Unset: those commands are
    // refused as unavailable.
    std::function<void(part_loop_context& ctx, const std::string& keyword, int32_t preview_request)>
        plate_picture_command{};
    // The picture commands of a block or cylinder part (the layer above
    // draws): the keyword, 8 characters, and the words of the call. Unset:
    // those commands are refused as unavailable.
    std::function<void(part_loop_context& ctx, const std::string& keyword, part_picture_words& words)>
        block_picture_command{};
    // The work areas of the block part pictures as they last grew (records).
    std::array<int32_t, 2> picture_capacities{};
    // Draws the current part again with its highlighted grid lines and
    // redraws the physical window. Unset: nothing is drawn.
    std::function<void()> draw_current_part{};
    // Fits the computational window to the reduced lattice when the part is
    // opened. Unset: the window keeps its view.
    std::function<void()> fit_index_window{};
    int32_t dimensions = 3;  // 2 for plate and disk parts
    // 1 i, 2 j, 3 k: the loop was left for an insprt that grew or re-divided
    // that direction; the re-entry widens the part's index window by half an
    // interval and redraws. 0 after a sequence change.
    int32_t insertion_direction = 0;
    int32_t picture_count = 0;  // pictures of the part so far
};

// The region lists of the part, as the record commands walk them.
inline region_list_context lists_of(part_loop_context& ctx) { return {ctx.rc.ws, ctx.state.lists, ctx.state.space}; }

// The prompt of the part kind: " cylinder>", " sphere>" or " block>".
std::string_view part_prompt(int32_t coordinate_kind);

// Runs the loop. A new part keyword or "merge" that ended the part is left in
// rc.part_exit_keyword (8 characters) for the control loop.
[[nodiscard]] part_loop_result run_3d_part_loop(part_loop_context& ctx);

// The loop of a plate or disk part: the same commands but those its rows
// lack, on an i, j index space whose node arrays the two-dimensional rebuild
// lays out. ctx.coordinate_kind 2 is a disk (prompt " cylinder>").
[[nodiscard]] part_loop_result run_part_loop_2d(part_loop_context& ctx);

// The prompt, read and dispatch of both part loops, from the first prompt to
// the command that ends the part, the loop or the run; the rows are those of
// ctx.dimensions. A part ended while its node arrays are stale has them laid
// out by lay_out first (null: left as they are).
[[nodiscard]] part_loop_result run_part_commands(part_loop_context& ctx, void (*lay_out)(part_loop_context& ctx));


}  // namespace hf::part
