// Buoyancy loads: the option table of the buoy command, its readers, the
// load-curve check and the store of the record and its material list.
#include "merge/buoyancy/buoyancy_loads.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <string_view>

#include "merge/merge_state.h"
#include "merge/queries/merged_node_lookup.h"
#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::merge {
namespace {

// How an option is read after its keyword.
enum class buoyancy_option_form {
    integer,         // one whole number
    real,            // one real
    density,         // one real; a negative value names a load curve
    motion_curve,    // lcid: a load curve number, 0 none
    fluid_surface,   // styp: the method and its point and vector, or nodes
    outward_normal,  // snid: the method and its point or node
};

// One row of the option table. The form picks the branch in buoyancy_option_reader::read, and word
// is where the first value goes; styp and snid write their further items to fixed words named in
// that branch, not in the row.
struct buoyancy_option {
    std::string_view keyword;
    buoyancy_option_form form;
    int word;  // record word, from 1
    std::string_view prompt;
};

// Rows are tried from the top and the first match wins. The word numbers must agree with the
// record layout in the header, since the reader writes through them without a range check.
constexpr buoyancy_option buoyancy_options[] = {
    {"bform", buoyancy_option_form::integer, 2, " Buoyancy formulation type :"},
    {"styp", buoyancy_option_form::fluid_surface, 3, " Fluid surface ident. method :"},
    {"lcid", buoyancy_option_form::motion_curve, 10, " Motion vs. Time load curve :"},
    {"rhofg", buoyancy_option_form::density, 11, " Fluid weight density :"},
    {"mgth", buoyancy_option_form::real, 12, " Marine growth thickness :"},
    {"rhomg", buoyancy_option_form::density, 13, " Growth dry weight density :"},
    {"snid", buoyancy_option_form::outward_normal, 14, " Outward normal ident. method :"},
    {"broach", buoyancy_option_form::integer, 18, " Broach flag (1 or 2) :"},
};

// The order is the record order: prompt k fills word 4 + k, so the point goes to words 4 to 6 and
// the vector to 7 to 9.
constexpr std::string_view surface_point_prompts[] = {
    " X-coordinate of surface pt :", " Y-coordinate of surface pt :", " Z-coordinate of surface pt :",
    " X-comp. of downward vector :", " Y-comp. of downward vector :", " Z-comp. of downward vector :"};
constexpr std::string_view normal_point_prompts[] = {
    " X-coordinate of pt :", " Y-coordinate of pt :", " Z-coordinate of pt :"};

// Reads the items of an option into the record. Each reader returns false
// when the command ends there: a read that ended it, or an error reported.
struct buoyancy_option_reader {
    merge_context& ctx;
    // A reference to the command's local record. Values set before a failed read stay in it, but
    // they go no further, because the command then returns without storing.
    buoyancy_record& record;

    run::command_io& io() { return ctx.rc.io; }
    // Words count from 1 as in the record layout, so word 3 is element 2. The caller must keep
    // word within 1 to 20.
    void set(int word, float value) { record[static_cast<std::size_t>(word - 1)] = value; }
    float get(int word) const { return record[static_cast<std::size_t>(word - 1)]; }

    bool real_into(int word, std::string_view prompt) {
        float real = 0.0f;
        int32_t integer = 0;
        if (run::read_number(io(), prompt, real, integer) != 0) return false;
        set(word, real);
        return true;
    }
    bool integer_value(std::string_view prompt, int32_t& value) {
        float real = 0.0f;
        return run::read_number(io(), prompt, real, value) == 0;
    }
    // The number is kept as a real because the whole record is real. Small whole numbers such as
    // method codes are exact in a float, so read can compare them with ==.
    bool integer_into(int word, std::string_view prompt) {
        int32_t value = 0;
        if (!integer_value(prompt, value)) return false;
        set(word, static_cast<float>(value));
        return true;
    }
    // Fills consecutive words, one for each prompt, and stops at the first failed read. With
    // first_word 15 and three prompts it fills words 15, 16 and 17.
    bool reals_into(int first_word, std::span<const std::string_view> prompts) {
        for (std::size_t k = 0; k < prompts.size(); ++k) {
            if (!real_into(first_word + static_cast<int>(k), prompts[k])) return false;
        }
        return true;
    }
    // A merged node number, stored as the index of its first node.
    bool node_into(int word, std::string_view prompt) {
        int32_t k = 0;
        if (!integer_value(prompt, k)) return false;
        const int32_t node = find_node_by_merged_number(ctx.rc, k);
        if (node == 0) {
            run::report_input_error(io(), " error - node " + run::format_integer(k, 8) + " does not exist");
            return false;
        }
        set(word, static_cast<float>(node));
        return true;
    }
    // A negative result of the check is a warning only.
    void warn_unless_load_curve(int32_t n) {
        // The three negative results, -1, -2 and -3, all lead to the same warning. The value stays
        // in the record and reading of options goes on.
        if (check_load_curve(ctx.rc.ws, ctx.phase.load_services, n) < 0) {
            run::write_message(io(), " warning - load curve " + run::format_integer(n, 6) + " does not exist");
        }
    }

