// Surface projection commands sf, sfi, ssf, ssfi and ms: the surface type
// keywords, the region checks and the records of region lists 8 and 19.
#include "part/region_commands/surface_projection_commands.h"

#include <bit>
#include <cstddef>

#include "part/index_space/index_progression.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::part {
namespace {

using geometry::reader_status;

// The surface types of sf, sfi and ms, each read with define flag 0;
// "sd" (reader nullptr) takes a defined surface by number.
struct inline_surface_row {
    // Several spellings may share one reader, as sp and sphe do.
    std::string_view keyword;
    geometry::surface_reader reader;
    // Handed to the reader unchanged; it separates variants that share a reader, such as 1 to 4
    // for the planes. Rows with equal kinds, such as crx and cry, differ only in the keyword
    // passed along with it.
    int32_t kind;
};

constexpr inline_surface_row inline_surfaces[] = {
    {"pr", geometry::read_sd_parabola, 0},
    {"cr", geometry::read_sd_curve_revolution, 0},
    {"crx", geometry::read_sd_curve_revolution, 0},
    {"cry", geometry::read_sd_curve_revolution, 0},
    {"crz", geometry::read_sd_curve_revolution, 0},
    {"cp", geometry::read_sd_cp, 0},
    {"sp", geometry::define_sphere_surface, 0},
    {"sphe", geometry::define_sphere_surface, 0},
    {"er", geometry::read_sd_ellipsoid, 0},
    {"plan", geometry::define_plane_surface, 1},
    {"plane", geometry::define_plane_surface, 1},
    {"xyplan", geometry::define_plane_surface, 2},
    {"yxplan", geometry::define_plane_surface, 2},
    {"yzplan", geometry::define_plane_surface, 3},
    {"zyplan", geometry::define_plane_surface, 3},
    {"xzplan", geometry::define_plane_surface, 4},
    {"zxplan", geometry::define_plane_surface, 4},
    {"sds", geometry::read_sd_sds, 0},
    {"cy", geometry::define_cylinder_surface, 1},
    {"cyli", geometry::define_cylinder_surface, 1},
    {"xcy", geometry::define_cylinder_surface, 2},
    {"ycy", geometry::define_cylinder_surface, 3},
    {"zcy", geometry::define_cylinder_surface, 4},
    {"cone", geometry::read_sd_cone, 0},
    {"cn2p", geometry::read_sd_cone, 0},
    {"ts", geometry::read_sd_torus, 0},
    {"toru", geometry::read_sd_torus, 0},
    {"pl3", geometry::read_sd_pl3, 0},
    {"iplan", geometry::read_sd_iplan, 0},
    {"sd", nullptr, 0},
};

// The first matching row wins. nullptr means no surface type: sf refuses the word then, while ms
// goes on to try it as a modifier. The pointer refers to the static table and stays valid.
const inline_surface_row* find_inline_surface(const std::string& keyword) {
    for (const inline_surface_row& row : inline_surfaces) {
        if (run::keyword_is(keyword, row.keyword)) return &row;
    }
    return nullptr;
}

// current_region positions (field n at [n - 1]).
constexpr std::size_t type_field = 6;
// Positions count from 0, so the parameters begin in field 8 and the surface number sits in field
// 28.
constexpr std::size_t first_parameter_field = 7;
constexpr std::size_t surface_number_field = 27;
// The two surface types that ssf and ssfi accept; parse_ssf_command refuses the rest.
constexpr int32_t stored_surface_type = 21;
constexpr int32_t intersection_surface_type = 61;

// Progressions with more regions than the threshold reserve their records first: 16 regions do for
// sfi, 15 do not. The ssfi command, which writes each record to two lists, has a lower threshold
// and twice the words per region.
constexpr int32_t sfi_progression_threshold = 15;
constexpr int32_t sfi_words_per_region = 31;
constexpr int32_t ssfi_progression_threshold = 8;
constexpr int32_t ssfi_words_per_region = 62;

// Parameter words count from 1: word 4 is at position 7 + 3 = 10. The bits of the float are kept
// in the integer array, so a value must be read and written through this pair; a plain conversion
// would turn 1.5 into 1.
float parameter(const part_index_space& space, int w) {
    return std::bit_cast<float>(space.current_region[first_parameter_field + static_cast<std::size_t>(w - 1)]);
}
void set_parameter(part_index_space& space, int w, float v) {
    space.current_region[first_parameter_field + static_cast<std::size_t>(w - 1)] = std::bit_cast<int32_t>(v);
}

// Clears the parameters and the surface number, not the bounds or the type. The commands call it
// before reading, because read_row_surface starts from the record's present words and would
// otherwise carry over those of an earlier command.
void clear_surface_fields(part_index_space& space) {
    for (std::size_t f = first_parameter_field; f <= surface_number_field; ++f) space.current_region[f] = 0;
}

// Overwrites type, all parameter words and number together. The number is 0 for a surface given
// inline.
void put_surface(part_index_space& space, const geometry::current_surface_record& s, int32_t number) {
    space.current_region[type_field] = s.type;
    for (int w = 1; w <= geometry::surface_parameter_words; ++w) set_parameter(space, w, s.word(w));
    space.current_region[surface_number_field] = number;
}

// The reverse of put_surface, except that the surface number is not carried in the surface record.
geometry::current_surface_record surface_in(const part_index_space& space) {
    geometry::current_surface_record s;
    s.type = space.current_region[type_field];
    for (int w = 1; w <= geometry::surface_parameter_words; ++w) s.word(w) = parameter(space, w);
    return s;
}

// Fills positions 0 to 5 only; the surface fields behind them stay as read.
void set_bounds(part_index_space& space, const region_bound_block& b) {
    std::copy(b.begin(), b.end(), space.current_region.begin());
}

// report selects how the error is passed on after the message: sf and ssf report it, ms only
// locates it. The result is always 1, so that callers can return the call directly.
int32_t refuse_selection(run::command_io& io, bool report) {
    run::write_message(io, " error - selection cannot be projected to a surface");
    if (report) {
        run::report_input_error(io);
    } else {
        run::locate_input_error(io);
    }
    return 1;
}

std::string trimmed(const std::string& keyword) {
    const std::string padded = run::pad_right(keyword, 8);
    return padded.substr(0, static_cast<std::size_t>(run::trimmed_length(padded)));
}

// Returns 3, the status by which sf distinguishes an unknown type from a keyword that could not be
// read, which gives 2.
int32_t refuse_unknown_type(run::command_io& io, const std::string& keyword) {
    run::write_message(io, " error - unknown surface type: " + trimmed(keyword));
    run::report_input_error(io);
    return 3;
}

// Reads the surface of a type row into the record's surface fields; the
// words it does not set keep their values. Returns the reader's status.
int32_t read_row_surface(region_list_context ctx, const surface_command_services& services,
                         const inline_surface_row& row, const std::string& keyword) {
    part_index_space& space = ctx.space;
    // Starting from the record's own contents is what lets words the reader leaves alone keep
    // their values, also from one ms layer to the next.
    geometry::current_surface_record s = surface_in(space);
    // Stays in force when the needed service is not set, so a missing reader counts as a failed
    // read and not as an empty surface.
    reader_status status = reader_status::input_ended;
    int32_t number = 0;
    if (row.reader == nullptr) {
        if (services.select_surface) status = services.select_surface(number, s);
    } else if (services.read_inline_surface) {
        status = services.read_inline_surface(row.reader, row.kind, run::pad_right(keyword, 8), s);
    }
    // The record is written only after a complete read; on failure current_region still holds what
    // it held before.
    if (status != reader_status::complete) return static_cast<int32_t>(status);
    put_surface(space, s, number);
    return 0;
}

// Reads the region (or progression) of sf, sfi, ssf and ssfi and refuses a
// block. 0 when the command may go on.
int32_t read_projected_selection(region_list_context ctx, run::command_io& io, int32_t i_flag, int32_t threshold,
                                 int32_t words_per_region) {
    part_index_space& space = ctx.space;
    if (i_flag == 0) {
        const int32_t st = read_region(io, space, 0);
        if (st != 0) return st;
        const progression_kind kind = classify_region_dimension(space.region_bounds);
        // Points, edges and faces pass. A block is refused, and so is a selection that classifies
        // as none of the four.
        if (kind.block || !(kind.point || kind.edge || kind.face)) return refuse_selection(io, true);
        return 0;
    }
    const int32_t st = read_index_progression(io, space);
    if (st != progression_ready) return st;
    const int32_t count = count_progression_regions(space);
    if (count > threshold) reserve_region_records(ctx, count, threshold, words_per_region);
    const progression_kind kind = classify_progression(space.progression);
    // A progression may mix dimensions, and one block among its regions is enough to refuse all of
    // it, even if the others are faces.
    if (kind.block || !(kind.point || kind.edge || kind.face)) return refuse_selection(io, true);
    return 0;
}

// Stores the record in list 8 (every region of the progression for the
// "i" forms), with its history entry; with also_tags the same records go
// to list 19 under the same history entry.
int32_t store_projection(region_list_context ctx, run::command_io& io, int32_t i_flag, bool also_tags) {
    part_index_space& space = ctx.space;
    if (i_flag == 0) {
        // The bounds are still only in region_bounds and must be copied in before the store. The
        // append to list 19 below then reuses the same finished record.
        set_bounds(space, space.region_bounds);
        if (!store_logged_region(ctx, io, region_list::surface_projections, surface_command_record_fields)) return 1;
        if (!also_tags) return 0;
        // Appended without a history entry of its own, as the entry made for list 8 covers both
        // records.
        const region_list_status st =
            append_region_record(ctx, region_list::surface_face_tags, surface_command_record_fields);
        if (st == region_list_status::ok) return 0;
        report_store_refusal(io, region_list_status_message(st));
        return 1;
    }
    int32_t count = 0;
    if (store_region_command(ctx, io, region_list::surface_projections, surface_command_record_fields, 0, count) !=
        progression_store_status::ok) {
        return 1;
    }
    if (!also_tags) return 0;
    // count is passed by reference and has been used by the first call, so it starts from 0 again.
    // The argument before it is 1 here and 0 in the first call, marking the follow-up under the
    // same history entry.
    count = 0;
    return store_region_command(ctx, io, region_list::surface_face_tags, surface_command_record_fields, 1, count) ==
                   progression_store_status::ok
               ? 0
               : 1;
}

}  // namespace

