// Graphics Environment actions as command text: the window-selection prefix,
// the display keyword, the settings the window and picture-mode buttons
// change, and the one generated line of each action that produces text.
#include "ui/graphics_panel/panel_actions.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "run/command_io.h"
#include "ui/command_window/command_text_queue.h"
#include "ui/command_window/line_editor.h"
#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/pick_services/index_rulers.h"
#include "ui/windows/queued_command_text.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace panel_action_detail {

constexpr int32_t disabled_bit = 1 << 1;
// These reuse option codes 7 to 9, so a mode read from a picture record or from the panel query
// can go straight into the switch below without conversion.
constexpr int32_t wire_mode = panel_code::wire, hide_mode = panel_code::hide, fill_mode = panel_code::fill;

// The object an action works on.
enum class action_object { none, surface, surface_edge, curve, point, region, material, part };

// The label kinds of the picture windows' highlight.
constexpr int32_t label_surface = 1, label_surface_edge = 3, label_curve = 4, label_point = 7, label_part = 9,
                  label_material = 10;

// Tests bit 1 of the flag word alone, so an element that is on but enabled (flag word 1) counts as
// enabled. The window prefix takes a different form when this holds.
bool comp_disabled(const window_interface& wi) {
  return (get_option_flags(wi, panel_code::comp) & disabled_bit) != 0;
}

// Each keyword ends with a blank so that it stays separate from text appended after it. A query
// that finds no member on answers 0, which lands in the default and gives empty text.
std::string_view display_keyword_of(int32_t mode) {
  switch (mode) {
    case wire_mode:
      return "POOR ";
    case hide_mode:
      return "DISP ";
    case fill_mode:
      return "TVV ";
    default:
      return {};
  }
}

// Meant for negative b, where it counts upward from '2': b = -1 gives 50, which is '2', and b = -2
// gives '3'. The callers below test the sign of b before they use it.
char prefix_char(int32_t b) { return static_cast<char>(49 - b); }

// The one generated line of an action: the first append starts the queue
// afresh with the group byte of a line that the command window echoes as
// typed (the button's command stands at the prompt and in the transcript),
// the display keyword ends the line.
class action_line {
 public:
  // Construction queues nothing. A caller may therefore create the line and still return early,
  // leaving the queue as it was.
  explicit action_line(window_interface& wi) : wi_(wi) {}
  void text(std::string_view t) {
    // first() and group() must be read before started_ is set. With the order reversed, the
    // opening append would pass reset 0 and the plain group, and the new line would join whatever
    // was already queued.
    append_history_text(wi_, t, first(), 0, group());
    started_ = true;
  }
  void prefix(int32_t a, int32_t b) {
    append_window_prefix(wi_, a, b, first(), 0, group());
    started_ = true;
  }
  void region() {
    append_history_item(wi_, first(), 0, group());
    started_ = true;
  }
  void keyword() {
    // Passes newline 1 even when no display mode is on and the keyword is empty, so the line is
    // still closed. This has to be the last call on the object.
    append_display_keyword(wi_, first(), 1, group());
    started_ = true;
  }

 private:
  int first() const { return started_ ? 0 : 1; }
  int group() const { return started_ ? queue_plain_text : queue_shown_group_text; }
  window_interface& wi_;
  bool started_ = false;
};

// Tests and beeps in one call, so callers should ask once per action, and only when they are about
// to produce text. Values of the flag other than 1 do not block.
bool exec_blocked(window_interface& wi) {
  if (wi.dialogue_box.exec_blocked != 1) return false;
  beep(wi);
  return true;
}

int32_t highlighted_kind(const window_interface& wi) {
  const auto& f = wi.panel_actions.hooks.highlighted_label_kind;
  // Without the hook the answer is 0, the same as "nothing highlighted", which sends callers on to
  // the index selection.
  return f ? f() : 0;
}

bool selection_has(const window_interface& wi, int32_t kind) {
  const auto& f = wi.panel_actions.hooks.index_selection_has_kind;
  return f && f(kind) == 1;
}

std::string highlighted_label(window_interface& wi) {
  std::string text;
  const auto& f = wi.mouse_actions.get_highlighted_label_text;
  const int32_t n = f ? f(text) : 0;
  // The returned length may shrink the text but not grow it: a count above the size is cut to the
  // size, and a negative count gives an empty label. Callers treat an empty label as nothing to
  // act on.
  text.resize(static_cast<std::size_t>(std::clamp<int32_t>(n, 0, static_cast<int32_t>(text.size()))));
  return text;
}

