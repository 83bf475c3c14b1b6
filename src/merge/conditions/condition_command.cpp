// The condition command: its one table of types (code, reading, check and
// words), the reader that dispatches on it, and the checks the numbered
// types share (boundary planes, load curves, joints).
#include "merge/conditions/condition_command.h"

#include <array>
#include <string>

#include "merge/conditions/condition_element_faces.h"
#include "merge/interfaces/slide_node_lists.h"
#include "merge/merge_state.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::merge {
namespace {

// Turns one condition command into a picture code and the words that narrow it.
// run_condition_command reads the type word, finds its row in condition_types and hands the row to
// run_condition_option, whose switch reads and checks the arguments and stores them in the phase's
// condition words. An answer of true lets the command store the row's code; false leaves the code
// as it was or as the option itself set it. Refusals pass through refuse_condition, which clears
// the redraw flag unless told to keep it, so the flag must be raised before the option runs.
constexpr int32_t boundary_plane_count = 20;
constexpr int32_t max_joint_number = 100;
constexpr float max_cone_angle_degrees = 90.0f;
// Has to differ from every real code and from the -1 that condition_type_code gives for an unknown
// word, because run_condition_command compares against it before storing a code.
constexpr int32_t code_kept = -2;  // size and angle leave the code as it is

// How a type reads and checks its arguments.
enum class condition_action : int {
  code_only,          // nothing read
  direction,          // dx .. rz: condition_direction from the row
  plane,              // sy, sw, syf: a boundary plane number of the row's kind
  slide_interface,    // si: interface number and side
  load_curve,         // fc, pr, fv, acc, fd: a load curve not negative
  joint,              // jt: a defined joint 1..100
  temperature_curve,  // ft: condition_parameter 0
  moment,             // mom: load curve, then the axis
  local_axis,         // or: the local axis identifier
  straight_number,    // sp: read into condition_parameter, no check
  curve_or_all,       // vhg, tepro: read into condition_parameter, not negative
  solid_epb,          // epb: gathers its items
  solid_mdep,         // mdep: gathers its items
  constraint,         // sfb: a constraint word dx .. rz
  interface_items,    // interfac
  grid_gluing,        // grtol
  token_size,         // size
  cone_angle,         // angle
};

// When the load curve of a load_curve or moment type is checked.
enum class curve_check : int { none, always, under_curve_formats };

// The three boundary-plane types: the kind they require and their texts.
struct plane_rule {
  std::string_view prompt;
  std::string_view kind;
  std::string_view not_positive;  // n < 1
  std::string_view too_large;     // n > 20, followed by 20 in 3 columns
  bool range_errors_file_only;    // sy: the range errors report only from a file
  std::string_view undefined;     // followed by n in 3 columns and " not defined (plane)"
  bool stores_plane_number;       // sy: condition_plane_number; else condition_parameter
};

// With both flags set, sy 21 gives the message but no input error unless the input comes from a
// file, and an accepted number goes to condition_plane_number. The other two rules count an input
// error for a bad range wherever the input comes from, and store into condition_parameter.
constexpr plane_rule symmetry_plane{" symmetry plane number:", symmetry_plane_kind,
                                    " error - symmetry plane number must be positive",
                                    " error - symmetry plane number must not exceed ", true,
                                    " warning - symmetry plane ", true};
constexpr plane_rule stone_wall{" stone wall number:", stone_wall_kind,
                                " error - stone wall number must be positive",
                                " error - stone wall number must not exceed ", false, " warning - stone wall ", false};
// The range texts equal those of sy, so only the prompt and the undefined warning tell the user
// which of the two types was meant.
constexpr plane_rule failure_plane{" symmetry plane with failure plane number:", failure_plane_kind,
                                   " error - symmetry plane number must be positive",
                                   " error - symmetry plane number must not exceed ", false,
                                   " warning - symmetry plane with failure ", false};

// The action decides which of the later fields are looked at: value for direction, check for
// load_curve and moment, plane for plane. run_condition_option dereferences plane without a null
// test, so a row with the plane action must carry a rule.
struct condition_row {
  std::string_view type;
  condition_action action;
  int32_t code;                      // merge_picture_code on success
  int32_t value = 0;                 // direction: 1..6
  std::string_view prompt = {};      // the number's prompt
  curve_check check = curve_check::none;
  const plane_rule* plane = nullptr;
};

constexpr condition_row plain_type(std::string_view type, int32_t code) {
  return {type, condition_action::code_only, code};
}
// The six directions share code 1 and differ only in d: rx gives code 1 with condition_direction
// 4.
constexpr condition_row direction_type(std::string_view type, int32_t d) {
  return {type, condition_action::direction, 1, d};
}
// The row keeps the address of rule, so the rule must have static storage, as the three constants
// above do; a temporary could not be used in the constexpr table.
constexpr condition_row plane_row(std::string_view type, int32_t code, const plane_rule& rule) {
  return {type, condition_action::plane, code, 0, rule.prompt, curve_check::none, &rule};
}
// check only decides whether an undefined curve is warned about; a negative number is refused
// whatever its value.
constexpr condition_row curve_type(std::string_view type, int32_t code, std::string_view prompt, curve_check check) {
  return {type, condition_action::load_curve, code, 0, prompt, check};
}
// Leaves value, check and plane at their defaults. That is why mom, which needs a curve check, is
// written out in full in the table, and why a plane type cannot be built here.
constexpr condition_row action_type(std::string_view type, condition_action a, int32_t code,
                                    std::string_view prompt = {}) {
  return {type, a, code, 0, prompt};
}

constexpr std::string_view curve_or_set_prompt = " load curve/set id #:";
constexpr std::string_view curve_prompt = " load curve #:";
constexpr std::string_view curve_or_all_prompt = " load curve number or 0:";

// The condition types, tried in this order; the first whose word equals the
// type read (8 characters) wins.
constexpr condition_row condition_types[] = {
    direction_type("dx", 1),
    direction_type("dy", 2),
    direction_type("dz", 3),
    direction_type("rx", 4),
    direction_type("ry", 5),
    direction_type("rz", 6),
    plane_row("sy", 2, symmetry_plane),
    action_type("si", condition_action::slide_interface, 3, " sliding interface number:"),
    curve_type("fc", 6, curve_or_set_prompt, curve_check::under_curve_formats),
    curve_type("pr", 5, curve_prompt, curve_check::always),
    curve_type("fv", 15, curve_prompt, curve_check::always),
    curve_type("acc", 27, curve_prompt, curve_check::always),
    curve_type("fd", 7, curve_prompt, curve_check::always),
    plain_type("rb", 8),
    plain_type("re", 9),
    plain_type("fl", 10),
    plain_type("cv", 11),
    action_type("jt", condition_action::joint, 12, " joint number:"),
    plain_type("tm", 13),
    action_type("ft", condition_action::temperature_curve, 14),
    plane_row("sw", 16, stone_wall),
    {"mom", condition_action::moment, 50, 0, curve_or_set_prompt, curve_check::under_curve_formats},
    action_type("or", condition_action::local_axis, 17, " r, s, t, rs, st, tr, or rst:"),
    plain_type("npb", 18),
    plane_row("syf", 21, failure_plane),
    plain_type("resn", 40),
    plain_type("efl", 4),
    action_type("epb", condition_action::solid_epb, 19),
    action_type("mdep", condition_action::solid_mdep, 67),
    plain_type("sbi", 20),
    plain_type("nr", 22),
    plain_type("n", 39),
    plain_type("iss", 46),
    plain_type("bv", 54),
    plain_type("ol", 55),
    plain_type("ve", 56),
    action_type("sp", condition_action::straight_number, 58, " Springs/Dampers number:"),
    action_type("vhg", condition_action::curve_or_all, 61, curve_or_all_prompt),
    plain_type("pm", 59),
    plain_type("il", 62),
    plain_type("cvt", 63),
    plain_type("thic", 65),
    action_type("sfb", condition_action::constraint, 69, " type of constraint:"),
    action_type("tepro", condition_action::curve_or_all, 70, curve_or_all_prompt),
    plain_type("sc", 71),
    action_type("grtol", condition_action::grid_gluing, 72),
    action_type("interfac", condition_action::interface_items, 0),
    plain_type("off", 0),
    action_type("size", condition_action::token_size, code_kept, " token scale factor:"),
    action_type("angle", condition_action::cone_angle, code_kept, " cone angle:"),
};

// The order must match the numbers in the direction_type rows, since sfb stores the position found
// here in condition_direction: sfb with rz gives 6, the same value as the type rz.
constexpr std::array<std::string_view, 6> direction_words{"dx", "dy", "dz", "rx", "ry", "rz"};
// Only membership matters for these words: the padded word itself is stored, not its position, so
// the order is free.
constexpr std::array<std::string_view, 7> local_axis_words{"r", "s", "t", "rs", "st", "tr", "rst"};
// The position is stored as the axis of mom, so y gives condition_direction 2; reordering the
// words would change the stored values.
constexpr std::array<std::string_view, 3> rotation_axis_words{"x", "y", "z"};
constexpr std::array<std::string_view, 3> slide_side_words{"m", "s", "b"};

// The pointer returned leads into the static table, so it stays valid after the call and needs no
// release.
const condition_row* find_condition_type(const std::string& type) {
  for (const condition_row& r : condition_types) {
    if (run::keyword_is(type, r.type)) return &r;
  }
  return nullptr;
}

// The position (from 1) of word among the words; 0 when it is not there.
template <std::size_t Size>
int32_t condition_word_position(const std::string& word, const std::array<std::string_view, Size>& words) {
  // Positions start at 1 so that 0 can mean not found: among the local axis words rs gives 4, and
  // a word that is absent gives 0.
  for (std::size_t k = 0; k < Size; ++k) {
    if (run::keyword_is(word, words[k])) return static_cast<int32_t>(k + 1);
  }
  return 0;
}

// How a refusal reports.
enum class condition_reporting : int { input_error, file_only, message_only };

// The refusals of the options: the message, its input error as asked, and
// the redraw cleared unless it is kept.
void refuse_condition(merge_context& mc, std::string_view message, condition_reporting how, bool keep_redraw = false) {
  run::command_io& io = mc.rc.io;
  run::write_message(io, message);
  // file_only counts an input error only while commands come from a file, so the same mistake made
  // outside a file costs the user just the message; message_only counts none in either case.
  if (how == condition_reporting::input_error || (how == condition_reporting::file_only && io.reads_from_file())) {
    run::report_input_error(io);
  }
  // The command raised this flag before it read anything. Clearing it here marks the command as
  // having nothing new to draw; with keep_redraw the flag stays raised although the option failed.
  if (!keep_redraw) mc.phase.merge_redraw_flag = 0;
}

// The plane check of sy, sw and syf for plane n.
bool accept_plane(merge_context& mc, const plane_rule& rule, int32_t n) {
  const condition_reporting range_reporting =
      rule.range_errors_file_only ? condition_reporting::file_only : condition_reporting::input_error;
  // Both range tests come before the boundary_plane_type call, so the service is asked about
  // planes 1 to 20 only.
  if (n < 1) {
    refuse_condition(mc, rule.not_positive, range_reporting);
    return false;
  }
  if (n > boundary_plane_count) {
    refuse_condition(mc, std::string(rule.too_large) + run::format_integer(boundary_plane_count, 3), range_reporting);
    return false;
  }
  // A service that is not set gives an empty kind, which matches none of the rules, so the plane
  // is refused as undefined instead of an empty function being called.
  const auto& plane_type = mc.phase.load_services.boundary_plane_type;
  const std::string kind = plane_type ? plane_type(n) : std::string();
  // Trailing blanks are dropped because the rule's kind is stored without padding. A plane of
  // another kind is refused like a missing one: sw 3 fails when plane 3 is a symmetry plane. The
  // text says warning, yet the option fails.
  if (run::without_trailing_blanks(kind) != rule.kind) {
    refuse_condition(mc, std::string(rule.undefined) + run::format_integer(n, 3) + " not defined (plane)",
                     condition_reporting::file_only);
    return false;
  }
  return true;
}

// The load-curve check: a warning only; the option succeeds all the same.
void warn_undefined_condition_curve(merge_context& mc, int32_t k) {
  const nodal_load_services& services = mc.phase.load_services;
  // Without a count service there are no curves, so any number above 0 draws the warning.
  const int32_t count = services.load_curve_count ? services.load_curve_count() : 0;
  // Number 0 counts as defined without asking the service, and a number above the count is
  // rejected before the service is asked. With 5 curves, 0 passes, 4 depends on
  // load_curve_is_defined and 6 warns at once. Callers refuse negative numbers first.
  const bool defined = k <= count && (k == 0 || (services.load_curve_is_defined && services.load_curve_is_defined(k)));
  if (!defined) {
    run::write_message(mc.rc.io, " warning - load curve " + run::format_integer(k, 8) + " not defined");
  }
}

// Answers whether the warning is wanted, not whether the curve is valid. under_curve_formats
// depends on the output format in force when the command runs, so the same fc or mom line may warn
// under format 6 and stay silent under format 5.
bool check_curve(merge_context& mc, curve_check check) {
  if (check == curve_check::always) return true;
  if (check == curve_check::none) return false;
  const int32_t format = mc.rc.state.get_state_word(run::state_word::output_format);
  return format == 4 || format == 6 || format == 8 || format == 9;
}

constexpr std::string_view negative_curve = " error - load curve/set id number must be non-negative";

// Runs the row's option; the code is set by the caller when it answers true.
bool run_condition_option(merge_context& mc, const condition_row& row) {
  run::command_io& io = mc.rc.io;
  // A reference into the phase state: each word assigned below takes effect at once and is not
  // undone if a later step of the same option refuses.
  condition_picture_words& words = mc.phase.conditions.words;
  int32_t n = 0;
  std::string word;
  switch (row.action) {
    case condition_action::code_only:
      return true;
    case condition_action::direction:
      words.condition_direction = row.value;
      return true;
    case condition_action::plane:
      // The number goes to a local first and reaches the words only after both the read and the
      // plane check succeed, so a refused plane leaves the earlier number in place.
      if (!run::read_integer_value(io, row.prompt, n) || !accept_plane(mc, *row.plane, n)) return false;
      (row.plane->stores_plane_number ? words.condition_plane_number : words.condition_parameter) = n;
      return true;
    case condition_action::slide_interface:
      // The slide node lists have to be there before the first prompt; if they cannot be provided,
      // the option ends without asking anything.
      if (!ensure_slide_node_lists(mc)) return false;
      if (!run::read_integer_value(io, row.prompt, n)) return false;
      if (run::read_keyword_status(io, " m, s, or b:", word)) return false;
      words.condition_side = run::pad_right(word, run::keyword_length);
      if (condition_word_position(word, slide_side_words) == 0) {
        refuse_condition(mc, " error - " + run::pad_right(word, 8) + " is an illegal slide surface type",
                         condition_reporting::input_error);
        return false;
      }
      // Stored last, after the side word has passed, so an abandoned or refused side leaves the
      // earlier interface number.
      words.condition_interface_number = n;
      return true;
    case condition_action::load_curve:
      if (!run::read_integer_value(io, row.prompt, n)) return false;
      if (n < 0) {
        refuse_condition(mc, negative_curve, condition_reporting::input_error);
        return false;
      }
      // An undefined curve does not stop the option: the number is stored below and the code is
      // set even after the warning.
      if (check_curve(mc, row.check)) warn_undefined_condition_curve(mc, n);
      words.condition_parameter = n;
      return true;
    case condition_action::joint: {
      if (!run::read_integer_value(io, row.prompt, n)) return false;
      // The range is tested before the service is called. 1 and 100 pass, 0 and 101 are refused
      // with an input error.
      if (n < 1 || n > max_joint_number) {
        refuse_condition(mc, " error - joint number must be between 1 and " + run::format_integer(max_joint_number, 5),
               condition_reporting::input_error);
        return false;
      }
      const auto& defined = mc.phase.conditions.services.joint_is_defined;
      // Without the service every joint counts as undefined. The refusal counts an input error
      // only from a file, unlike the range error above.
      if (!defined || !defined(n)) {
        refuse_condition(mc, " warning - joint number " + run::format_integer(n, 4) + " is not defined",
                         condition_reporting::file_only);
        return false;
      }
      words.condition_parameter = n;
      return true;
    }
    case condition_action::temperature_curve:
      // Resets the parameter a former type may have left, since ft reads no number of its own.
      words.condition_parameter = 0;
      return true;
    case condition_action::moment: {
      if (!run::read_integer_value(io, row.prompt, n)) return false;
      if (run::read_keyword_status(io, " rotation about the x, y, or z-axis:", word)) return false;
      const int32_t axis = condition_word_position(word, rotation_axis_words);
      if (axis == 0) {
        // The redraw flag stays raised for a bad axis, while the negative curve below clears it.
        refuse_condition(mc, " error - illegal direction of rotation", condition_reporting::input_error, true);
        return false;
      }
      // The sign of n is tested after the axis has been read, so a negative curve is reported once
      // both arguments are in. The new axis then stays in condition_direction while
      // condition_parameter keeps its former value.
      words.condition_direction = axis;
      if (n < 0) {
        refuse_condition(mc, negative_curve, condition_reporting::input_error);
        return false;
      }
      if (check_curve(mc, row.check)) warn_undefined_condition_curve(mc, n);
      words.condition_parameter = n;
      return true;
    }
    case condition_action::local_axis:
      if (run::read_keyword_status(io, row.prompt, word)) return false;
      if (condition_word_position(word, local_axis_words) == 0) {
        refuse_condition(mc, " error - " + run::pad_right(word, 8) + " is an illegal local axis identifier",
               condition_reporting::message_only, true);
        return false;
      }
      words.local_axis_option = run::pad_right(word, run::keyword_length);
      return true;
    case condition_action::straight_number:
      // Reads straight into the word, with no sign or range test; the read's own answer becomes
      // the answer of the option.
      return run::read_integer_value(io, row.prompt, words.condition_parameter);
    case condition_action::curve_or_all:
      if (!run::read_integer_value(io, row.prompt, words.condition_parameter)) return false;
      if (words.condition_parameter < 0) {
        refuse_condition(mc, negative_curve, condition_reporting::input_error, true);
        return false;
      }
      // Code 61 is the vhg row; tepro shares this action but only stores its number. The items
      // depend on that number, so they are gathered after it has been read and accepted, with 0
      // taking the solids of all curves.
      if (row.code == 61) {
        mc.phase.picture.merge_picture_code = row.code;
        const condition_items_result r =
            gather_vhg_items(mc, words.condition_parameter, mc.phase.conditions.element_items);
        mc.phase.labels.picture_item_count = r.item_count;
      }
      return true;
    case condition_action::solid_epb: {
      mc.phase.picture.merge_picture_code = row.code;
      // Fills boundary_kind_counts as well as the items; the number of items made goes to the
      // labels as picture_item_count.
      const condition_items_result r =
          gather_epb_items(mc, words.boundary_kind_counts, mc.phase.conditions.element_items);
      mc.phase.labels.picture_item_count = r.item_count;
      return true;
    }
    case condition_action::solid_mdep: {
      mc.phase.picture.merge_picture_code = row.code;
      const condition_items_result r = gather_mdep_items(mc, mc.phase.conditions.element_items);
      mc.phase.labels.picture_item_count = r.item_count;
      return true;
    }
    case condition_action::constraint: {
      if (run::read_keyword_status(io, row.prompt, word)) return false;
      // Uses the same numbering as the direction types, so condition_direction means the same
      // under sfb as under dx to rz; only the code, 69 instead of 1, tells them apart.
      const int32_t d = condition_word_position(word, direction_words);
      if (d == 0) {
        refuse_condition(mc, " error - illegal condition type", condition_reporting::input_error, true);
        return false;
      }
      words.condition_direction = d;
      return true;
    }
    case condition_action::interface_items:
      show_interface_contact(mc);
      // Answering false keeps the caller from storing the row's code 0 over whatever code was set
      // during the call.
      return false;  // sets its own code
    case condition_action::grid_gluing:
      show_grid_gluing(mc);
      return false;
    case condition_action::token_size: {
      float s = 0.0f;
      if (!run::read_real_value(io, row.prompt, s)) return false;
      // Written as a negated comparison so that a NaN is refused along with zero and negative
      // factors.
      if (!(s > 0.0f)) {
        refuse_condition(mc, " error - illegal token scale factor", condition_reporting::input_error);
        return false;
      }
      mc.phase.picture.token_scale_factor = s;
      return true;
    }
    case condition_action::cone_angle: {
      float a = 0.0f;
      if (!run::read_real_value(io, row.prompt, a)) return false;
      // Both ends are allowed, and the negated form refuses a NaN too.
      if (!(a >= 0.0f && a <= max_cone_angle_degrees)) {
        refuse_condition(mc, " error - cone angle must be between 0 and 90 degrees", condition_reporting::input_error);
        return false;
      }
      // Stored in radians although it is read in degrees: 90 becomes about 1.5708. A reader of
      // cone_angle must not convert it again.
      mc.phase.picture.cone_angle = a * mc.rc.constants.degrees_to_radians;
      return true;
    }
  }
  return false;
}

}  // namespace

