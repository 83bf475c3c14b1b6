// The labels command: its table of options, the options that only choose a
// label picture, the node-set, part-pair and token-size options, and the
// free-edge and free-face pictures. The location options are in
// label_locations.cpp.
#include "merge/labels/labels_command.h"

#include <array>
#include <string>
#include <string_view>

#include "merge/labels/label_locations.h"
#include "merge/merge_state.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::merge {
namespace {

constexpr int32_t exploded_picture = 36;
constexpr int32_t free_edge_picture = 64;
constexpr int32_t free_face_picture = 66;
constexpr int32_t node_set_range_picture = 68;
constexpr int32_t part_pair_picture = 33;

enum class label_action : int {
  code_only,
  index_labels,
  node_set,
  node_set_range,
  part_pair,
  locate,
  free_edges,
  free_faces,
  token_size,
};

struct label_option_row {
  std::string_view option;
  label_action action;
  int32_t code;                         // merge_picture_code on success
  std::array<int32_t, 3> index_flags;   // index_labels only
  location_option located;              // locate only
};

constexpr label_option_row row(std::string_view option, int32_t code) {
  return {option, label_action::code_only, code, {}, location_option::brick};
}
constexpr label_option_row index_row(std::string_view option, int32_t code, std::array<int32_t, 3> flags) {
  return {option, label_action::index_labels, code, flags, location_option::brick};
}
constexpr label_option_row action_row(std::string_view option, label_action action, int32_t code = 0) {
  return {option, action, code, {}, location_option::brick};
}
constexpr label_option_row locate_row(std::string_view option, location_option located) {
  return {option, label_action::locate, 0, {}, located};
}

// The options of labels; the codes of the location options are in
// label_locations.cpp with their prompts and texts.
constexpr label_option_row label_options[] = {
    row("nodes", 23),
    row("1d", 24),
    row("2d", 25),
    row("3d", 26),
    index_row("ijk1", 28, {0, 0, 1}),
    index_row("ijk2", 29, {1, 0, 1}),
    row("2q", 32),
    row("3q", 30),
    action_row("nodeset", label_action::node_set, 60),
    action_row("onset", label_action::node_set_range, node_set_range_picture),
    index_row("ijk4", 31, {0, 0, 0}),
    action_row("tol", label_action::part_pair, part_pair_picture),
    locate_row("loc3d", location_option::brick),
    locate_row("locnd", location_option::node),
    locate_row("loc2d", location_option::shell),
    locate_row("loc1d", location_option::beam),
    locate_row("loc2dq", location_option::quadratic_shell),
    row("sdpt", 48),
    row("sd", 47),
    row("crv", 51),
    row("se", 49),
    row("sdedge", 49),
    row("crvpt", 53),
    row("parts", 57),
    locate_row("loc3dq", location_option::quadratic_brick),
    action_row("fredges", label_action::free_edges, free_edge_picture),
    action_row("fraces", label_action::free_faces, free_face_picture),
    action_row("size", label_action::token_size),
    row("off", 0),
};

const label_option_row* find_label_option(const std::string& option) {
  for (const label_option_row& r : label_options) {
    if (run::keyword_is(option, r.option)) return &r;
  }
  return nullptr;
}

// An error with an input error; the picture is not drawn again.
void refuse(merge_context& mc, std::string_view message) {
  run::write_message(mc.rc.io, message);
  run::report_input_error(mc.rc.io);
  mc.phase.merge_redraw_flag = 0;
}

void refuse_unavailable(merge_context& mc, std::string_view option) {
  refuse(mc, run::not_available_message(option, "label type"));
}

// onset  name  first  last
//
// The three words are stored together once both numbers are known to be
// valid, so a refused range leaves the previous choice whole.
void choose_node_set_range(merge_context& mc, label_picture_words& words) {
  run::command_io& io = mc.rc.io;
  std::string name;
  int32_t first = 0;
  int32_t last = 0;
  if (run::read_keyword_status(io, " node set name:", name)) return;
  if (!run::read_integer_value(io, " first node sequence number:", first)) return;
  if (!run::read_integer_value(io, " last node sequence number:", last)) return;
  if (first < 0 || last < 0) {
    run::write_message(io, " error - node sequence number must be non-negative");
    run::report_input_error(io);
    return;
  }
  words.label_node_set_name = name;
  words.picture_range_first = first;
  words.picture_range_last = last;
  mc.phase.picture.merge_picture_code = node_set_range_picture;
}

// A part number of tol: 0..P. Refused: the warning, an input error only when
// the command came from a file, and no redraw.
bool accept_part_number(merge_context& mc, int32_t part) {
  run::command_io& io = mc.rc.io;
  const int32_t part_count = mc.rc.state.get_state_word(run::state_word::parts_started);
  if (part >= 0 && part <= part_count) return true;
  run::write_message(io, part < 0 ? " warning - illegal part number - no action taken"
                                  : " warning - part number too large - no action taken");
  if (io.reads_from_file()) run::report_input_error(io);
  mc.phase.merge_redraw_flag = 0;
  return false;
}

// tol  first-part  second-part
void choose_part_pair(merge_context& mc, label_picture_words& words) {
  run::command_io& io = mc.rc.io;
  int32_t first = 0;
  int32_t second = 0;
  if (!run::read_integer_value(io, " first part number:", first) || !accept_part_number(mc, first)) return;
  if (!run::read_integer_value(io, " second part number:", second) || !accept_part_number(mc, second)) return;
  words.picture_range_first = first;
  words.picture_range_last = second;
  mc.phase.picture.merge_picture_code = part_pair_picture;
}

// fredges: the code is set whether or not an edge was found.
void choose_free_edges(merge_context& mc, label_picture_words& words, const free_boundary_finders& finders) {
  if (!finders.find_free_edges) return refuse_unavailable(mc, "fredges");
  finders.find_free_edges(mc, words.free_edge_count);
  mc.phase.picture.merge_picture_code = free_edge_picture;
  words.free_face_count = 0;
  words.interface_item_count = 0;
}

// fraces: counted first, so that ws_slot::picture_items grows once to its size.
void choose_free_faces(merge_context& mc, label_picture_words& words, const free_boundary_finders& finders) {
  if (!finders.find_free_faces) return refuse_unavailable(mc, "fraces");
  int32_t count = 0;
  finders.find_free_faces(mc, 0, count);
  if (count <= 0) {
    words.free_face_count = 0;
    run::write_message(mc.rc.io, " warning - no free faces");
    return;
  }
  // Until the faces are stored the items and counts of the last picture stay
  // as they were; the work space reports a growth it cannot give.
  const int64_t needed = int64_t{free_face_item_words} * count;
  run::work_space& ws = mc.rc.ws;
  if (ws.get_ws_array_length(run::ws_slot::picture_items) < needed && !ws.resize_ws_array(run::ws_slot::picture_items, needed)) return;
  words.free_face_count = count;
  finders.find_free_faces(mc, 1, words.free_face_count);
  mc.phase.picture.merge_picture_code = free_face_picture;
  words.free_edge_count = 0;
  words.interface_item_count = 0;
}

// size  factor: the code stays.
void choose_token_size(merge_context& mc) {
  float factor = 0.0f;
  if (!run::read_real_value(mc.rc.io, " token scale factor:", factor)) return;
  // Written so that a factor that is not a number is refused too.
  if (!(factor > 0.0f)) return refuse(mc, " error - illegal token scale factor");
  mc.phase.picture.token_scale_factor = factor;
}

}  // namespace

