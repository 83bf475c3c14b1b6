// The merge-phase command loop: the set-up at each entry, then keywords read
// at " merge>" and run through the ladder until one leaves the phase. When a
// command has asked for a redraw and the typed line is used up, the loop runs
// the default picture command by itself.
#include "merge/merge_loop.h"

#include <algorithm>

#include "merge/commands/display_state.h"
#include "merge/face_tables/face_tables.h"
#include "merge/merge_entry.h"
#include "merge/merge_keywords.h"
#include "merge/merge_state.h"
#include "run/input/keyword_reader.h"
#include "run/text/text_utilities.h"

namespace hf::merge {
namespace {

constexpr int32_t merge_phase_word = 3;

// What the rest of the input line (after the next column) holds.
enum class line_rest : int { more_commands, blank, only_separators };

line_rest look_at_rest_of_line(const run::input_line& in) {
  bool separator = false;
  for (int c = std::max(in.next_column, 1); c <= run::input_line_columns; ++c) {
    const char ch = in.col(c);
    if (ch == ';') {
      separator = true;
    } else if (ch != ' ') {
      return line_rest::more_commands;
    }
  }
  return separator ? line_rest::only_separators : line_rest::blank;
}

std::string default_picture_keyword(const run::command_io& io) {
  return std::string(io.default_picture_word.data(), io.default_picture_word.size());
}

// The keyword of the next turn: read at the prompt, or the default picture
// when a redraw is due and the line is used up. Returns 0, or 1 when the
// reader asks the loop to start again.
int next_keyword(merge_context& mc, std::string& keyword) {
  merge_phase_state& st = mc.phase;
  run::command_io& io = mc.rc.io;
  if (st.no_plot == 1) st.merge_redraw_flag = 0;
  if (st.merge_redraw_flag != 0) {
    const line_rest rest = look_at_rest_of_line(io.input);
    if (rest != line_rest::more_commands) {
      if (rest == line_rest::only_separators) st.merge_redraw_flag = 0;
      const std::string picture = default_picture_keyword(io);
      if (st.merge_redraw_flag != 0 && !run::keyword_is(picture, "none")) {
        st.automatic_picture = 1;
        keyword = picture;
        return 0;
      }
    }
  }
  return run::read_keyword(io, " merge>", keyword);
}

}  // namespace

merge_session::merge_session()
    : phase_(std::make_unique<merge_phase_state>()),
      faces_(std::make_unique<merge_face_tables>()),
      display_(std::make_unique<merge_display_state>()) {}

merge_session::~merge_session() = default;

void run_merge_phase(run::run_context& rc, merge_session& session, const merge_hooks& hooks, int& restart,
                     int& return_to_control_flag, std::string& phase_keyword) {
  (void)restart;  // always 0 from the run driver: the full set-up runs
  merge_context mc{rc, session.phase(), session.faces(), session.display(), hooks};
  merge_phase_state& st = session.phase();
  rc.io.phase_word = merge_phase_word;
  const entry_status entry = set_up_merge_phase(mc, return_to_control_flag);
  if (entry == entry_status::failed || rc.io.run_ended) {
    return_to_control_flag = 0;
    return;
  }
  st.return_to_control_flag = 0;
  for (;;) {
    if (rc.io.run_ended) {
      return_to_control_flag = 0;
      return;
    }
    std::string keyword;
    if (next_keyword(mc, keyword) != 0) continue;
    if (run::keyword_is(keyword, ";")) continue;
    phase_keyword = keyword;
    st.last_merge_keyword = run::pad_right(keyword, run::keyword_length);
    rc.settings.current_command_keyword = st.last_merge_keyword;
    const bool automatic = st.automatic_picture != 0;
    const branch_outcome outcome = run_merge_ladder(mc, st.last_merge_keyword);
    if (automatic) {
      // The default picture has had its turn, even when the word it names
      // was no picture command: the request is used up either way.
      st.automatic_picture = 0;
      st.merge_redraw_flag = 0;
    }
    if (outcome == branch_outcome::leave) {
      return_to_control_flag = st.return_to_control_flag;
      return;
    }
  }
}

}  // namespace hf::merge
