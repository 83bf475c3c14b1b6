// The curve builder's command text: "curd N", then a "csp3" segment for each
// spline piece (split at repeated points), or one "lp3" or "twsurf"
// segment, the point lines and ";;;". Written in passes of about thirty
// point lines, each pass started by refresh bit 4.
#include "ui/picking/curve_command_text.h"

#include <bit>
#include <cstdio>
#include <string_view>

#include "ui/command_window/command_text_queue.h"
#include "ui/command_window/graphics_mode_text.h"
#include "ui/command_window/line_editor.h"
#include "ui/picking/curve_point_list.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/point_list_window.h"
#include "ui/windows/pending_refresh.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace curve_text_detail {

constexpr int32_t spline_lines_per_pass = 30;    // a pass ends after the 31st point line
constexpr int32_t polyline_lines_per_pass = 30;  // a pass ends at the 30th

std::string triple(float x, float y, float z) {
  return "     " + scaled_exponent_real(x) + " " + scaled_exponent_real(y) + " " + scaled_exponent_real(z);
}

bool defined_parameter(const curve_point_list& l, int32_t r) {
  return l.row_parameters[static_cast<std::size_t>(r - 1)] != undefined_word;
}
int32_t next_defined_row(const curve_point_list& l, int32_t from, int32_t n) {
  for (int32_t r = std::max(from, 1); r <= n; ++r)
    if (defined_parameter(l, r)) return r;
  return 0;
}
bool repeats(const curve_point_list& l, int32_t q, int32_t p) {
  return l.row_parameters[static_cast<std::size_t>(q - 1)] == l.row_parameters[static_cast<std::size_t>(p - 1)];
}

// The spline piece from row start: its first and last row; false when
// there is none. Only the first piece is written with one distinct point.
bool find_spline_piece(const curve_point_list& l, int32_t start, int32_t n, int32_t& first, int32_t& last) {
  int32_t p = next_defined_row(l, start, n);
  if (p == 0) return false;
  const bool is_first = start == 1;
  first = start;
  int32_t distinct = 1;
  for (;;) {
    const int32_t q = next_defined_row(l, p + 1, n);
    if (q == 0) {
      last = n;
      return is_first || distinct > 1;
    }
    if (!repeats(l, q, p)) {
      ++distinct;
    } else if (distinct > 1) {
      last = p;
      return true;
    } else {
      first = q;  // the piece so far is a single point
    }
    p = q;
  }
}

bool has_two_distinct(const curve_point_list& l, int32_t n) {
  int32_t p = next_defined_row(l, 1, n);
  while (p != 0) {
    const int32_t q = next_defined_row(l, p + 1, n);
    if (q != 0 && !repeats(l, q, p)) return true;
    p = q;
  }
  return false;
}

int32_t complete_rows(const curve_point_list& l, int32_t n) {
  int32_t k = 0;
  for (int32_t r = 1; r <= n; ++r) k += is_row_defined(l, r) ? 1 : 0;
  return k;
}

// The lines of one pass: the first restarts the command input; each stands
// at its prompt in the command window and the transcript, as a typed line
// does.
struct pass_writer {
  window_interface& wi;
  bool first = true;
  void line(std::string_view text) {
    append_history_text(wi, text, first ? 1 : 0, 1, queue_shown_group_text);
    first = false;
  }
};

void point_line(pass_writer& out, const curve_point_list& l, int32_t r) {
  const std::size_t o = 3 * static_cast<std::size_t>(r - 1);
  out.line(triple(l.row_coordinates[o], l.row_coordinates[o + 1], l.row_coordinates[o + 2]));
}

bool given(const std::array<float, 3>& d) { return d[0] < free_end_derivative; }

void finish(pick_context& pc, pass_writer& out) {
  pc.picks.curve.writer.writer_resume_index = 0;
  out.line(";;;");
  if (graphics_panel_is_open(pc.wi)) build_graphics_mode_text(pc.wi, 0, 1);
}

