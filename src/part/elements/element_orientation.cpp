// Element orientation: the or records of region list 21, the check of the
// chosen axes against the element box, and the node offset tables.
#include "part/elements/element_orientation.h"

#include <string>

#include "part/elements/region_properties.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::part {
namespace {

using offset_row = std::array<int32_t, element_offset_entries>;

// In-plane offsets of a quadratic shell (entries 1-8): corners, then mid-sides.
constexpr std::array<int32_t, 8> shell_first_axis{0, 2, 2, 0, 1, 2, 1, 0};
constexpr std::array<int32_t, 8> shell_second_axis{0, 0, 2, 2, 0, 1, 2, 1};
// Offsets of a 20-node brick along its local r, s and t.
constexpr offset_row brick_r{0, 2, 2, 0, 0, 2, 2, 0, 1, 2, 1, 0, 1, 2, 1, 0, 0, 2, 2, 0};
constexpr offset_row brick_s{0, 0, 2, 2, 0, 0, 2, 2, 0, 1, 2, 1, 0, 1, 2, 1, 0, 0, 2, 2};
constexpr offset_row brick_t{0, 0, 0, 0, 2, 2, 2, 2, 0, 0, 0, 0, 2, 2, 2, 2, 1, 1, 1, 1};

bool is_axis(int32_t a) { return a >= 1 && a <= 3; }

offset_row& table_of(element_corner_offsets& offsets, int32_t direction) {
    if (direction == 1) return offsets.di;
    if (direction == 2) return offsets.dj;
    return offsets.dk;
}

const offset_row& brick_row(int32_t local_axis) {
    if (local_axis == 1) return brick_r;
    if (local_axis == 2) return brick_s;
    return brick_t;
}

void copy_first_eight(offset_row& row, const std::array<int32_t, 8>& values) {
    for (std::size_t m = 0; m < values.size(); ++m) row[m] = values[m];
}

void zero_first_eight(offset_row& row) {
    for (std::size_t m = 0; m < 8; ++m) row[m] = 0;
}

void warn_illegal_orientation(run::command_io& io, const region_bound_block& box) {
    std::string text = " warning - region";
    for (const int32_t b : box) text += run::format_integer(b, 4);
    text += " illegal orientation";
    run::write_message(io, text);
}

}  // namespace

orientation_case case_of_axes(int32_t r, int32_t s) {
    if (r == 1) return s == 2 ? orientation_case::ij : orientation_case::ik;
    if (r == 2) return s == 1 ? orientation_case::ji : orientation_case::jk;
    return s == 1 ? orientation_case::ki : orientation_case::kj;
}

void fill_element_corner_offsets(const region_bound_block& box, orientation_case c, int32_t element_order,
                                 element_corner_offsets& offsets) {
    const element_axes a = axes_of(c);
    if (element_order == 1) {
        for (offset_row* row : {&offsets.di, &offsets.dj, &offsets.dk}) zero_first_eight(*row);
        table_of(offsets, a.r)[1] = 1;
        table_of(offsets, a.s)[3] = 1;
        table_of(offsets, a.t)[4] = 1;
        for (offset_row* row : {&offsets.di, &offsets.dj, &offsets.dk}) {
            offset_row& d = *row;
            d[2] = d[1] + d[3];
            d[5] = d[1] + d[4];
            d[7] = d[3] + d[4];
            d[6] = 1;
        }
        return;
    }
    // Quadratic shells take their offsets from the flatness alone.
    if (box[0] == box[3]) {
        zero_first_eight(offsets.di);
        copy_first_eight(offsets.dj, shell_first_axis);
        copy_first_eight(offsets.dk, shell_second_axis);
    } else if (box[1] == box[4]) {
        copy_first_eight(offsets.di, shell_first_axis);
        zero_first_eight(offsets.dj);
        copy_first_eight(offsets.dk, shell_second_axis);
    } else if (box[2] == box[5]) {
        copy_first_eight(offsets.di, shell_first_axis);
        copy_first_eight(offsets.dj, shell_second_axis);
        zero_first_eight(offsets.dk);
    } else {
        // The row of local axis r goes to the i table, s to j, t to k.
        offsets.di = brick_row(a.r);
        offsets.dj = brick_row(a.s);
        offsets.dk = brick_row(a.t);
    }
}

element_corner_offsets linear_element_corner_offsets(orientation_case c) {
    element_corner_offsets offsets;
    fill_element_corner_offsets({1, 1, 1, 2, 2, 2}, c, 1, offsets);
    return offsets;
}

orientation_case apply_element_orientation(region_list_context ctx, run::command_io& io,
                                           const region_bound_block& box, int32_t element_order,
                                           element_corner_offsets& offsets) {
    int32_t r = 1;
    int32_t s = 2;
    if (box[0] == box[3]) {
        r = 2, s = 3;
    } else if (box[1] == box[4]) {
        r = 3, s = 1;
    }
    const auto& f = ctx.space.current_region;
    rewind_region_list(ctx.lists, region_list::element_orientations);
    while (next_full_region(ctx, region_list::element_orientations)) {
        if (!current_region_contains_box(ctx.space, box)) continue;
        // The or command stores only distinct axes 1 to 3; anything else in
        // the store would index past the offset tables, so it is passed over.
        if (!is_axis(f[6]) || !is_axis(f[7]) || f[6] == f[7]) continue;
        r = f[6];
        s = f[7];
    }
    if (box[0] == box[3] && (r == 1 || s == 1)) {
        r = 2, s = 3;
        warn_illegal_orientation(io, box);
    } else if (box[1] == box[4] && (r == 2 || s == 2)) {
        r = 3, s = 1;
        warn_illegal_orientation(io, box);
    } else if (box[2] == box[5] && (r == 3 || s == 3)) {
        r = 1, s = 2;
        warn_illegal_orientation(io, box);
    }
    const orientation_case c = case_of_axes(r, s);
    fill_element_corner_offsets(box, c, element_order, offsets);
    return c;
}

}  // namespace hf::part