// Only looks the word up and changes no state. interfac and off both give 0, so 0 is a valid
// answer, and only -1 marks an unknown word.
int32_t condition_type_code(std::string_view type) {
  const condition_row* r = find_condition_type(std::string(type));
  return r == nullptr ? -1 : r->code;
}

merge_command_result run_condition_command(merge_context& mc) {
  run::command_io& io = mc.rc.io;
  run::mark_picture_word(io);
  // Raised before the first read so that refuse_condition can clear it later. A read abandoned at
  // the type prompt therefore returns with the flag still set.
  mc.phase.merge_redraw_flag = 1;
  std::string type;
  if (run::read_keyword_status(io, " condition type:", type)) return merge_command_result::taken;
  const condition_row* row = find_condition_type(type);
  if (row == nullptr) {
    // An unknown type resets the code to 0, whereas a known type whose arguments are refused does
    // not reach this line.
    mc.phase.picture.merge_picture_code = 0;
    refuse_condition(mc, " error - illegal condition type", condition_reporting::input_error);
    return merge_command_result::taken;
  }
  // The option must run first, because its answer decides whether the code is stored. size and
  // angle answer true but carry code_kept, so the picture code chosen earlier stays in force with
  // the new size or angle.
  if (run_condition_option(mc, *row) && row->code != code_kept) mc.phase.picture.merge_picture_code = row->code;
  return merge_command_result::taken;
}

}  // namespace hf::merge
