// Part options: the keyword table of read_part_option and one reader per
// option, with the local transformation table (lct) that every phase defines.
#include "part/options/part_options.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <vector>

#include "part/replication/replication_levels.h"
#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/settings/tolerance_commands.h"
#include "run/text/number_text.h"
#include "run/work_space/part_records.h"

namespace hf::part {
namespace {

constexpr int temperature_word = 7;       // of a part's extents record
constexpr int first_velocity_word = 11;   // 11-13
constexpr int first_centre_word = 14;     // 14-16
constexpr int first_axis_word = 17;       // 17-19
constexpr int velocity_record_word = 15;  // of a part's table record
// The material tables hold 175 words a material: no larger number fits the work space.

part_option_status refuse_option(run::command_io& io, std::string_view text) {
    run::write_message(io, text);
    run::report_input_error(io);
    return part_option_status::refused;
}

// Word w (from 1) of part p's record in a slot of `words` words a part; 0 when
// the record lies outside the array.
int64_t part_record_word(const run::work_space& ws, run::ws_slot slot, int words, int32_t p, int w) {
    if (p < 1 || int64_t{words} * p > ws.get_ws_array_length(slot)) return 0;
    return ws.get_ws_array_offset(slot) + int64_t{words} * (p - 1) + (w - 1);
}

int32_t current_part(const run::run_context& rc) {
    return rc.state.get_state_word(run::state_word::parts_started);
}

// The extents word w of the current part; 0 (after the refusal) when the part
// has no record.
int64_t current_extents_word(run::run_context& rc, int w) {
    const int64_t n = part_record_word(rc.ws, run::ws_slot::part_values, run::part_value_words, current_part(rc), w);
    if (n == 0) {
        run::write_message(rc.io, " error - there is no part record for this option");
        run::report_input_error(rc.io);
    }
    return n;
}

// Reads reals into consecutive extents words of the current part, each stored
// as soon as it is read.
part_option_status read_extents_words(run::run_context& rc, int first_word,
                                      std::span<const std::string_view> prompts) {
    for (std::size_t i = 0; i < prompts.size(); ++i) {
        float value = 0.0f;
        if (!run::read_real_value(rc.io, prompts[i], value)) return part_option_status::abandoned;
        // Looked up after every read: a bracketed expression may move the arrays.
        const int64_t n = part_record_word(rc.ws, run::ws_slot::part_values, run::part_value_words, current_part(rc),
                                           first_word + static_cast<int>(i));
        if (n != 0) rc.ws.set_real_word(n, value);
    }
    return part_option_status::read;
}

// velo and rota give the part initial velocities: the flag of the model and
// word 15 of the part's table record.
bool mark_initial_velocity(run::run_context& rc) {
    if (current_extents_word(rc, first_velocity_word) == 0) return false;
    rc.settings.initial_velocity.any_velocity = 1;
    const int64_t n = part_record_word(rc.ws, run::ws_slot::part_ranges, run::part_range_words, current_part(rc),
                                       velocity_record_word);
    if (n != 0) rc.ws.word(n) = 0;
    return true;
}

// Keeps the numbers 0 to `defined` of a repeat list in their order and warns
// about the others.
void keep_defined_numbers(run::command_io& io, std::span<int32_t> list, int32_t& count, int32_t defined,
                          std::string_view warning_head) {
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t k = list[static_cast<std::size_t>(i)];
        if (k < 0 || k > defined) {
            run::write_message(io, std::string(warning_head) + run::format_integer(k, 6) + " not defined");
            continue;
        }
        list[static_cast<std::size_t>(kept++)] = k;
    }
    count = kept;
}

// The repeat list is emptied, then read to ";". A refused list (too long, a
// wrong end) stays empty; an abandoned one keeps the numbers read before.
part_option_status read_repeat_list(part_option_context& c, std::span<int32_t> list, int32_t& count,
                                    std::string_view item_name, run::state_word defined_word,
                                    std::string_view warning_head) {
    count = 0;
    list[0] = 0;
    int32_t read = 0;
    const int status = run::read_keyword_list(c.rc.io, item_name, list, read);
    if (status == run::list_too_many || status == run::list_illegal_end) return part_option_status::refused;
    read = std::clamp(read, int32_t{0}, static_cast<int32_t>(list.size()));
    keep_defined_numbers(c.rc.io, list, read, c.rc.state.get_state_word(defined_word), warning_head);
    count = read;
    return status == run::list_ok ? part_option_status::read : part_option_status::abandoned;
}

part_option_status status_of(run::tolerance_read_status status) {
    switch (status) {
        case run::tolerance_read_status::read:
            return part_option_status::read;
        case run::tolerance_read_status::abandoned:
            return part_option_status::abandoned;
        case run::tolerance_read_status::refused:
            break;
    }
    return part_option_status::refused;
}

}  // namespace