int32_t parse_sf_command(region_list_context ctx, run::command_io& io, const surface_command_services& services,
                         int32_t i_flag) {
    part_index_space& space = ctx.space;
    // Must come before read_row_surface, which takes the record's words as its starting values.
    clear_surface_fields(space);
    const int32_t st = read_projected_selection(ctx, io, i_flag, sfi_progression_threshold, sfi_words_per_region);
    if (st != 0) return st;
    std::string keyword;
    if (run::read_keyword(io, " surface type:", keyword) != 0) return 2;
    const inline_surface_row* row = find_inline_surface(keyword);
    if (row == nullptr) return refuse_unknown_type(io, keyword);
    // A failed read returns the reader's own status, and nothing has been stored by then.
    const int32_t read = read_row_surface(ctx, services, *row, keyword);
    if (read != 0) return read;
    return store_projection(ctx, io, i_flag, false);
}

int32_t parse_ssf_command(region_list_context ctx, run::command_io& io, const surface_command_services& services,
                          int32_t i_flag) {
    part_index_space& space = ctx.space;
    clear_surface_fields(space);
    const int32_t st = read_projected_selection(ctx, io, i_flag, ssfi_progression_threshold, ssfi_words_per_region);
    if (st != 0) return st;
    // Starts from a fresh surface record, unlike sf, because the whole surface comes from a
    // defined one selected by number.
    geometry::current_surface_record s;
    int32_t number = 0;
    const reader_status status = services.select_surface ? services.select_surface(number, s) : reader_status::input_ended;
    if (status != reader_status::complete) return 1;
    // Tested before put_surface, so a refused surface never reaches the record.
    if (s.type != stored_surface_type && s.type != intersection_surface_type) {
        run::write_message(io, " error - illegal surface type for SSF or SSFI command");
        run::report_input_error(io);
        return 1;
    }
    put_surface(space, s, number);
    // With true the record goes to list 8 and also to list 19.
    return store_projection(ctx, io, i_flag, true);
}

