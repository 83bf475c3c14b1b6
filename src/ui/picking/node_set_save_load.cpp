// Save As and Load Set of the set-editing panel. Saving writes an "nset"
// command as text: the header line at once, then the members' merged
// numbers in runs ("f", "f l" or "f:l"), about 100 numbers a line, one line
// a refresh pass. Loading reads a node set of the merge phase directly.
#include "ui/picking/node_set_save_load.h"

#include <algorithm>
#include <cctype>

#include "merge/node_sets/node_set_store.h"
#include "run/run_context.h"
#include "ui/command_window/command_text_queue.h"
#include "ui/command_window/line_editor.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/set_editing_record.h"
#include "ui/picking/set_markers.h"
#include "ui/windows/pending_refresh.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace node_set_save_detail {

constexpr int32_t numbers_per_line = 100;

bool is_blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

// The first 8 characters after any leading blanks, trailing blanks cut.
std::string cut_name(std::string_view name) {
  const size_t a = std::min(name.find_first_not_of(' '), name.size());
  std::string s(name.substr(a, std::min<size_t>(name.size() - a, 8)));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A name the command reader reads back as one name: no blank inside, no
// separator of the reader (; : [ , =) and no control character, which
// would split the "nset" command or end it early.
bool is_command_name(std::string_view s) {
  return !s.empty() && std::none_of(s.begin(), s.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= ' ' || u == 127 || c == ';' || c == ':' || c == '[' || c == ',' || c == '=';
  });
}

// Text pieces go to the command input as one window action each; each line
// stands at its prompt in the command window and the transcript, as a typed
// line does.
void append_piece(window_interface& wi, std::string_view text, bool new_text, bool line_end) {
  append_history_text(wi, text, new_text ? 1 : 0, line_end ? 1 : 0, queue_shown_group_text);
}

// Writes the runs of the save in progress until a line is full (then the
// next line follows on the next refresh pass) or the runs are used up (then
// the command is closed by ";").
void write_nset_chunk(pick_context& pc) {
  nset_save_state& s = pc.picks.sets.save;
  int32_t count = 0;
  bool first_piece = true;
  while (s.in_progress != 0) {
    const int32_t f = s.run_first, l = s.run_last;
    count += l > f ? 2 : 1;
    std::string piece = nset_run_text(f, l);
    s.in_progress = next_member_run(pc, 0, s.run_first, s.run_last);
    const bool line_end = count >= numbers_per_line && s.in_progress != 0;
    append_piece(pc.wi, piece, first_piece, line_end);
    first_piece = false;
    if (line_end) {
      request_refresh(pc.wi, refresh_request::set_command);
      return;
    }
  }
  append_piece(pc.wi, ";", false, true);
}

}  // namespace node_set_save_detail

std::string set_editing_name(std::string_view name) {
  std::string s = node_set_save_detail::cut_name(name);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string nset_run_text(int32_t first, int32_t last) {
  std::string text = " " + std::to_string(first);
  if (last > first) text += (last >= first + 2 ? ":" : " ") + std::to_string(last);
  return text;
}

void write_nset_command(pick_context& pc, std::string_view name) {
  namespace d = node_set_save_detail;
  nset_save_state& s = pc.picks.sets.save;
  if (s.in_progress != 0) {
    d::write_nset_chunk(pc);
    return;
  }
  if (d::is_blank(name)) return;
  if (!d::is_command_name(d::cut_name(name))) {
    beep(pc.wi);
    return;
  }
  if (!collect_merged_members(pc)) return;
  int32_t first = 0, last = 0;
  const int32_t length = next_member_run(pc, 1, first, last);
  // An empty set would leave an "nset" header waiting for its list, which
  // the next typed lines would fill: nothing is written.
  if (length == 0) {
    beep(pc.wi);
    return;
  }
  const std::string header = "NSET " + d::cut_name(name) + " = L ";
  d::append_piece(pc.wi, header, true, true);
  s.run_first = first;
  s.run_last = last;
  s.in_progress = length;
  request_refresh(pc.wi, refresh_request::set_command);
}

int32_t load_node_set_into_panel(pick_context& pc, std::string_view name) {
  if (!fit_set_to_model(pc)) return 0;
  run::work_space& ws = pc.run.ws;
  // "nset" keeps the names it reads in lower case.
  const int32_t k = merge::find_node_set(ws, set_editing_name(name));
  if (k == 0) return 0;
  redraw_node_set(pc, -1);
  if (!reset_set_editing_record(pc)) return 0;
  const merged_node_table t = read_merged_node_table(pc);
  // The merged numbers of the set's nodes; every entry carrying one of them
  // becomes a member, so that shared nodes keep the whole group.
  std::vector<char> wanted(static_cast<size_t>(t.node_count) + 1, 0);
  merge::rewind_node_set(ws, k);
  int32_t node = 0;
  for (int64_t steps = 0; merge::next_node_in_set(ws, k, node); ++steps) {
    if (node < 1 || node > t.node_count) continue;
    const int32_t m = t.merged[static_cast<size_t>(node - 1)];
    if (m >= 1 && m <= t.node_count) wanted[static_cast<size_t>(m)] = 1;
  }
  for (int32_t n = 1; n <= t.node_count; ++n) {
    const int32_t m = t.merged[static_cast<size_t>(n - 1)];
    if (m >= 1 && m <= t.node_count && wanted[static_cast<size_t>(m)] != 0) set_node_membership(pc, n, true);
  }
  redraw_node_set(pc, 1);
  return k;
}

}  // namespace hf::ui