    bool read(const buoyancy_option& o) {
        switch (o.form) {
        case buoyancy_option_form::integer: return integer_into(o.word, o.prompt);
        case buoyancy_option_form::real: return real_into(o.word, o.prompt);
        case buoyancy_option_form::density:
            if (!real_into(o.word, o.prompt)) return false;
            if (get(o.word) < 0.0f) {
                // Bounded first, so that a huge value names no curve instead of overflowing.
                const double curve = std::min(-static_cast<double>(get(o.word)), 2.0e9);
                // Rounds to the nearest whole number, so -12.0 checks curve 12. The bound of 2.0e9
                // fits in int32_t, whose largest value is 2147483647. Only the check uses this
                // number; the record keeps the real as entered.
                warn_unless_load_curve(static_cast<int32_t>(std::lround(curve)));
            }
            return true;
        case buoyancy_option_form::motion_curve: {
            int32_t n = 0;
            if (!integer_value(o.prompt, n)) return false;
            // Tested before the value is set, so a negative number ends the command without
            // reaching the record.
            if (n < 0) {
                run::report_input_error(io(), " error - load curve number must be non-negative");
                return false;
            }
            set(o.word, static_cast<float>(n));
            // 0 means no curve and must skip the check, which would answer -1 for it and cause a
            // warning.
            if (n > 0) warn_unless_load_curve(n);
            return true;
        }
        case buoyancy_option_form::fluid_surface: {
            if (!integer_into(o.word, o.prompt)) return false;
            const float method = get(o.word);
            if (method == 1.0f) return reals_into(4, surface_point_prompts);
            if (method == 2.0f) {
                // The && keeps the order of the prompts: the submerged node is asked for only once
                // the surface node has been found.
                return node_into(4, " Node # of surface node :") && node_into(5, " Node # of submerged node :");
            }
            run::report_input_error(io(), " error - invalid fluid surface identification method");
            return false;
        }
        case buoyancy_option_form::outward_normal: {
            if (!integer_into(o.word, o.prompt)) return false;
            const float method = get(o.word);
            if (method == 2.0f || method == 3.0f) return reals_into(15, normal_point_prompts);
            if (method == 4.0f || method == 5.0f) return node_into(15, " Node number :");
            // Other methods are accepted with no further prompts, unlike styp, where an unknown
            // method ends the command.
            return true;
        }
        }
        return true;
    }
};

const buoyancy_option* find_buoyancy_option(const std::string& keyword) {
    for (const buoyancy_option& o : buoyancy_options) {
        if (run::keyword_is(keyword, o.keyword)) return &o;
    }
    return nullptr;
}

}  // namespace

int32_t check_load_curve(const run::work_space& ws, const nodal_load_services& services, int32_t n) {
    if (n <= 0) return -1;
    // Without a count service the count is 0, so every positive n gives -2.
    const int32_t count = services.load_curve_count ? services.load_curve_count() : 0;
    if (n > count) return -2;
    // Two words a curve; a curve beyond the slot has no first word.
    const std::span<const int32_t> curves = ws.array(run::ws_slot::load_curves);
    // Curve 3 starts at index 4. The product is formed in 64 bits so that a large n cannot
    // overflow it.
    const int64_t first = 2 * int64_t{n - 1};
    if (first >= static_cast<int64_t>(curves.size())) return -3;
    const int32_t word = curves[static_cast<std::size_t>(first)];
    return word > 0 ? word : -3;
}

