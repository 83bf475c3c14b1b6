// Face and surface condition commands (region list 16): the keyword table,
// the region kind each condition admits, and the values each one reads.
#include "part/region_commands/face_condition_commands.h"

#include <algorithm>
#include <bit>

#include "part/elements/face_condition_records.h"
#include "part/index_space/index_progression.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/region_command_support.h"
#include "part/region_commands/region_deletion.h"
#include "platform/program_entry.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::part {
namespace {

using region_command_support::field;
using region_command_support::set_real;
using region_command_support::refuse;

constexpr int32_t face_condition_progression_reserve_threshold = 20;
constexpr int32_t face_condition_progression_words_per_region = 22;

using kind = face_condition_kind;

// The regions a condition admits.
enum class admitted_regions {
    faces,           // a face; a progression of faces and no block
    no_block,        // points, edges and faces
    edges_or_faces,  // no point, no block
    edges_or_faces_or_progressions,  // an edge or a face; a progression with edges or faces
};

// One condition command. The keyword is the plain form; the progression form with the trailing "i"
// has no row of its own, because find_condition derives it.
struct condition_row {
    std::string_view keyword;
    kind code;
    admitted_regions regions;
    // Makes run() copy the orientation point after the values. si and re have it set too, but
    // their own readers do the copying.
    bool reads_orientation;
    std::string_view refusal;  // empty: the region/progression message with the keyword
};

// The order of the rows has no effect as long as no keyword equals another one plus "i", because
// find_condition takes the first row that fits either form. A new code also needs its case in
// read_values, or its command reads no values.
constexpr condition_row condition_rows[] = {
    {"pr", kind::pressure, admitted_regions::faces, true, " error - illegal selection for pressure loads"},
    {"si", kind::sliding_interface, admitted_regions::no_block, true,
     " error - illegal selection for sliding interfaces"},
    {"fl", kind::flux, admitted_regions::faces, true, " error - illegal selection for flux"},
    {"cv", kind::convection, admitted_regions::faces, true, " error - illegal selection for convection"},
    {"cvt", kind::film_convection, admitted_regions::faces, true, " error - illegal selection for convection"},
    {"rb", kind::radiation_boundary, admitted_regions::faces, true,
     " error - illegal selection for radiation boundary"},
    {"re", kind::radiation_enclosure, admitted_regions::faces, true,
     " error - illegal selection for radiation enclosure"},
    {"efl", kind::electric_flux, admitted_regions::faces, false, " error - illegal selection for electric flux"},
    {"nr", kind::non_reflecting, admitted_regions::faces, false,
     " error - illegal selection for non-reflecting boundary"},
    {"syf", kind::symmetry_failure, admitted_regions::no_block, false,
     " error - illegal selection for symmetry plane with failure"},
    {"iss", kind::interface_save, admitted_regions::faces, false,
     " error - illegal selection for interface save segments"},
    {"bv", kind::boundary_velocity, admitted_regions::edges_or_faces, false, ""},
    {"ol", kind::outflow, admitted_regions::edges_or_faces_or_progressions, false, ""},
    {"il", kind::inflow, admitted_regions::edges_or_faces_or_progressions, false, ""},
};

// Strips blanks only, not tabs, and returns a view into the caller's text, which must outlive the
// result. A text of blanks gives an empty view.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// Matches the whole word, with case significant. "pr" gives the pressure row with flag 0, "pri"
// the same row with flag 1; "si" matches its own row exactly and is no progression form. Without a
// match the flag is left as it was.
const condition_row* find_condition(std::string_view keyword, int32_t& progression_flag) {
    const std::string_view word = trimmed(keyword);
    for (const condition_row& row : condition_rows) {
        if (word == row.keyword) {
            progression_flag = 0;
            return &row;
        }
        if (word.size() == row.keyword.size() + 1 && word.substr(0, row.keyword.size()) == row.keyword &&
            word.back() == 'i') {
            progression_flag = 1;
            return &row;
        }
    }
    return nullptr;
}

// The flags of k are tested separately because a progression can hold regions of several kinds at
// once. For faces, one face is enough and one block refuses the whole selection.
bool is_admitted(admitted_regions regions, const progression_kind& k, bool progression) {
    switch (regions) {
        case admitted_regions::faces: return k.face && !k.block;
        case admitted_regions::no_block: return !k.block;
        case admitted_regions::edges_or_faces: return (k.edge || k.face) && !k.block && !k.point;
        case admitted_regions::edges_or_faces_or_progressions:
            // For ol and il a progression passes with an edge or a face even if it also holds
            // blocks; a single region must not be a block.
            return progression ? (k.edge || k.face) : (k.edge || k.face) && !k.block;
    }
    return false;
}

// Carries out one command. The readers write straight into the fields of the shared
// current_region, and nothing reaches the list until store(), so a reader that returns false
// leaves only a half-filled buffer that is not stored. The object keeps references and must not
// outlive the context or the row.
class condition_reader {
 public:
    condition_reader(face_condition_context& ctx, const condition_row& row, int32_t progression_flag)
        : ctx_(ctx), io_(ctx.rc.io), space_(ctx.lists.space), row_(row), progression_(progression_flag == 1) {}