// res  ratio
part_option_status read_zoning_ratio(part_option_context& c, const std::string&, int32_t) {
    float value = 0.0f;
    if (!run::read_real_value(c.rc.io, " zoning ratio:", value)) return part_option_status::abandoned;
    c.options.zoning_ratio = value;
    return part_option_status::read;
}

// mate  m
//
// The material of the part's elements; raises the highest material number.
part_option_status read_part_material(part_option_context& c, const std::string&, int32_t) {
    int32_t m = 0;
    if (!run::read_integer_value(c.rc.io, " material number:", m)) return part_option_status::abandoned;
    if (m < 0 || m > run::max_material_number) return refuse_option(c.rc.io, " error - illegal material number");
    c.options.part_material_number = m;
    c.rc.counts.highest_material = std::max(c.rc.counts.highest_material, m);
    return part_option_status::read;
}

// thic  t
part_option_status read_part_thickness(part_option_context& c, const std::string&, int32_t) {
    float value = 0.0f;
    if (!run::read_real_value(c.rc.io, " shell thickness for this part:", value)) return part_option_status::abandoned;
    c.options.part_thickness = value;
    c.options.thickness_given = 1;
    return part_option_status::read;
}

// grep  k1 k2 ... ;
//
// The global transformations by which the part is copied; 0 the part unmoved.
part_option_status read_global_repeats(part_option_context& c, const std::string&, int32_t) {
    return read_repeat_list(c, c.options.global_repeat_list, c.options.global_repeat_count,
                            "global transformation number", run::state_word::global_transform_count,
                            " warning - global transformation number ");
}

// lrep  k1 k2 ... ;
part_option_status read_local_repeats(part_option_context& c, const std::string&, int32_t) {
    return read_repeat_list(c, c.options.local_repeat_list, c.options.local_repeat_count,
                            "local transformation number", run::state_word::local_transform_count,
                            " warning - local transformation number ");
}

// velo  vx vy vz
part_option_status read_part_velocity(part_option_context& c, const std::string&, int32_t) {
    static constexpr std::string_view prompts[] = {
        " x-component of velocity:", " y-component of velocity:", " z-component of velocity:"};
    if (!mark_initial_velocity(c.rc)) return part_option_status::refused;
    return read_extents_words(c.rc, first_velocity_word, prompts);
}

// rota  xc yc zc  ax ay az
//
// The rotation about the axis through the centre; the axis is kept as read,
// its length being the angular speed.
part_option_status read_part_rotation(part_option_context& c, const std::string&, int32_t) {
    static constexpr std::string_view centre_prompts[] = {
        " x-coordinate of local system:", " y-coordinate of local system:", " z-coordinate of local system:"};
    static constexpr std::string_view axis_prompts[] = {
        " x-component of axis:", " y-component of axis:", " z-component of axis:"};
    if (!mark_initial_velocity(c.rc)) return part_option_status::refused;
    const part_option_status centre = read_extents_words(c.rc, first_centre_word, centre_prompts);
    if (centre != part_option_status::read) return centre;
    return read_extents_words(c.rc, first_axis_word, axis_prompts);
}

