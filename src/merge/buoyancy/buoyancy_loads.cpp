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
enum class option_form {
    integer,          // one whole number
    real,             // one real
    density,          // one real; a negative value names a load curve
    motion_curve,     // lcid: a load curve number, 0 none
    fluid_surface,    // styp: the method and its point and vector, or nodes
    outward_normal,   // snid: the method and its point or node
};

struct buoyancy_option {
    std::string_view keyword;
    option_form form;
    int word;  // record word, from 1
    std::string_view prompt;
};

constexpr buoyancy_option buoyancy_options[] = {
    {"bform", option_form::integer, 2, " Buoyancy formulation type :"},
    {"styp", option_form::fluid_surface, 3, " Fluid surface ident. method :"},
    {"lcid", option_form::motion_curve, 10, " Motion vs. Time load curve :"},
    {"rhofg", option_form::density, 11, " Fluid weight density :"},
    {"mgth", option_form::real, 12, " Marine growth thickness :"},
    {"rhomg", option_form::density, 13, " Growth dry weight density :"},
    {"snid", option_form::outward_normal, 14, " Outward normal ident. method :"},
    {"broach", option_form::integer, 18, " Broach flag (1 or 2) :"},
};

constexpr std::string_view surface_point_prompts[] = {
    " X-coordinate of surface pt :", " Y-coordinate of surface pt :", " Z-coordinate of surface pt :",
    " X-comp. of downward vector :", " Y-comp. of downward vector :", " Z-comp. of downward vector :"};
constexpr std::string_view normal_point_prompts[] = {" X-coordinate of pt :", " Y-coordinate of pt :",
                                                     " Z-coordinate of pt :"};

// What reading an option came to.
enum class option_status { read, ended, refused };

struct option_reader {
    merge_context& ctx;
    buoyancy_record& record;

    run::command_io& io() { return ctx.rc.io; }
    void set(int word, float value) { record[static_cast<std::size_t>(word - 1)] = value; }

    option_status real_into(int word, std::string_view prompt) {
        float real = 0.0f;
        int32_t integer = 0;
        if (run::read_number(io(), prompt, real, integer) != 0) return option_status::ended;
        set(word, real);
        return option_status::read;
    }
    option_status integer_value(std::string_view prompt, int32_t& value) {
        float real = 0.0f;
        if (run::read_number(io(), prompt, real, value) != 0) return option_status::ended;
        return option_status::read;
    }
    option_status integer_into(int word, std::string_view prompt) {
        int32_t value = 0;
        const option_status s = integer_value(prompt, value);
        if (s == option_status::read) set(word, static_cast<float>(value));
        return s;
    }
    // A merged node number, stored as the index of its first node.
    option_status node_into(int word, std::string_view prompt) {
        int32_t k = 0;
        if (const option_status s = integer_value(prompt, k); s != option_status::read) return s;
        const int32_t node = find_node_by_merged_number(ctx.rc, k);
        if (node == 0) {
            run::report_input_error(io(), " error - node " + run::format_integer(k, 8) + " does not exist");
            return option_status::refused;
        }
        set(word, static_cast<float>(node));
        return option_status::read;
    }
    // A negative result of the check is a warning only.
    void warn_unless_load_curve(int32_t n) {
        if (check_load_curve(ctx.rc.ws, ctx.phase.load_services, n) < 0) {
            run::write_message(io(), " warning - load curve " + run::format_integer(n, 6) + " does not exist");
        }
    }

    option_status read(const buoyancy_option& o) {
        switch (o.form) {
        case option_form::integer: return integer_into(o.word, o.prompt);
        case option_form::real: return real_into(o.word, o.prompt);
        case option_form::density: {
            const option_status s = real_into(o.word, o.prompt);
            const float v = record[static_cast<std::size_t>(o.word - 1)];
            if (s == option_status::read && v < 0.0f) {
                // Bounded first, so that a huge value names no curve instead of overflowing.
                const double curve = std::min(-static_cast<double>(v), 2.0e9);
                warn_unless_load_curve(static_cast<int32_t>(std::lround(curve)));
            }
            return s;
        }
        case option_form::motion_curve: {
            int32_t n = 0;
            if (const option_status s = integer_value(o.prompt, n); s != option_status::read) return s;
            if (n < 0) {
                run::report_input_error(io(), " error - load curve number must be non-negative");
                return option_status::refused;
            }
            set(o.word, static_cast<float>(n));
            if (n > 0) warn_unless_load_curve(n);
            return option_status::read;
        }
        case option_form::fluid_surface: {
            int32_t method = 0;
            if (const option_status s = integer_value(o.prompt, method); s != option_status::read) return s;
            set(o.word, static_cast<float>(method));
            if (method == 1) {
                for (int w = 0; w < 6; ++w) {
                    if (const option_status s = real_into(4 + w, surface_point_prompts[w]); s != option_status::read) {
                        return s;
                    }
                }
                return option_status::read;
            }
            if (method == 2) {
                if (const option_status s = node_into(4, " Node # of surface node :"); s != option_status::read) {
                    return s;
                }
                return node_into(5, " Node # of submerged node :");
            }
            run::report_input_error(io(), " error - invalid fluid surface identification method");
            return option_status::refused;
        }
        case option_form::outward_normal: {
            int32_t method = 0;
            if (const option_status s = integer_value(o.prompt, method); s != option_status::read) return s;
            set(o.word, static_cast<float>(method));
            if (method == 2 || method == 3) {
                for (int w = 0; w < 3; ++w) {
                    if (const option_status s = real_into(15 + w, normal_point_prompts[w]); s != option_status::read) {
                        return s;
                    }
                }
            } else if (method == 4 || method == 5) {
                return node_into(15, " Node number :");
            }
            return option_status::read;
        }
        }
        return option_status::read;
    }
};