void show_error_line(window_interface& wi, std::string_view text) { show_line_at_prompt(wi, text); }

// Any code of the object group serves for the query, which answers with the member that is on. The
// surface code here does not mean that surfaces are asked for.
bool region_is_action_object(const window_interface& wi) {
  return query_graphics_option(wi, panel_code::object_surface) == panel_code::object_region;
}

// Remove (61) and Show Only (62).
void remove_or_isolate(window_interface& wi, bool remove) {
  if (exec_blocked(wi)) return;
  const int32_t k = highlighted_kind(wi);
  action_object object = action_object::none;
  bool from_selection = false;
  // The region case is tested first and wins over any highlight or selection, but only while the
  // Display List tab is the selected one. On another tab the highlighted label decides, even if
  // Region is the chosen object.
  if (region_is_action_object(wi) &&
      query_graphics_option(wi, panel_code::move_points_tab) == panel_code::display_list_tab) {
    object = action_object::region;
  } else if (k == 0) {
    // With no highlight the index selection supplies the object. The order of the tests is a
    // priority: if both curves and surfaces are selected, the object becomes a curve. In this
    // branch the kind matters only for telling "something" from "nothing", since the line built
    // later is the same for all four.
    from_selection = true;
    if (selection_has(wi, selected_curves))
      object = action_object::curve;
    else if (selection_has(wi, selected_surfaces))
      object = action_object::surface;
    else if (selection_has(wi, selected_surface_edges))
      object = action_object::surface_edge;
    else if (selection_has(wi, selected_parts))
      object = action_object::part;
    if (object == action_object::none) {
      show_error_line(wi, remove ? "Error : No highlighted objects to remove" : "Error : No highlighted object to isolate");
      return;
    }
  } else {
    switch (k) {
      case label_curve: object = action_object::curve; break;
      case label_surface: object = action_object::surface; break;
      case label_surface_edge: object = action_object::surface_edge; break;
      case label_point: object = action_object::point; break;
      case label_part: object = action_object::part; break;
      case label_material: object = action_object::material; break;
      default:
        show_error_line(wi, remove ? "Error : Selected object cannot be removed"
                                   : "Error : Selected object cannot be isolated");
        return;
    }
  }
  // Materials are recognised as a label kind but refused here with a message, so the switch on the
  // object further down never sees one.
  if (object == action_object::material) {
    show_error_line(wi, remove ? "Error : No highlighted material to remove" : "Error : No highlighted material to show");
    return;
  }
  action_line line(wi);
  if (object == action_object::region) {
    line.text(remove ? "RRGI " : "RGI ");
    line.region();
    line.prefix(1, 1);
    line.keyword();
    return;
  }
  if (from_selection) {
    // The items are marked before the line is queued, 0 for Remove and 1 for Show Only. The marks
    // carry the change; the queued line names no object and consists of a blank, the window prefix
    // and the display keyword.
    if (wi.panel_actions.hooks.mark_selected_index_items) wi.panel_actions.hooks.mark_selected_index_items(remove ? 0 : 1);
    line.text(" ");
    line.prefix(0, 1);
    line.keyword();
    return;
  }
  // From here on exactly one highlighted object is meant. An empty label ends the action silently,
  // before anything has been queued.
  std::string label = highlighted_label(wi);
  if (label.empty()) return;
  std::string_view words;
  switch (object) {
    case action_object::surface:
      words = remove ? "RSD " : "DSD ";
      break;
    case action_object::surface_edge: {
      words = remove ? "RSD " : "DSD ";
      // The edge's surface: the label up to its dot (Show Only keeps the
      // dot's place as a blank).
      const std::size_t dot = label.find('.');
      // For an edge label "12.3" Remove continues with "12" and Show Only with "12 ", so the lines
      // begin "RSD 12" and "DSD 12 ". A label without a dot is used whole.
      if (dot != std::string::npos) label = remove ? label.substr(0, dot) : label.substr(0, dot) + " ";
      break;
    }
    case action_object::curve:
      words = remove ? "RCD " : "DCD ";
      break;
    case action_object::point:
      words = remove ? "RPD " : "DPD ";
      break;
    default:  // part
      words = remove ? "RP " : "P ";
      break;
  }
  line.text(words);
  line.text(label);
  line.prefix(0, 1);
  line.keyword();
}

