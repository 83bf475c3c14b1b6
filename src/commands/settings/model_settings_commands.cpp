// Model settings of the second common set: each command reads its
// arguments, checks them and stores them where the code that uses them reads
// them.
#include "commands/settings/model_settings_commands.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "commands/command_context.h"
#include "expr/parameters.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::commands {
namespace {

constexpr int32_t lowest_numbering_rule = -3;
constexpr int32_t highest_numbering_rule = 3;
// The sign word of the orientation point doubles as a mode: 1.0 and -1.0 go with a freshly read
// point, while 2.0 and 0.0 are set without touching the stored coordinates.
constexpr float orientation_plus = 1.0f;
constexpr float orientation_minus = -1.0f;
constexpr float orientation_flip = 2.0f;
constexpr float orientation_off = 0.0f;
// "fetol" beyond its range: above 180 degrees and below 0 degrees.
constexpr float cosine_above_180_degrees = -2.0f;
// Both out-of-range values lie beyond what -cos can return (-1.0 to 1.0), so neither can be
// confused with the cosine of a real angle.
constexpr float cosine_below_0_degrees = 2.0f;
constexpr float max_feature_angle_degrees = 180.0f;

}  // namespace

// Works in three stages: check the reference number, read both names, then make sure both sets
// exist. The table entry is written last, so a failed read or exhausted work space leaves the
// earlier pair n in place.
handled_code merge_node_set_pair_command(command_context& cc, model_settings_state& st, const std::string&) {
  run::command_io& io = cc.run.io;
  int32_t n = 0;
  if (!run::read_integer_value(io, " merge node set reference number:", n)) return handled_code::taken;
  if (n < 1 || n > merge::max_node_set_pairs) {
    run::report_input_error(io, " error - reference number must be between 1 and " +
                         run::format_integer(merge::max_node_set_pairs, 3));
    return handled_code::taken;
  }
  // Reference numbers start at 1 and the array at 0, so pair 15 is element 14. The range check
  // above must come first, because this index is not checked again.
  merge::node_set_pair_names& entry = st.merge_node_set_pairs[static_cast<std::size_t>(n - 1)];
  std::string first;
  if (run::read_keyword(io, " first node set name:", first) != 0) return handled_code::taken;
  // Freeing a pair blanks its names but leaves merge_node_set_pair_count alone, so
  // node_set_pairs() can hand out blank entries among the used ones.
  if (run::keyword_is(first, ";")) {
    entry = model_settings_state::free_pair();
    return handled_code::taken;
  }
  std::string second;
  if (run::read_keyword(io, " second node set name:", second) != 0) return handled_code::taken;
  if (run::keyword_is(second, ";")) {
    entry = model_settings_state::free_pair();
    return handled_code::taken;
  }
  // Both results are overwritten by the second call and not used afterwards; the calls are made
  // for their effect of creating absent sets.
  int32_t set = 0;
  int32_t first_cell = 0;
  // False only when the work space ran out, which it has reported.
  if (!merge::find_or_add_node_set(cc.run.ws, first, set, first_cell)) return handled_code::taken;
  if (!merge::find_or_add_node_set(cc.run.ws, second, set, first_cell)) return handled_code::taken;
  entry = {first, second};
  // The count is the highest number given, not the number of pairs in use. After "mns 5" and then
  // "mns 2" it stays 5, and entries 1, 3 and 4 are passed on blank.
  st.merge_node_set_pair_count = std::max(st.merge_node_set_pair_count, n);
  return handled_code::taken;
}

// Each pass of the loop handles one type, name and value group and defines the parameter before
// the next group is read, so an error in a later group does not undo earlier ones.
handled_code typed_parameter_command(command_context& cc, const std::string&) {
  run::command_io& io = cc.run.io;
  for (;;) {
    std::string type;
    if (run::read_keyword(io, " parameter type (I,R) or ; :", type) != 0) return handled_code::taken;
    if (run::keyword_is(type, ";")) return handled_code::taken;
    // The type is checked before the name is read, so a wrong word ends the command with the rest
    // of its group still unread.
    if (!run::keyword_is(type, "i") && !run::keyword_is(type, "r")) {
      run::report_input_error(io, " error - illegal parameter type");
      return handled_code::taken;
    }
    std::string name;
    if (run::read_keyword(io, " parameter name:", name) != 0) return handled_code::taken;
    if (run::keyword_is(name, ";")) return handled_code::taken;
    float real = 0.0f;
    int32_t integer = 0;
    // The number is read in both real and integer form, and both go to set_parameter together with
    // the type word.
    if (run::read_number(io, " parameter value:", real, integer) != 0) return handled_code::taken;
    if (expr::set_parameter(io, cc.expressions, name, real, integer, type) != 0) return handled_code::taken;
  }
}