namespace {

// The modifiers of ms: the surface a layer derives from the base.
enum class layer_modifier { none, plane_x, plane_y, plane_z, spheres, cylinders, normal_offset, offset_x, offset_y, offset_z };

struct modifier_row {
    std::string_view keyword;
    layer_modifier modifier;
};
// Three groups. The pp words take an absolute coordinate for each layer, the cn words keep the
// first surface and change its radius, and the po words shift a base plane by an offset.
constexpr modifier_row modifiers[] = {
    {"ppx", layer_modifier::plane_x},       {"ppy", layer_modifier::plane_y},  {"ppz", layer_modifier::plane_z},
    {"cnsp", layer_modifier::spheres},      {"cncy", layer_modifier::cylinders},
    {"pon", layer_modifier::normal_offset}, {"pox", layer_modifier::offset_x}, {"poy", layer_modifier::offset_y},
    {"poz", layer_modifier::offset_z},
};

// none doubles as "not a modifier"; since ms looks up surface types first, it then refuses the
// keyword as unknown.
layer_modifier find_modifier(const std::string& keyword) {
    for (const modifier_row& row : modifiers) {
        if (run::keyword_is(keyword, row.keyword)) return row.modifier;
    }
    return layer_modifier::none;
}

// Layers after the first are built without a reader, so apply_modifier writes the type codes and
// the radius word itself.
constexpr int32_t plane_type = 9, sphere_type = 5, cylinder_type = 11;
constexpr int sphere_radius_word = 4, cylinder_radius_word = 7;

// Rows for the first use of a modifier, so that its base surface goes through read_row_surface
// like a typed keyword.
const inline_surface_row sphere_row{"sp", geometry::define_sphere_surface, 0};
const inline_surface_row cylinder_row{"cy", geometry::define_cylinder_surface, 1};
const inline_surface_row plane_row{"plane", geometry::define_plane_surface, 1};

// A modifier layer: on first use the base is read or set, then the layer's
// value. Returns 0 when the layer is ready, else the failed read's status;
// read_by_reader tells whether the first use read a whole surface that is
// the layer itself.
struct modifier_base {
    // none until ms meets a modifier keyword; from then on it applies to all remaining layers.
    layer_modifier modifier = layer_modifier::none;
    // The point of the base plane, filled only by the po modifiers.
    std::array<float, 3> point{};
};

int32_t apply_modifier(region_list_context ctx, run::command_io& io, const surface_command_services& services,
                       modifier_base& base, bool first_use, bool& read_by_reader) {
    part_index_space& space = ctx.space;
    read_by_reader = false;
    const layer_modifier m = base.modifier;
    const auto read_value = [&io](std::string_view prompt, float& v) { return run::read_real_value(io, prompt, v); };
    float v = 0.0f;
    switch (m) {
    case layer_modifier::plane_x:
    case layer_modifier::plane_y:
    case layer_modifier::plane_z: {
        const int axis = m == layer_modifier::plane_x ? 0 : m == layer_modifier::plane_y ? 1 : 2;
        // Words 4 to 6 hold the plane's normal; ppy, for example, sets word 5 to 1. Once is
        // enough, because ms does not clear the parameters between layers.
        if (first_use) set_parameter(space, 4 + axis, 1.0f);
        constexpr std::string_view prompts[] = {" next x-coordinate:", " next y-coordinate:", " next z-coordinate:"};
        if (!read_value(prompts[axis], v)) return 1;
        // The value replaces the coordinate and is not added to it: answers 2 and 5 put the planes
        // at 2 and 5.
        set_parameter(space, 1 + axis, v);
        // Needed on every layer, as ms sets the type to 0 before each one.
        space.current_region[type_field] = plane_type;
        return 0;
    }
    case layer_modifier::spheres:
    case layer_modifier::cylinders: {
        const bool spheres = m == layer_modifier::spheres;
        // The first layer is a complete sphere or cylinder from the reader. Later layers ask only
        // for a radius and keep the centre or axis words already in the record.
        if (first_use) {
            // Set before the read, so that ms passes on the reader's status if it fails.
            read_by_reader = true;
            return read_row_surface(ctx, services, spheres ? sphere_row : cylinder_row, spheres ? "sp" : "cy");
        }
        if (!read_value(" next radius:", v)) return 1;
        set_parameter(space, spheres ? sphere_radius_word : cylinder_radius_word, v);
        space.current_region[type_field] = spheres ? sphere_type : cylinder_type;
        return 0;
    }
    default: {
        // The base plane is read once, and the first layer then goes on to ask for an offset too.
        // It is therefore the shifted plane; an offset of 0 gives the base itself.
        if (first_use) {
            const int32_t st = read_row_surface(ctx, services, plane_row, "plane");
            if (st != 0) return st;
            // Kept apart because each layer overwrites words 1 to 3. Offsets are thus measured
            // from the base and do not add up: base x 10 with pox offsets 2 and 5 gives 12 and 15,
            // not 17.
            for (int w = 1; w <= 3; ++w) base.point[static_cast<std::size_t>(w - 1)] = parameter(space, w);
        }
        if (m == layer_modifier::normal_offset) {
            if (!read_value(" next offset scale factor:", v)) return 1;
            for (int w = 1; w <= 3; ++w) {
                // The shift is v times the normal in words 4 to 6. Base point 0 0 1 with normal 0
                // 0 1 and factor 2 gives 0 0 3; the distance moved scales with the length of the
                // stored normal.
                set_parameter(space, w, base.point[static_cast<std::size_t>(w - 1)] + v * parameter(space, w + 3));
            }
        } else {
            const int axis = m == layer_modifier::offset_x ? 0 : m == layer_modifier::offset_y ? 1 : 2;
            constexpr std::string_view prompts[] = {" next offset in x-direction:", " next offset in y-direction:",
                                                    " next offset in z-direction:"};
            if (!read_value(prompts[axis], v)) return 1;
            set_parameter(space, 1 + axis, base.point[static_cast<std::size_t>(axis)] + v);
        }
        space.current_region[type_field] = plane_type;
        return 0;
    }
    }
}

}  // namespace