// The words of a Labels-page button, "" for none.
std::string_view labels_words(int32_t code) {
  switch (code) {
    case 29: return "LABELS OFF ";
    case 30: return "LABELS SD ";
    case 31: return "LABELS SDPT ";
    case 32: return "LABELS SDEDGE ";
    case 33: return "LABELS CRV ";
    case 34: return "LABELS CRVPT ";
    case 36: return "LABELS PARTS ";
    case 37: return "LABELS NODES ";
    case 38: return "LABELS 1D ";
    case 92: return "LABELS 2D ";
    case 93: return "LABELS 2Q ";
    case 94: return "LABELS 3D ";
    case 95: return "LABELS 3Q ";
    default: return {};
  }
}

// Show All (63) and Show None (64) by the action object: the words and the
// prefix (a = -2: none).
struct display_list_row {
  int32_t object;
  std::string_view show_all;
  int32_t all_a, all_b;
  std::string_view show_none;
  int32_t none_a, none_b;
};
// This has to be tested before the prefix is written, because append_window_prefix accepts any
// negative a and would turn it into a blank target character instead of leaving the prefix out.
constexpr int32_t no_prefix = -2;
constexpr display_list_row display_list_rows[] = {
    // object                    Show All        prefix   Show None             prefix
    {panel_code::object_surface, "DASD ", 0, 1, "RASD ", 0, 1},
    {panel_code::object_curve, "DACD ", 0, 1, "RACD ", 0, 1},
    {panel_code::object_region, "DARG ", 1, 1, "RRGI ;;; ", no_prefix, 0},
    {panel_code::object_material, "DAM ", 1, 1, "M 1 RM 1 ", 1, 1},
    {panel_code::object_point, "DAPD ", 1, 1, "RAPD ", no_prefix, 0},
    {panel_code::object_part, "DAP ", 0, 1, "P 1 RP 1 ", 0, 1},
};

void show_all_or_none(window_interface& wi, bool all) {
  // If no object is on, the query gives 0, no row matches and nothing is queued.
  const int32_t object = query_graphics_option(wi, panel_code::object_surface);
  for (const display_list_row& row : display_list_rows) {
    if (row.object != object) continue;
    action_line line(wi);
    line.text(all ? row.show_all : row.show_none);
    const int32_t a = all ? row.all_a : row.none_a, b = all ? row.all_b : row.none_b;
    if (a != no_prefix) line.prefix(a, b);
    line.keyword();
    return;
  }
}

// Delete (16), Undo (19): a plain or group first line, then a line that
// redraws both windows.
void redraw_both_line(window_interface& wi) {
  append_window_prefix(wi, 1, 1, 0, 0, 1);
  append_display_keyword(wi, 0, 1, 0);
}

// More than a test: the call writes the region text as well, so it belongs after the block check
// and should run once per action.
bool has_picked_region(window_interface& wi) { return write_picked_region_text(wi, 2) != 0; }

// Projection (81): the projection target from a highlighted label or one
// selected computational item.
void choose_projection_target(window_interface& wi) {
  const int32_t k = highlighted_kind(wi);
  int32_t number = 0, second = 0, kind = 0;
  bool too_many = false;
  if (k == label_surface || k == label_curve || k == label_surface_edge) {
    const std::string label = highlighted_label(wi);
    if (!label.empty()) {
      const std::size_t dot = label.find('.');
      // For an edge label "12.3" the number becomes 12 and the second number 3. Text that does not
      // start with digits converts to 0, which is rejected below with the "Choose" message.
      // Without a dot, substr takes the whole label.
      number = std::atoi(label.substr(0, dot).c_str());
      if (k == label_surface_edge && dot != std::string::npos) second = std::atoi(label.substr(dot + 1).c_str());
      kind = k == label_surface ? target_surface : k == label_curve ? target_curve : target_surface_edge;
    }
  } else if (k == 0 && wi.mouse_actions.next_selected_index_item) {
    const int32_t first = wi.mouse_actions.next_selected_index_item(0);
    // The search resumes after the first item found. A second positive answer means at least two
    // are selected, which is refused, since the projection takes a single target.
    too_many = first > 0 && wi.mouse_actions.next_selected_index_item(first) > 0;
    if (first > 0 && !too_many) {
      if (selection_has(wi, selected_surfaces)) {
        number = first;
        kind = target_surface;
      } else if (selection_has(wi, selected_curves)) {
        number = first;
        kind = target_curve;
      } else if (selection_has(wi, selected_surface_edges)) {
        int32_t s = 0, e = 0;
        locate_surface_edge(wi, 0, s, e);
        locate_surface_edge(wi, first, s, e);
        number = s;
        second = e;
        // An item that resolves to no surface leaves the kind at 0 and so ends in the "Choose"
        // message.
        kind = s > 0 ? target_surface_edge : 0;
      }
    }
  }
  if (too_many) {
    show_pick_readout(wi, "Too Many Selected Objects", 25);
    beep(wi);
  } else if (kind == 0 || number <= 0) {
    // The last argument is the length of the text, here 32 characters, and must be changed
    // together with the wording.
    show_pick_readout(wi, "Choose A Surface, Curve, or Edge", 32);
  } else {
    keep_projection_target(wi, number, second, kind, 1);
    std::string text = kind == target_surface ? "Project to Surface " : kind == target_curve ? "Project to Curve "
                                                                                         : "Project to Surface Edge ";
    text += std::to_string(number);
    if (kind == target_surface_edge) text += "." + std::to_string(second);
    show_pick_readout(wi, text, static_cast<int32_t>(text.size()));
  }
  // Highlight and selection are cleared on every outcome, including the refusals, so the user
  // starts the next choice afresh.
  if (wi.mouse_actions.erase_window_highlight) wi.mouse_actions.erase_window_highlight();
  if (wi.mouse_actions.clear_index_selection) wi.mouse_actions.clear_index_selection();
}

}  // namespace panel_action_detail

