// Region lists: the 50 linked lists of region records of the current part,
// kept in work-space ws_slot::region_store. Region commands append the current region to
// the list of their command; the passes that build, draw and write the part
// rewind a list and fetch its records back into current_region one by one.
//
// region_record: nf + 2 words from word s of ws_slot::region_store (words from 1).
//   WORD     CONTENT
//   s..s+nf-1  fields 1..nf of current_region, raw 32-bit words
//   s+nf       command sequence number, a 32-bit real holding a whole
//              number; negative for a deactivated command
//   s+nf+1     link: word of the next record of the list, a 32-bit real;
//              0.0 ends the list
//
// Every word position is checked against the store before it is read or
// written: a position or list number outside its range is refused with a
// status, and nothing outside ws_slot::region_store or current_region is touched.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "part/index_space/part_index_space.h"
#include "run/work_space/work_space.h"

namespace hf::part {

inline constexpr int region_list_count = 50;
// Words added to ws_slot::region_store whenever an append finds it full.
inline constexpr int region_store_growth_words = 1000;
// Links and sequence numbers are 32-bit reals: whole numbers stay exact below 2^24.
inline constexpr int32_t max_exact_store_word = 16'777'216;

// The region lists by what their records hold, with the commands that
// write them. Every list has its one name here; a new list gets an
// enumerator, in list order.
enum class region_list : int {
    sub_blocks = 2,               // the partition boxes of the index space
    boundary_conditions = 3,      // b, bi, lb, lbi
    deleted_regions = 4,          // de, dei
    node_positions = 5,           // pa, pb, ma, mb, q, tr, ... and the insertions
    edge_loads = 6,               // ll
    properties = 7,               // mt, mti and the other element properties
    surface_projections = 8,      // sf, sfi and the other surface commands
    nodal_loads = 9,              // fc, fd, fv, te and the other nodal loads
    relaxation = 10,              // relax, relaxi, tf, tfi, tme, tmei
    linear_interpolation = 11,    // lin, lini, hyr
    node_spacing = 12,            // res, cpl, as, das, hyr
    momentum_deposits = 13,       // mdep
    measured_regions = 14,        // rg, arg, rrg
    normal_orientations = 15,     // n
    face_conditions = 16,         // pr, si, fl and the other face conditions
    beam_lines = 17,              // ibm, jbm, kbm and their i-forms
    coordinate_expressions = 18,  // x=, y=, z=, t1=, t2=, t3=, pramp=
    surface_face_tags = 19,       // ssf, ssfi
    joint_nodes = 20,             // jt
    element_orientations = 21,    // or
    spacing_functions = 22,       // drs, nds
    material_volumes = 23,        // mtv
    block_interfaces = 24,        // bb
    face_surfaces = 25,           // sd n face
    transition_interfaces = 26,   // trbb
    super_blocks = 27,            // supblk
    output_nodes = 28,            // npb
    output_elements = 29,         // epb
    smoothing_constraints = 30,   // sc
    distributed_loads = 31,       // ndl, ndli
    curve_regions = 32,           // cur, curs, curf, cure, edge, patch, splint
    refleqs_regions = 33,         // reg, regi, por, pori
    source_terms = 34,            // setsor, setsori, inizone, inizonei
    point_masses = 35,            // pm, npm
    node_sets = 36,               // nset, nseti
    springs = 37,                 // spring
    named_regions = 38,           // namreg, flowint
    cross_sections = 39,          // csf
    surface_constraints = 40,     // sfb, sfbi
    temperature_profiles = 41,    // tepro
    nodal_motions = 42,           // fvv, vacc and their forms
};

constexpr int list_number(region_list l) { return static_cast<int>(l); }

enum class region_list_status : int32_t {
    ok = 0,
    bad_list_number = 1,   // not 1 to 50
    bad_field_count = 2,   // the record would not fit current_region
    store_exhausted = 3,   // the work space could not lengthen ws_slot::region_store
    store_too_long = 4,    // a link would pass the exact whole numbers of a real
    broken_link = 5,       // a record position outside the store (the walk is ended)
};

// The message for a status other than ok (" error - ..."); empty for ok.
std::string_view region_list_status_message(region_list_status status);

// The tables of the store that live outside the work space; list n at [n - 1].
struct region_list_store {
    std::array<int32_t, region_list_count> region_list_heads{};           // 0: empty
    std::array<int32_t, region_list_count> region_list_cursors{};         // 0: at the end
    std::array<int32_t, region_list_count> region_list_record_lengths{};  // L = nf + 1
    int32_t region_store_next_free = 1;
    int32_t command_sequence_counter = 0;
    int32_t region_skip_threshold = 0;