const buoyancy_option* find_option(const std::string& keyword) {
    for (const buoyancy_option& o : buoyancy_options) {
        if (run::keyword_is(keyword, o.keyword)) return &o;
    }
    return nullptr;
}

}  // namespace

int32_t check_load_curve(const run::work_space& ws, const nodal_load_services& services, int32_t n) {
    if (n <= 0) return -1;
    const int32_t count = services.load_curve_count ? services.load_curve_count() : 0;
    if (n > count) return -2;
    // Two words a curve; a curve beyond the slot has no first word.
    const std::span<const int32_t> curves = ws.array(run::ws_slot::load_curves);
    const int64_t first = 2 * int64_t{n - 1};
    if (first >= static_cast<int64_t>(curves.size())) return -3;
    const int32_t word = curves[static_cast<std::size_t>(first)];
    return word > 0 ? word : -3;
}

bool store_buoyancy_load(run::work_space& ws, buoyancy_record record, std::span<const int32_t> materials) {
    constexpr run::ws_slot lists = run::ws_slot::buoyancy_material_lists;
    constexpr run::ws_slot records = run::ws_slot::buoyancy_records;
    // The 0 word that ends the chain: an empty slot ends at once.
    int64_t end = 0;
    {
        const std::span<const int32_t> chain = ws.array(lists);
        const auto size = static_cast<int64_t>(chain.size());
        while (end < size && chain[static_cast<std::size_t>(end)] != 0) {
            const int32_t c = chain[static_cast<std::size_t>(end)];
            if (c < 0) return false;
            end += int64_t{c} + 1;
        }
        if (end > size || (end == size && size != 0)) return false;
    }
    const auto c = static_cast<int64_t>(materials.size());
    const int64_t record_offset = ws.get_ws_array_length(records);
    if (!ws.change_ws_array_length(records, buoyancy_record_words)) return false;
    if (!ws.change_ws_array_length(lists, c + 2)) {
        (void)ws.change_ws_array_length(records, -buoyancy_record_words);
        return false;
    }
    const std::span<int32_t> chain = ws.array(lists);
    chain[static_cast<std::size_t>(end)] = static_cast<int32_t>(c);
    std::copy(materials.begin(), materials.end(), chain.begin() + end + 1);
    chain[static_cast<std::size_t>(end + c + 1)] = 0;
    record[0] = static_cast<float>(end);
    const std::span<int32_t> words = ws.array(records).subspan(static_cast<std::size_t>(record_offset));
    for (int w = 0; w < buoyancy_record_words; ++w) {
        words[static_cast<std::size_t>(w)] = std::bit_cast<int32_t>(record[static_cast<std::size_t>(w)]);
    }
    return true;
}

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
    option_reader reader{ctx, record};
    for (;;) {
        std::string keyword;
        if (run::read_keyword(io, " next buoyancy option or ; :", keyword) != 0) return merge_command_result::taken;
        if (run::keyword_is(keyword, ";")) break;
        const buoyancy_option* option = find_option(keyword);
        if (option == nullptr) continue;
        if (reader.read(*option) != option_status::read) return merge_command_result::taken;
    }
    const auto listed = std::span<const int32_t>(materials).first(static_cast<std::size_t>(std::min(count, max_buoyancy_materials)));
    if (!store_buoyancy_load(ctx.rc.ws, record, listed)) {
        run::write_message(io, " error - no room to store the buoyancy load");
    }
    return merge_command_result::taken;
}

}  // namespace hf::merge