void append_window_prefix(window_interface& wi, int32_t a, int32_t b, int reset, int newline, int marker) {
  using namespace panel_action_detail;
  std::string p;
  // While Comp is disabled, a has no influence: b of 0 or more gives a single blank, and a
  // negative b gives the marker, '0' and the character for b.
  if (comp_disabled(wi)) {
    if (b >= 0)
      p = " ";
    else
      p = {queue_marker, '0', prefix_char(b)};
  } else if (a == 0 && b == 0) {
    switch (query_graphics_option(wi, panel_code::comp)) {
      case panel_code::phys: p = {queue_marker, '0', '1'}; break;
      case panel_code::both: p = {queue_marker, '1', '1'}; break;
      case panel_code::comp: p = {queue_marker, '1', '0'}; break;
      default: p = {queue_marker, ' ', ' '}; break;  // no window chosen: the targets stay
    }
  } else {
    // Explicit targets, one character per window, with a blank for values that set neither '0' nor
    // '1'. Thus (0, 1) gives "01" after the marker, (1, 1) gives "11", and (-1, 1) gives a blank
    // and '1'.
    const char first = a == 0 ? '0' : a > 0 ? '1' : ' ';
    const char second = b == 0 ? '0' : b == 1 ? '1' : b < 0 ? prefix_char(b) : ' ';
    p = {queue_marker, first, second};
  }
  append_history_text(wi, p, reset, newline, marker);
}

void append_display_keyword(window_interface& wi, int reset, int newline, int marker) {
  const std::string_view k = panel_action_detail::display_keyword_of(query_graphics_option(wi, panel_code::wire));
  append_history_text(wi, k, reset, newline, marker);
}

void append_window_display_keyword(window_interface& wi, int32_t slot, int reset, int newline, int marker) {
  // Slots count from 1 and index the records directly, so slot 0 is refused along with those above
  // the window count.
  if (slot < 1 || slot > picture_window_count) return;
  const int32_t mode = wi.pictures.records[static_cast<std::size_t>(slot)].option_7_to_9;
  append_history_text(wi, panel_action_detail::display_keyword_of(mode), reset, newline, marker);
}

void set_picture_targets(window_interface& wi, int32_t computational, int32_t physical) {
  wi.computational_window_on = computational;
  wi.physical_window_on = physical;
}

void set_default_display_word(window_interface& wi, std::string_view word) {
  if (!wi.dialogue_box.io) return;
  display_word& w = wi.dialogue_box.io->default_picture_word;
  // Blanks go in first so that a shorter word leaves no tail of the previous one: "tvv" written
  // over "poor" would otherwise read "tvvr". A word longer than the field is cut.
  w.fill(' ');
  std::copy_n(word.begin(), std::min(word.size(), w.size()), w.begin());
}

display_word get_default_display_word(const window_interface& wi) {
  // Without the io block the answer is the same word that Wire sets.
  if (!wi.dialogue_box.io) return {'p', 'o', 'o', 'r', ' ', ' ', ' ', ' '};
  return wi.dialogue_box.io->default_picture_word;
}