// The record is taken by value, so writing the list offset into word 1 leaves the caller's copy as
// it was.
bool store_buoyancy_load(run::work_space& ws, buoyancy_record record, std::span<const int32_t> materials) {
    constexpr run::ws_slot lists = run::ws_slot::buoyancy_material_lists;
    constexpr run::ws_slot records = run::ws_slot::buoyancy_records;
    // The 0 word that ends the chain: an empty slot ends at once.
    int64_t end = 0;
    {
        const std::span<const int32_t> chain = ws.array(lists);
        const auto size = static_cast<int64_t>(chain.size());
        // Steps from count word to count word. For the chain 2, 7, 9, 1, 4, 0, end goes 0, 3, 5
        // and stops at the closing 0.
        while (end < size && chain[static_cast<std::size_t>(end)] != 0) {
            const int32_t c = chain[static_cast<std::size_t>(end)];
            // A negative count would move end backwards, so the walk gives up before using it.
            if (c < 0) return false;
            end += int64_t{c} + 1;
        }
        // Past the size means a count overran the slot; exactly at the size means the closing 0 is
        // absent. Only an empty slot may end there.
        if (end > size || (end == size && size != 0)) return false;
    }
    const auto c = static_cast<int64_t>(materials.size());
    const int64_t record_offset = ws.get_ws_array_length(records);
    if (!ws.change_ws_array_length(records, buoyancy_record_words)) return false;
    // c + 2 words hold the count, the materials and the closing 0 in an empty slot. Later lists
    // overwrite the old 0, so a spare word follows the new one; the end must therefore be found by
    // walking, not from the slot length. If this growth fails, the records shrink back, so both
    // slots stay in step.
    if (!ws.change_ws_array_length(lists, c + 2)) {
        (void)ws.change_ws_array_length(records, -buoyancy_record_words);
        return false;
    }
    // Fetched again after the length changes, since the earlier span covers only the old length.
    const std::span<int32_t> chain = ws.array(lists);
    chain[static_cast<std::size_t>(end)] = static_cast<int32_t>(c);
    std::copy(materials.begin(), materials.end(), chain.begin() + end + 1);
    chain[static_cast<std::size_t>(end + c + 1)] = 0;
    record[0] = static_cast<float>(end);
    const std::span<int32_t> words = ws.array(records).subspan(static_cast<std::size_t>(record_offset));
    for (int w = 0; w < buoyancy_record_words; ++w) {
        // The slot holds 32-bit integers, so the bits of each real are copied unchanged: 1.0 is
        // stored as 1065353216. A reader must cast the bits back, not convert the integer.
        words[static_cast<std::size_t>(w)] = std::bit_cast<int32_t>(record[static_cast<std::size_t>(w)]);
    }
    return true;
}

// Gathers materials and options in local variables and touches the work space only after ";", so
// every earlier return leaves it unchanged.
merge_command_result define_buoyancy_load(merge_context& ctx) {
    run::command_io& io = ctx.rc.io;
    std::array<int32_t, max_buoyancy_materials> materials{};
    int32_t count = 0;
    if (run::read_keyword_list(io, "material number", materials, count) != 0) return merge_command_result::taken;
    if (count <= 0) {
        run::report_input_error(io, " error - requires at least one material");
        return merge_command_result::taken;
    }
    buoyancy_record record{};
    buoyancy_option_reader reader{ctx, record};
    for (;;) {
        std::string keyword;
        if (run::read_keyword(io, " next buoyancy option or ; :", keyword) != 0) return merge_command_result::taken;
        if (run::keyword_is(keyword, ";")) break;
        const buoyancy_option* option = find_buoyancy_option(keyword);
        if (option == nullptr) continue;
        if (!reader.read(*option)) return merge_command_result::taken;
    }
    // The count is capped because first() must not ask for more elements than the array has.
    const auto listed =
        std::span<const int32_t>(materials).first(static_cast<std::size_t>(std::min(count, max_buoyancy_materials)));
    if (!store_buoyancy_load(ctx.rc.ws, record, listed)) {
        run::write_message(io, " error - no room to store the buoyancy load");
    }
    return merge_command_result::taken;
}

}  // namespace hf::merge