// The spline pieces from the resume row on; false when the pass ended early.
bool write_spline_body(pick_context& pc, pass_writer& out, int32_t n) {
  curve_point_list& l = pc.picks.curve.points;
  curve_writer_state& w = pc.picks.curve.writer;
  int32_t counter = 0;
  for (;;) {
    if (w.writer_resume_index == w.piece_first) {
      if (w.piece_first != 1) out.line(";;;");
      const bool f1 = w.piece_first == 1 && given(l.first_end_derivative);
      const bool f2 = w.piece_last == n && given(l.last_end_derivative);
      out.line(std::string(" csp3 ") + (f1 ? '1' : '0') + (f2 ? '1' : '0'));
      const auto& d1 = l.first_end_derivative;
      const auto& d2 = l.last_end_derivative;
      if (f1) out.line(triple(d1[0], d1[1], d1[2]) + " c derivative at left end ");
      if (f2) out.line(triple(d2[0], d2[1], d2[2]) + " c derivative at right end ");
    }
    for (int32_t r = std::max(w.writer_resume_index, w.piece_first); r <= w.piece_last; ++r) {
      if (!is_row_defined(l, r)) continue;
      point_line(out, l, r);
      if (++counter > spline_lines_per_pass) {
        w.writer_resume_index = r + 1;
        request_refresh(pc.wi, refresh_request::point_list);
        return false;
      }
    }
    w.writer_resume_index = w.piece_last + 1;
    if (!find_spline_piece(l, w.writer_resume_index, n, w.piece_first, w.piece_last)) return true;
    w.writer_resume_index = w.piece_first;
  }
}

bool write_polyline_body(pick_context& pc, pass_writer& out, int32_t n) {
  curve_point_list& l = pc.picks.curve.points;
  curve_writer_state& w = pc.picks.curve.writer;
  int32_t counter = 0;
  for (int32_t r = std::max(w.writer_resume_index, 1); r <= n; ++r) {
    if (!is_row_defined(l, r)) continue;
    point_line(out, l, r);
    if (++counter >= polyline_lines_per_pass) {
      w.writer_resume_index = r + 1;
      request_refresh(pc.wi, refresh_request::point_list);
      return false;
    }
  }
  return true;
}

}  // namespace curve_text_detail

namespace ctd = curve_text_detail;

std::string curve_point_line(float x, float y, float z) { return ctd::triple(x, y, z); }

void request_curve_writing(pick_context& pc) {
  if (build_pick_menu(pc, 0) > 0) request_refresh(pc.wi, refresh_request::point_list);
}

void write_curve_command(pick_context& pc) {
  const int32_t kind = point_list_curve_kind(pc, -1);
  const int32_t n = point_list_integer(pc, point_list_code::row_count);
  curve_point_list& l = pc.picks.curve.points;
  curve_writer_state& w = pc.picks.curve.writer;
  const point_list_state& s = pc.picks.curve.window;
  ctd::pass_writer out{pc.wi};
  if (w.writer_resume_index == 0) {
    const bool refused = n < 2 || (kind == 1 && !ctd::has_two_distinct(l, n)) ||
                         (kind == 2 && ctd::complete_rows(l, n) < 1) || (kind == 3 && ctd::complete_rows(l, n) < 2);
    if (refused) {
      beep(pc.wi);
      return;
    }
    if (s.curve_number != 0) out.line("curd " + std::to_string(s.curve_number));
    if (kind == 1) {
      if (!ctd::find_spline_piece(l, 1, n, w.piece_first, w.piece_last)) {
        ctd::finish(pc, out);
        return;
      }
      w.writer_resume_index = w.piece_first;
    } else if (kind == 2 || kind == 3) {
      if (kind == 2) {
        out.line("lp3");
      } else {
        out.line("twsurf " + std::to_string(s.surface_numbers[0]) + " " + std::to_string(s.surface_numbers[1]));
      }
      w.writer_resume_index = 1;
    } else {
      ctd::finish(pc, out);
      return;
    }
  }
  bool done = true;
  if (kind == 1) {
    done = ctd::write_spline_body(pc, out, n);
  } else if (kind == 2 || kind == 3) {
    done = ctd::write_polyline_body(pc, out, n);
  }
  if (done) ctd::finish(pc, out);
}

}  // namespace hf::ui