    int32_t& head(int n) { return region_list_heads[static_cast<std::size_t>(n - 1)]; }
    int32_t& cursor(int n) { return region_list_cursors[static_cast<std::size_t>(n - 1)]; }
    int32_t& record_length(int n) { return region_list_record_lengths[static_cast<std::size_t>(n - 1)]; }
    int32_t& head(region_list l) { return head(static_cast<int>(l)); }
    int32_t& cursor(region_list l) { return cursor(static_cast<int>(l)); }
    int32_t& record_length(region_list l) { return record_length(static_cast<int>(l)); }
};

// What the region-list operations work on. current_region is space.current_region.
struct region_list_context {
    run::work_space& ws;
    region_list_store& lists;
    part_index_space& space;
};

inline bool is_region_list_number(int n) { return n >= 1 && n <= region_list_count; }

// n = 0 resets the store (counter 0, heads and record lengths 0, next free
// word 1; the cursors are left, so every walk begins with a rewind);
// n = -50..-1 empties list -n (its words stay until the next reset);
// n = 1..50 puts the list's cursor on its head. Any other n does nothing.
void rewind_region_list(region_list_store& lists, int n);
inline void rewind_region_list(region_list_store& lists, region_list l) { rewind_region_list(lists, list_number(l)); }

// Fetches the next record of list n that the skip rules take into fields
// 1..L-1 of current_region (the fields above are left as they were).
// end_flag is 1 when the walk is exhausted, else 0. Records of sub_blocks and
// measured_regions are always taken, active records of deleted_regions
// always, others only when their sequence number is above
// region_skip_threshold. On a refusal end_flag is 1.
[[nodiscard]] region_list_status next_region(region_list_context ctx, int n, int32_t& end_flag);
[[nodiscard]] inline region_list_status next_region(region_list_context ctx, region_list l, int32_t& end_flag) {
    return next_region(ctx, list_number(l), end_flag);
}
// Rewinds list l and calls visit() after each record next_region fetches
// into current_region: true at the end of the list, false as soon as visit
// returns false.
template <typename Visit>
bool walk_region_list(region_list_context ctx, region_list l, Visit&& visit) {
    rewind_region_list(ctx.lists, l);
    for (;;) {
        int32_t end = 1;
        if (next_region(ctx, l, end) != region_list_status::ok || end != 0) return true;
        if (!visit()) return false;
    }
}
// The same, returning the record's sequence number (negative: deactivated).
[[nodiscard]] region_list_status next_region_with_sequence(region_list_context ctx, int n, int32_t& sequence,
                                                           int32_t& end_flag);
[[nodiscard]] inline region_list_status next_region_with_sequence(region_list_context ctx, region_list l,
                                                                  int32_t& sequence, int32_t& end_flag) {
    return next_region_with_sequence(ctx, list_number(l), sequence, end_flag);
}

// Appends fields 1..nf of current_region, the current command sequence
// number (also written into field nf + 1) and an ending link to list n; the
// list's cursor moves onto the new record. nf is 1 to 31. ws_slot::region_store is
// lengthened by 1000 words when full; it may move, as may the arrays behind it.
[[nodiscard]] region_list_status append_region_record(region_list_context ctx, int n, int nf);
[[nodiscard]] inline region_list_status append_region_record(region_list_context ctx, region_list l, int nf) {
    return append_region_record(ctx, list_number(l), nf);
}
// The same with the given sequence number; current_region field nf + 2 is
// set to 0 and copied as the link. nf is 1 to 30.
[[nodiscard]] region_list_status append_region_record_with_sequence(region_list_context ctx, int n,
                                                                    int32_t sequence, int nf);

inline int32_t current_command_sequence(const region_list_store& lists) { return lists.command_sequence_counter; }

// A record of list n read in place: its fields 1..L-1, sequence number and
// link. Valid until the next call that can move arrays.
struct region_record_view {
    std::span<const int32_t> fields;
    int32_t sequence = 0;
    int32_t link = 0;
};
// Reads the record of list n at word `position` of ws_slot::region_store; false when the
// list number, the position or the record's words are outside the store.
[[nodiscard]] bool read_region_record(const run::work_space& ws, const region_list_store& lists, int n,
                                      int32_t position, region_record_view& record);

// A whole number held in a store word as a 32-bit real; false when the word
// is not a finite whole number in -2^24..2^24.
[[nodiscard]] bool store_word_whole_number(int32_t word, int32_t& value);

}  // namespace hf::part