// lct  n  transformation sequence
part_option_status read_local_table(part_option_context& c, const std::string&, int32_t) {
    return define_local_transformations(c.rc, c.services);
}

// temp  t
part_option_status read_part_temperature(part_option_context& c, const std::string&, int32_t) {
    if (current_extents_word(c.rc, temperature_word) == 0) return part_option_status::refused;
    float value = 0.0f;
    if (!run::read_real_value(c.rc.io, " temperature:", value)) return part_option_status::abandoned;
    const int64_t n = part_record_word(c.rc.ws, run::ws_slot::part_values, run::part_value_words, current_part(c.rc),
                                       temperature_word);
    if (n != 0) c.rc.ws.set_real_word(n, value);
    c.options.temperature_given = 1;
    return part_option_status::read;
}

// ptol  q tolerance
//
// The merge tolerance of part q; the part tables are lengthened to hold part q.
part_option_status read_part_tolerance(part_option_context& c, const std::string&, int32_t) {
    return status_of(run::read_part_tolerance(c.rc.io, c.rc.ws, current_part(c.rc), run::part_option_part_tolerance));
}

// bptol  p1 p2 tolerance
//
// The merge tolerance between two parts, in either order; a pair given again
// replaces its entry. An entry is stored only when all three values were read.
part_option_status read_pair_tolerance(part_option_context& c, const std::string&, int32_t) {
    return status_of(run::read_pair_tolerance(c.rc.io, c.rc.settings.pair_tolerances, run::part_option_pair_tolerance));
}

// ztol  tolerance
part_option_status read_zero_tolerance(part_option_context& c, const std::string&, int32_t) {
    float value = 0.0f;
    if (!run::read_real_value(c.rc.io, " zero tolerance:", value)) return part_option_status::abandoned;
    c.rc.settings.zero_tolerance = value;
    return part_option_status::read;
}

void reset_part_option_words(part_option_words& options, int32_t default_material_number) {
    options.mtv_defined_flag = 0;
    options.default_tn_value = 1;
    options.global_repeat_count = 0;
    options.global_repeat_list[0] = 0;
    options.local_repeat_count = 0;
    options.local_repeat_list[0] = 0;
    options.part_thickness = 0.0f;
    options.thickness_given = 0;
    options.flow_direction_flag = 0;
    options.copy_mirror_sign = 1.0f;
    options.part_material_number = default_material_number;
}

part_option_status read_part_option(run::run_context& rc, part_option_words& options,
                                    const transformation_services& services, const std::string& keyword) {
    const part_option_row* row = run::find_keyword_row(std::span<const part_option_row>(part_option_rows), keyword);
    if (row == nullptr) return part_option_status::not_an_option;
    part_option_context c{rc, options, services};
    return (*row)(c, keyword);
}