merge_command_result run_labels_command(merge_context& mc, label_picture_words& words,
                                        const free_boundary_finders& finders) {
  run::command_io& io = mc.rc.io;
  run::mark_picture_word(io);
  mc.phase.merge_redraw_flag = 1;
  std::string option;
  if (run::read_keyword_status(io, " label option:", option)) return merge_command_result::taken;
  const label_option_row* r = find_label_option(option);
  if (r == nullptr) {
    refuse(mc, " error - illegal label type");
    return merge_command_result::taken;
  }
  int32_t& code = mc.phase.picture.merge_picture_code;
  switch (r->action) {
    case label_action::code_only:
      code = r->code;
      break;
    case label_action::index_labels:
      words.label_index_flags = r->index_flags;
      code = r->code;
      break;
    case label_action::node_set: {
      std::string name;
      if (run::read_keyword_status(io, " node set name:", name)) break;
      words.label_node_set_name = name;
      code = r->code;
      break;
    }
    case label_action::node_set_range:
      choose_node_set_range(mc, words);
      break;
    case label_action::part_pair:
      choose_part_pair(mc, words);
      break;
    case label_action::locate:
      locate_labelled_item(mc, words, r->located);
      break;
    case label_action::free_edges:
      choose_free_edges(mc, words, finders);
      break;
    case label_action::free_faces:
      choose_free_faces(mc, words, finders);
      break;
    case label_action::token_size:
      choose_token_size(mc);
      break;
  }
  return merge_command_result::taken;
}

merge_command_result select_exploded_picture(merge_context& mc) {
  mc.phase.picture.merge_picture_code = exploded_picture;
  mc.phase.merge_redraw_flag = 1;
  return merge_command_result::taken_redraw;
}

}  // namespace hf::merge