int32_t parse_ms_command(region_list_context ctx, run::command_io& io, const surface_command_services& services) {
    part_index_space& space = ctx.space;
    clear_surface_fields(space);
    const int32_t st = read_region(io, space, 0);
    if (st != 0) return st;
    // A copy, since every layer's bounds are built from the full region.
    const region_bound_block region = space.region_bounds;
    // A point has no direction to divide into layers. Edges, faces and blocks all go on, since
    // each record covers only one layer of them.
    if (classify_region_dimension(region).point) {
        (void)refuse_selection(io, false);
        return 2;
    }
    int32_t status = 1;
    std::string word;
    if (run::read_keyword(io, " i, j, or k direction:", word) != 0) return status;
    // 3 stands for no match. Otherwise d is the index of the direction's lower bound in the region
    // block, and d + 3 that of its upper bound.
    std::size_t d = 3;
    if (run::keyword_is(word, "i") || run::keyword_is(word, "1")) d = 0;
    if (run::keyword_is(word, "j") || run::keyword_is(word, "2")) d = 1;
    if (run::keyword_is(word, "k") || run::keyword_is(word, "3")) d = 2;
    if (d == 3) {
        run::write_message(io, " error - illegal direction");
        run::report_input_error(io);
        return status;
    }
    modifier_base base;
    // Both ends are included: bounds 2 and 4 in the chosen direction give three layers, equal
    // bounds give one.
    for (int32_t layer = region[d]; layer <= region[d + 3]; ++layer) {
        // Only type and number are reset. The parameters must survive, since the modifiers keep
        // their normal, centre or axis there from layer to layer.
        space.current_region[type_field] = 0;
        space.current_region[surface_number_field] = 0;
        // Until a modifier is given, each layer asks for its own surface type, so inline surfaces
        // may precede it. Afterwards the layers ask only for the modifier's next value.
        if (base.modifier == layer_modifier::none) {
            std::string keyword;
            if (run::read_keyword(io, " next surface type:", keyword) != 0) return status;
            const inline_surface_row* row = find_inline_surface(keyword);
            if (row != nullptr) {
                const int32_t read = read_row_surface(ctx, services, *row, keyword);
                if (read != 0) return read;
                status = 0;
            } else {
                status = 3;
                base.modifier = find_modifier(keyword);
                if (base.modifier == layer_modifier::none) {
                    (void)refuse_unknown_type(io, keyword);
                    return status;
                }
                bool read_by_reader = false;
                const int32_t read = apply_modifier(ctx, io, services, base, true, read_by_reader);
                if (read != 0) return read_by_reader ? read : status;
                if (read_by_reader) status = 0;
            }
        } else {
            bool read_by_reader = false;
            if (apply_modifier(ctx, io, services, base, false, read_by_reader) != 0) return status;
            status = 3;
        }
        // Collapses the chosen direction to one index. For bounds 1 1 1 3 5 1 with direction i,
        // layer 2 is stored as 2 1 1 2 5 1.
        region_bound_block b = region;
        b[d] = layer;
        b[d + 3] = layer;
        set_bounds(space, b);
        // Each layer is stored with its own history entry before the next is prompted for, so
        // layers read before a failing one remain in list 8.
        if (!store_logged_region(ctx, io, region_list::surface_projections, surface_command_record_fields)) return 1;
    }
    return status;
}

void define_face_surface(region_list_context ctx, run::command_io& io, int32_t n) {
    const auto refuse = [&io](std::string_view message) {
        run::write_message(io, message);
        run::report_input_error(io);
    };
    // Outside phase 2 the command is refused before any of its region is read.
    if (io.phase_word != 2) return refuse(" error - surface face defined only in the part phase");
    progression_kind kind;
    // Always a single region, never a progression, so the reserve threshold and words per region
    // are passed as 0.
    if (!read_region_selection(io, ctx, false, 0, 0, kind)) return;
    // Stricter than the projection commands: edges and points are refused as well as blocks.
    if (!kind.face || kind.point || kind.edge || kind.block) return refuse(" error - surface region must be a face");
    part_index_space& space = ctx.space;
    // The record has 8 fields: the bounds in 1 to 6, n in field 7 and 0 in field 8. The last is
    // set explicitly because current_region may hold words of an earlier command.
    space.current_region[6] = n;
    space.current_region[7] = 0;
    (void)store_region_selection(ctx, io, false, region_list::face_surfaces, 8);
}

}  // namespace hf::part