    int32_t run();

 private:
    bool read_selection();
    bool check_kind();
    bool read_int(std::string_view prompt, int n) { return run::read_integer_value(io_, prompt, field(space_, n)); }
    // Goes through a local value, so a failed read leaves the field unchanged.
    bool read_real(std::string_view prompt, int n) {
        float v = 0.0f;
        if (!run::read_real_value(io_, prompt, v)) return false;
        set_real(space_, n, v);
        return true;
    }
    bool read_load_curve(std::string_view prompt, int n);
    void warn_if_undefined(int32_t curve);
    void copy_orientation();
    bool read_values();
    bool read_pressure();
    bool read_sliding_interface();
    bool read_sliding_options();
    bool read_radiation_enclosure();
    bool read_symmetry_failure();
    // Looks at the next item: true when it is a number.
    bool next_is_number(std::string_view prompt, std::string& text);
    int32_t store();

    face_condition_context& ctx_;
    run::command_io& io_;
    part_index_space& space_;
    const condition_row& row_;
    const bool progression_;
    // Set by read_selection; check_kind is meaningful only after that.
    progression_kind kind_;
};

bool condition_reader::read_selection() {
    return read_region_selection(io_, ctx_.lists, progression_, face_condition_progression_reserve_threshold,
                                 face_condition_progression_words_per_region, kind_);
}

// Reports the refusal itself, so callers just return. Rows without a text of their own (bv, ol,
// il) get the general message, which shows the plain keyword even when the progression form was
// typed.
bool condition_reader::check_kind() {
    if (is_admitted(row_.regions, kind_, progression_)) return true;
    if (!row_.refusal.empty()) {
        refuse(io_, row_.refusal);
    } else {
        refuse(io_, " error - illegal region/progression for the " + run::pad_right(row_.keyword, 8) + " command");
    }
    return false;
}

// A load curve number: negative refused, 0 none, an undefined positive one
// warned about.
bool condition_reader::read_load_curve(std::string_view prompt, int n) {
    if (!read_int(prompt, n)) return false;
    const int32_t curve = field(space_, n);
    if (curve < 0) {
        refuse(io_, " error - load curve number must be non-negative");
        return false;
    }
    // Only a warning: the command is still stored, so the curve may be defined later in the input.
    if (curve > 0) warn_if_undefined(curve);
    return true;
}

void condition_reader::warn_if_undefined(int32_t curve) {
    const material_command_services& lc = ctx_.load_curves;
    const int32_t defined = lc.load_curve_count ? lc.load_curve_count() : 0;
    // The count is tested first, so the emptiness query is not made for numbers beyond the table:
    // with 5 curves, curve 7 is missing without asking. If the count or the query is not set, a
    // positive curve counts as missing.
    const bool missing = curve > defined || (lc.load_curve_is_empty ? lc.load_curve_is_empty(curve) : true);
    if (!missing) return;
    run::write_message(io_, " warning - load curve " + run::format_integer(curve, 8) + " not defined (see LCD, FLCD)");
}

// Puts the orientation option into field 14 and the point into 15 to 17. With option 0 the point
// is not copied and those fields keep the zeros that run() put there.
void condition_reader::copy_orientation() {
    const float option = ctx_.orientation_point[0];
    set_real(space_, 14, option);
    if (option == 0.0f) return;
    for (int w = 1; w <= 3; ++w) set_real(space_, 14 + w, ctx_.orientation_point[static_cast<std::size_t>(w)]);
}

// The item stays in the input, so the caller reads it again with the proper reader. A failed read
// also answers false, just as a word does; read_sliding_options therefore tests run_ended as well.
// For a word, text holds what was seen.
bool condition_reader::next_is_number(std::string_view prompt, std::string& text) {
    int32_t integer = 0;
    float real = 0.0f;
    int k = 0;
    if (run::read_number_or_name(io_, prompt, integer, real, text, k) != 0) return false;
    return k == run::decode_integer;
}

bool condition_reader::read_pressure() {
    // A negative curve selects the Brode pressure; it is taken without a test.
    if (!read_int(" load curve #:", 7)) return false;
    const int32_t curve = field(space_, 7);
    if (curve > 0) warn_if_undefined(curve);
    if (!read_real(" pressure magnitude:", 8)) return false;
    // Done only after the magnitude has been read, so a pr that breaks off there does not switch
    // the option on. The negative curve number itself stays in field 7.
    if (curve < 0 && ctx_.services.set_brode_flag) ctx_.services.set_brode_flag();
    return true;
}

bool condition_reader::read_sliding_interface() {
    const face_condition_services& sv = ctx_.services;
    run::work_space& ws = ctx_.rc.ws;
    if (!read_int(" sliding interface number:", 9)) return false;
    const int32_t n = field(space_, 9);
    if (n < 1) {
        refuse(io_, " error - sliding interface number must be positive");
        return false;
    }
    const int32_t count = sv.sliding_interface_count ? sv.sliding_interface_count(ws) : 0;
    // With 3 interfaces, number 2 needs no change, and number 5 raises the count to 5. The order
    // of the two tests keeps the raise from being called when the number already fits.
    if (n > count && !(sv.raise_sliding_interface_count && sv.raise_sliding_interface_count(ws, n))) {
        refuse(io_, " error - sliding interface number too large for the work space");
        return false;
    }
    const float kind_word = sv.sliding_interface_kind_word ? sv.sliding_interface_kind_word(ws, n) : 0.0f;
    // A record just added by the raise is zeroed, so it brings this warning too. The command
    // continues, which lets si precede the definition of its interface.
    if (kind_word == 0.0f) {
        run::write_message(io_, " warning - sliding interface number " + run::format_integer(n, 8) +
                                    " not defined (sid)");
    }
    std::string word;
    if (run::read_keyword(io_, " master or slave (m/s) flag:", word) != 0) return false;
    // The stored side is the reverse of the typed digit: "0", master, is stored as 1, and "1",
    // slave, as 0. Read field 10 by the stored meaning, as read_sliding_options does when it tests
    // for the slave side.
    if (run::keyword_is(word, "msr") || run::keyword_is(word, "m") || run::keyword_is(word, "0")) {
        field(space_, 10) = 1;
    } else if (run::keyword_is(word, "slv") || run::keyword_is(word, "s") || run::keyword_is(word, "1")) {
        field(space_, 10) = 0;
    } else {
        refuse(io_, " error - illegal sliding interface type");
        return false;
    }
    copy_orientation();
    // The region is tested only now, after the side and the orientation are in the buffer, but
    // before the optional groups are read.
    if (!check_kind()) return false;
    return read_sliding_options();
}

// The optional groups after the side: failure values and exponents (slave
// side), then fsf and the friction scale factors. Any other item is left
// for the part loop; an input that ends here keeps what was read.
bool condition_reader::read_sliding_options() {
    // Zero stands for a group that is not given.
    for (const int n : {7, 8, 11, 12}) field(space_, n) = 0;
    std::string text;
    // For a slave side followed by "100 200 2 3 fsf 1 1", fields 11 and 12 become 100 and 200,
    // field 8 the normal exponent 2, field 7 the shear exponent 3, and fields 18 and 19 the two
    // friction factors. The exponents are looked for only after failure values, and a master side
    // goes directly to the fsf test.
    if (field(space_, 10) == 0 && next_is_number(" normal failure, ;, or command:", text)) {
        if (!read_real(" normal failure stress or force:", 11)) return false;
        if (!read_real(" shear failure stress or force:", 12)) return false;
        if (next_is_number(" normal force exponent, ;, or command:", text)) {
            if (!read_real(" exponent for normal force:", 8)) return false;
            if (!read_real(" exponent for shear force:", 7)) return false;
        }
    }
    // This look refreshes text, so the test below sees the item after the failure group and not an
    // earlier one. The end of the input is a normal finish here, as is a number.
    if (io_.run_ended || next_is_number(" Coulomb friction scale factor, ;, or command:", text)) return true;
    std::string word_seen(trimmed(text));
    run::lowercase_text(word_seen, static_cast<int>(word_seen.size()));
    if (word_seen != "fsf") return true;
    std::string word;
    // Takes the fsf that was only looked at so far; without this read the factor would be read
    // from the word itself.
    if (run::read_keyword(io_, " Coulomb friction scale factor, ;, or command:", word) != 0) return false;
    if (!read_real(" Coulomb friction scale factor:", 18)) return false;
    return read_real(" Viscous friction scale factor:", 19);
}

bool condition_reader::read_radiation_enclosure() {
    if (!read_load_curve(" emissivity load curve number:", 7)) return false;
    // The temperature is asked for only when no emissivity curve is named. With a curve, field 8
    // is 0 and the input must go straight on to the yes or no.
    if (field(space_, 7) == 0) {
        if (!read_real(" temperature:", 8)) return false;
    } else {
        set_real(space_, 8, 0.0f);
    }
    std::string answer;
    if (run::read_keyword(io_, " perform obstructing (yes or no):", answer) != 0) return false;
    if (run::keyword_is(answer, "yes") || run::keyword_is(answer, "y")) {
        // The flag is inverted: yes is stored as 0.0 and no as 1.0.
        set_real(space_, 9, 0.0f);
    } else if (run::keyword_is(answer, "no") || run::keyword_is(answer, "n")) {
        set_real(space_, 9, 1.0f);
    } else {
        // The record must say one or the other: another answer is refused.
        refuse(io_, " error - answer yes or no to perform obstructing");
        return false;
    }
    copy_orientation();
    // Copies the stored word as it is, without conversion, so field 10 holds the same real option
    // as field 14. This happens here because run() leaves re out of its own orientation step.
    field(space_, 10) = field(space_, 14);
    field(space_, 11) = 0;
    return true;
}

bool condition_reader::read_symmetry_failure() {
    if (!read_int(" failure symmetry plane number:", 7)) return false;
    const int32_t plane = field(space_, 7);
    if (plane < 1) {
        refuse(io_, " error - symmetry plane number must be positive");
        return false;
    }
    if (plane > max_failure_symmetry_planes) {
        refuse(io_, " error - symmetry plane number must not exceed " +
                        run::format_integer(max_failure_symmetry_planes, 3));
        return false;
    }
    const std::string name = ctx_.services.plane_kind_name ? ctx_.services.plane_kind_name(plane) : std::string();
    // The kind name is padded to 8 characters, so it is trimmed before the comparison. With no
    // name service the name is empty and the warning appears; the record is stored either way.
    if (trimmed(name) != "syf") {
        run::write_message(io_, " warning - symmetry plane with failure " + run::format_integer(plane, 3) +
                                    " not defined (plane)");
    }
    return read_real(" failure stress:", 8);
}

// Reads the values of the condition into their fields. The chains below stop at the first failed
// read, so the order of the calls is the order of the input. Field numbers are part of the record
// layout and differ between conditions.
bool condition_reader::read_values() {
    switch (row_.code) {
        case kind::pressure: return read_pressure();
        case kind::sliding_interface: return read_sliding_interface();
        case kind::flux:
            return read_load_curve(" load curve #:", 7) && read_real(" scale factor:", 8);
        case kind::convection:
            // Uses fields 7 to 11 without a gap, which leaves 12 free for the orientation option
            // that run() adds.
            return read_load_curve(" load curve num. for heat transfer coef. h:", 7) &&
                   read_real(" curve multiplier for h:", 8) &&
                   read_load_curve(" load curve num. for T-infinity:", 9) &&
                   read_real(" curve multiplier for T-infinity:", 10) &&
                   read_real(" free convection exponent:", 11);
        case kind::radiation_boundary:
            return read_load_curve(" f load curve:", 7) && read_real(" f load curve amplitude:", 8) &&
                   read_load_curve(" T-infinity load curve:", 9) &&
                   read_real(" T-infinity load curve amplitude:", 10);
        case kind::radiation_enclosure: return read_radiation_enclosure();
        case kind::electric_flux:
            field(space_, 7) = 0;
            return read_real(" flux value:", 8);
        case kind::symmetry_failure: return read_symmetry_failure();
        case kind::film_convection:
            // Takes constants instead of curves, so field 7 keeps the 0 from run().
            return read_real(" Film coefficient:", 8) && read_real(" Temperature near convection:", 9);
        case kind::boundary_velocity:
            return read_real(" x-component of the velocity:", 8) && read_real(" y-component of the velocity:", 9) &&
                   read_real(" z-component of the velocity:", 10);
        case kind::non_reflecting:
        case kind::interface_save:
        case kind::outflow:
        case kind::inflow: return true;
    }
    return true;
}

int32_t condition_reader::store() {
    return store_region_selection(ctx_.lists, io_, progression_, region_list::face_conditions,
                                  face_condition_record_fields);
}

// The fixed course of a command: clear, select, test the region, read values, add code and
// orientation, store. A failing step returns 1 and skips the rest, so the store is reached only
// with a complete record.
int32_t condition_reader::run() {
    // Fields a condition does not set are 0 in its records.
    std::fill(space_.current_region.begin() + region_bound_count,
              space_.current_region.begin() + face_condition_record_fields, 0);
    if (!read_selection()) return 1;
    // si tests the region after its side flag; the others before any value.
    if (row_.code != kind::sliding_interface && !check_kind()) return 1;
    if (!read_values()) return 1;
    // Field 13 is written by none of the value readers, so the code can be set after them.
    field(space_, 13) = static_cast<int32_t>(row_.code);
    if (row_.reads_orientation && row_.code != kind::sliding_interface &&
        row_.code != kind::radiation_enclosure) {
        copy_orientation();
        // fl, cv, cvt and rb carry the orientation option in field 12 as well as 14; pr leaves
        // field 12 at 0.
        if (row_.code != kind::pressure) field(space_, 12) = field(space_, 14);
    }
    return store();
}

}  // namespace

// Uses the same lookup as seqfl, so a keyword accepted here has a row there. The caller's flag is
// written only on a match.
bool is_face_condition_keyword(std::string_view keyword, int32_t& progression_flag) {
    int32_t flag = 0;
    if (find_condition(keyword, flag) == nullptr) return false;
    progression_flag = flag;
    return true;
}

int32_t seqfl(face_condition_context& ctx, std::string_view keyword, int32_t progression_flag) {
    // Needed only for the lookup. The argument progression_flag decides how the selection is read,
    // even if the keyword was typed in the other form.
    int32_t typed_flag = 0;
    const condition_row* row = find_condition(keyword, typed_flag);
    if (row == nullptr) {
        run::write_message(ctx.rc.io, " Fatal Hexforge internal error in subroutine seqfl");
        // A hook may return, so the function answers 1 after it. Without a hook the platform exit
        // has to end the run, because the code below dereferences row.
        if (ctx.rc.io.hooks.fatal_exit) {
            ctx.rc.io.hooks.fatal_exit(1, {});
            return 1;
        }
        platform::fatal_exit(1);
    }
    condition_reader reader(ctx, *row, progression_flag);
    return reader.run();
}

}  // namespace hf::part