// Looks for the material in the table first and appends an entry when there is none, so a material
// has one entry however often it is given.
handled_code total_mass_command(command_context& cc, model_settings_state& st, const std::string&) {
  run::command_io& io = cc.run.io;
  float material = 0.0f;
  float mass = 0.0f;
  if (!run::read_real_value(io, " material number:", material)) return handled_code::taken;
  if (!run::read_real_value(io, " total mass:", mass)) return handled_code::taken;
  // Set once both values are read, so an incomplete command does not raise the flag.
  st.total_mass_flag = 1;

  run::work_space& ws = cc.run.ws;
  // Writes all four words, also when an existing entry is replaced: the working sum returns to 0.0
  // and the pending flag to 1.0 along with the new mass.
  const auto set_entry = [](std::span<int32_t> entry, float material_number, float total_mass) {
    run::set_real_word(entry, 1, material_number);
    run::set_real_word(entry, 2, total_mass);
    run::set_real_word(entry, 3, 0.0f);
    run::set_real_word(entry, 4, 1.0f);
  };
  const std::span<int32_t> table = ws.array(run::ws_slot::total_mass_table);
  // The table has no separate entry count; it follows from the length. 8 words, for example, are 2
  // entries, starting at offsets 0 and 4.
  const std::size_t entries = table.size() / total_mass_entry_words;
  for (std::size_t e = 0; e < entries; ++e) {
    const std::span<int32_t> entry = table.subspan(e * total_mass_entry_words, total_mass_entry_words);
    // Exact comparison of reals works here because the stored number came from the same reader as
    // the one it is compared with.
    if (run::real_word(entry, 1) == material) {
      set_entry(entry, material, mass);
      return handled_code::taken;
    }
  }
  const int64_t length = ws.get_ws_array_length(run::ws_slot::total_mass_table);
  // Fails only when the work space ran out, which it has reported.
  if (!ws.resize_ws_array(run::ws_slot::total_mass_table, length + total_mass_entry_words)) return handled_code::taken;
  // The span is fetched again because the one taken before the resize still has the old length.
  // With 8 words before, the new entry takes offsets 8 to 11.
  set_entry(ws.array(run::ws_slot::total_mass_table).subspan(static_cast<std::size_t>(length), total_mass_entry_words),
            material, mass);
  return handled_code::taken;
}

handled_code numbering_rule_command(command_context& cc, const std::string&) {
  run::command_io& io = cc.run.io;
  int32_t rule = 0;
  if (!run::read_integer_value(io, " node/element numbering rule:", rule)) return handled_code::taken;
  if (rule < lowest_numbering_rule || rule > highest_numbering_rule) {
    run::report_input_error(io, " error - illegal node numbering rule");
    return handled_code::taken;
  }
  // Stored after the range check, so a refused rule leaves the one in force.
  cc.run.state.set_state_word(run::state_word::numbering_rule, rule);
  return handled_code::taken;
}

handled_code integration_order_command(command_context& cc, model_settings_state& st, const std::string&) {
  run::command_io& io = cc.run.io;
  int32_t order = 0;
  if (!run::read_integer_value(io, " Order of Integration:", order)) return handled_code::taken;
  if (order != 1 && order != 2) {
    run::report_input_error(io, " error - illegal order of integration");
    return handled_code::taken;
  }
  st.integration_order_word = order;
  return handled_code::taken;
}

// The coordinates go straight into the stored point, but the sign is written after all three are
// read. If a read fails midway, the coordinates read so far stay and the old sign remains in
// force.
handled_code orientation_point_command(command_context& cc, const std::string&) {
  run::command_io& io = cc.run.io;
  // Word 1 the sign, words 2 to 4 the point.
  std::array<float, 4>& point = cc.part->services.orientation_point;
  std::string option;
  if (run::read_keyword(io, " orientation (+, -, off):", option) != 0) return handled_code::taken;
  if (run::keyword_is(option, "+") || run::keyword_is(option, "-")) {
    constexpr std::string_view prompts[] = {" x-coordinate:", " y-coordinate:", " z-coordinate:"};
    for (std::size_t c = 0; c < 3; ++c) {
      // Element 0 holds the sign, so coordinate c belongs at c + 1.
      if (!run::read_real_value(io, prompts[c], point[c + 1])) return handled_code::taken;
    }
    point[0] = run::keyword_is(option, "+") ? orientation_plus : orientation_minus;
  } else if (run::keyword_is(option, "flip")) {
    point[0] = orientation_flip;
  } else if (run::keyword_is(option, "off")) {
    point[0] = orientation_off;
  } else {
    run::report_input_error(io, " error - illegal orpt option");
  }
  return handled_code::taken;
}

handled_code element_order_command(command_context& cc, const std::string&, int32_t node_step) {
  run::common_settings& settings = cc.run.settings;
  // In phase 2 the order is parked in pending_element_order and element_order stays as it is, so
  // the elements of the open part keep one order.
  if (cc.run.io.phase_word == 2) {
    // A part is open: changing its order now would leave its elements out.
    settings.pending_element_order = node_step;
    run::write_message(cc.run.io, node_step == 2 ? " quadratic elements from the next part on"
                                                 : " linear elements from the next part on");
    return handled_code::taken;
  }
  settings.element_order = node_step;
  // Zero means nothing is pending. Without this reset, an order parked earlier could still
  // override the one just given.
  settings.pending_element_order = 0;
  return handled_code::taken;
}

handled_code small_gap_command(command_context& cc, model_settings_state& st, const std::string&) {
  (void)run::read_real_value(cc.run.io, " small gaps tolerance:", st.small_gap_tolerance);
  return handled_code::taken;
}

// The angle is converted once, here, and kept as a cosine. Within range the result rises with the
// angle: 0 degrees gives -1.0, 90 about 0.0 and 180 gives 1.0. Both limits count as in range.
handled_code feature_tolerance_command(command_context& cc, model_settings_state& st, const std::string&) {
  float degrees = 0.0f;
  if (!run::read_real_value(cc.run.io, " feature tolerance in degrees:", degrees)) return handled_code::taken;
  if (degrees > max_feature_angle_degrees) {
    st.feature_angle_cosine = cosine_above_180_degrees;
  } else if (degrees < 0.0f) {
    st.feature_angle_cosine = cosine_below_0_degrees;
  } else {
    st.feature_angle_cosine = -std::cos(degrees * cc.run.constants.degrees_to_radians);
  }
  return handled_code::taken;
}

}  // namespace hf::commands