void panel_action_to_command(window_interface& wi, int32_t code) {
  using namespace panel_action_detail;
  // The actions that produce text are refused while the reader asks for a
  // line in mode -1.
  const auto producing = [&wi] { return !exec_blocked(wi); };
  switch (code) {
    case panel_code::draw:
    case panel_code::cent:
    case panel_code::rest: {
      if (!producing()) return;
      action_line line(wi);
      // The prefix comes first and follows the panel's window choice. With Both and Fill on and
      // Comp enabled, Cent queues the marker, "11", "CENTER " and "TVV " as one line.
      line.prefix(0, 0);
      if (code == panel_code::cent) line.text("CENTER ");
      if (code == panel_code::rest) line.text("REST ");
      line.keyword();
      return;
    }
    case panel_code::comp: set_picture_targets(wi, 1, 0); return;
    case panel_code::phys: set_picture_targets(wi, 0, 1); return;
    case panel_code::both: set_picture_targets(wi, 1, 1); return;
    case panel_code::wire: set_default_display_word(wi, "poor"); return;
    case panel_code::hide: set_default_display_word(wi, "disp"); return;
    case panel_code::fill: set_default_display_word(wi, "tvv"); return;
    case panel_code::mesh_delete:
      // Without a picked region there is nothing to delete (the region
      // text writer has beeped).
      if (!producing() || !has_picked_region(wi)) return;
      append_history_text(wi, "DEI ", 1, 0, 0);
      append_history_item(wi, 0, 1, 0);
      redraw_both_line(wi);
      return;
    case panel_code::attach:
      if (wi.graphics_panel.hooks.attach_picked_points) wi.graphics_panel.hooks.attach_picked_points();
      return;
    case panel_code::project:
      if (wi.graphics_panel.hooks.project_picked_points) wi.graphics_panel.hooks.project_picked_points();
      return;
    case panel_code::undo:
      if (!producing()) return;
      append_history_text(wi, "UNDO ", 1, 1, queue_shown_group_text);
      redraw_both_line(wi);
      return;
    case panel_code::history:
      if (producing()) append_history_text(wi, "HISTORY ", 1, 1, queue_shown_group_text);
      return;
    case panel_code::resume:
      if (producing()) append_history_text(wi, "RESUME ", 1, 1, 0);
      return;
    case panel_code::add:
      // The object is checked before the block, so Add with another object chosen does nothing and
      // does not beep.
      if (!region_is_action_object(wi) || !producing()) return;
      {
        action_line line(wi);
        line.text("ARGI ");
        line.region();
        line.prefix(1, 1);
        line.keyword();
      }
      return;
    case panel_code::remove: remove_or_isolate(wi, true); return;
    case panel_code::show_only: remove_or_isolate(wi, false); return;
    case panel_code::show_all:
    case panel_code::show_none:
      if (producing()) show_all_or_none(wi, code == panel_code::show_all);
      return;
    case panel_code::pick_projection: choose_projection_target(wi); return;
    default:
      break;
  }
  // Looking up the words before asking producing() keeps codes that are not label commands from
  // beeping while the reader blocks.
  if (const std::string_view words = labels_words(code); !words.empty()) {
    if (!producing()) return;
    action_line line(wi);
    line.prefix(0, 1);
    line.text(words);
    line.keyword();
    return;
  }
  // Covers codes 40 to 47 and 91. These queue no command; they only tell the user what the left
  // mouse button now does.
  if ((code >= panel_code::screen_plane && code <= 47) || code == panel_code::constrain_rotate) {
    constexpr std::string_view text = "Left Mouse Set to Move Regions";
    show_pick_readout(wi, text, static_cast<int32_t>(text.size()));
    return;
  }
  // The object codes matter here only on the Pick tab. On other tabs nothing happens at the click;
  // the choice is read later by Add, Remove, Show Only, Show All and Show None through the query.
  if (code >= panel_code::object_surface && code <= panel_code::object_point &&
      query_graphics_option(wi, panel_code::move_points_tab) == panel_code::pick_tab) {
    const std::string_view text =
        code == panel_code::object_curve ? "Left Mouse Selects Curves" : "Left Mouse Selects Surfaces";
    show_pick_readout(wi, text, static_cast<int32_t>(text.size()));
  }
}

}  // namespace hf::ui