namespace {

// One of the two numbered transformation tables: its slots, the state word
// that counts its entries and the prompt of its command.
struct transformation_table {
    run::ws_slot matrices;
    run::ws_slot translations;
    run::state_word count_word;
    std::string_view prompt;
    // The count becomes n even when fewer were completed (the others stay
    // identities).
    bool count_every_entry;
};

part_option_status define_transformation_table(run::run_context& rc, const transformation_services& services,
                                               const transformation_table& table) {
    const run::ws_slot matrices_slot = table.matrices;
    const run::ws_slot translations_slot = table.translations;
    int32_t n = 0;
    if (!run::read_integer_value(rc.io, table.prompt, n)) return part_option_status::abandoned;
    if (n < 1) return refuse_option(rc.io, " error - number of transformations must be positive");

    run::work_space& ws = rc.ws;
    const int32_t old = rc.state.get_state_word(table.count_word);
    // Entries the arrays hold now; an entry beyond them or beyond the count is not in use.
    const int64_t held = std::min<int64_t>(ws.get_ws_array_length(matrices_slot) / matrix_words_per_transformation,
                                           ws.get_ws_array_length(translations_slot) /
                                               translation_words_per_transformation);
    if (held < n) {
        // Neither array is shortened, should one hold more entries than the other.
        const int64_t matrices = std::max<int64_t>(ws.get_ws_array_length(matrices_slot),
                                                   int64_t{n} * matrix_words_per_transformation);
        const int64_t translations = std::max<int64_t>(ws.get_ws_array_length(translations_slot),
                                                       int64_t{n} * translation_words_per_transformation);
        if (!ws.resize_ws_array(matrices_slot, matrices) ||
            !ws.resize_ws_array(translations_slot, translations))
            return part_option_status::refused;
    }
    const auto entries = static_cast<std::size_t>(n);
    std::vector<float> r(entries * matrix_words_per_transformation);
    std::vector<float> t(entries * translation_words_per_transformation);
    {
        const std::span<const int32_t> rw = ws.array(matrices_slot);
        const std::span<const int32_t> tw = ws.array(translations_slot);
        for (std::size_t k = 0; k < entries; ++k) {
            const bool in_use = static_cast<int64_t>(k) < std::min<int64_t>(old, held);
            for (std::size_t w = 0; w < 9; ++w) {
                const std::size_t i = 9 * k + w;
                r[i] = in_use ? std::bit_cast<float>(rw[i]) : (w % 4 == 0 ? 1.0f : 0.0f);
            }
            for (std::size_t w = 0; w < 3; ++w) {
                const std::size_t i = 3 * k + w;
                t[i] = in_use ? std::bit_cast<float>(tw[i]) : 0.0f;
            }
        }
    }
    std::array<float, normal_offset_words> normal{};
    int32_t completed = n;
    const transformation_read_status status = read_transformation_sequence(rc.io, services, r, t, completed, normal);
    if (status == transformation_read_status::no_room) completed = 0;
    completed = std::clamp(completed, int32_t{0}, n);

    // Entries old + 1 to n become identities; of the others only the completed
    // ones change.
    const std::span<int32_t> rw = ws.array(matrices_slot);
    const std::span<int32_t> tw = ws.array(translations_slot);
    const auto written = static_cast<std::size_t>(completed);
    for (std::size_t k = 0; k < entries; ++k) {
        const bool in_use = static_cast<int64_t>(k) < std::min<int64_t>(old, held);
        if (k >= written && in_use) continue;
        for (std::size_t w = 0; w < 9; ++w) {
            const std::size_t i = 9 * k + w;
            if (i >= rw.size()) break;
            rw[i] = std::bit_cast<int32_t>(k < written ? r[i] : (w % 4 == 0 ? 1.0f : 0.0f));
        }
        for (std::size_t w = 0; w < 3; ++w) {
            const std::size_t i = 3 * k + w;
            if (i >= tw.size()) break;
            tw[i] = std::bit_cast<int32_t>(k < written ? t[i] : 0.0f);
        }
    }
    rc.state.set_state_word(table.count_word, std::max(old, table.count_every_entry ? n : completed));
    return part_option_status::read;
}

}  // namespace

part_option_status define_local_transformations(run::run_context& rc, const transformation_services& services) {
    return define_transformation_table(
        rc, services,
        {run::ws_slot::local_matrices, run::ws_slot::local_translations, run::state_word::local_transform_count,
         " number of transformations:", false});
}

part_option_status define_global_transformations(run::run_context& rc, const transformation_services& services) {
    return define_transformation_table(
        rc, services,
        {run::ws_slot::global_matrices, run::ws_slot::global_translations, run::state_word::global_transform_count,
         " number of global transformations:", true});
}

}  // namespace hf::part
