// Picture annotations: the number checks, the definition and placing of an
// annotation (typed or picked), and the choice of those drawn.
#include "commands/command_sets/annotation_commands.h"

#include <algorithm>
#include <array>
#include <span>

#include "commands/command_context.h"
#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::commands {
namespace {

// Carries out the typed commands on a fixed table of numbered annotations, reached through
// st.table. A command first makes sure that the table is there, then reads and checks its number
// or list, and changes the entries in place; a picture update is requested where the drawing has
// to follow. Two fields of an entry are kept apart: kind, where 0 means undefined, and active,
// which says whether it is to be drawn. Placing fills elements 0 and 1 of position, defining fills
// 2 and 3, so either can be repeated without losing the other.
constexpr std::string_view annotation_number_prompt = " annotation definition number:";
// A picked position written into the command line: two fields of 11 columns.
constexpr int picked_field_columns = 11;

// Numbers count from 1 and the table from 0, so annotation 50 is element 49. Nothing is checked
// here: n must have passed check_annotation_number, as 0 would wrap to a huge index.
graphics::annotation& annotation_entry(annotation_state& st, int32_t n) {
  return (*st.table)[static_cast<std::size_t>(n - 1)];
}

// The checks of every annotation number; false (reported as an input error)
// when n is outside 1..50 or, with must_be_defined, names no annotation.
bool check_annotation_number(run::command_io& io, annotation_state& st, int32_t n, bool must_be_defined) {
  if (n < 1) {
    run::report_input_error(io, " error - annotation number must be positive");
    return false;
  }
  if (n > graphics::annotation_count) {
    run::report_input_error(
        io, " error - annotation number can not exceed " + run::format_integer(graphics::annotation_count, 8));
    return false;
  }
  // This test reads the table, so it has to come after both range tests.
  if (must_be_defined && annotation_entry(st, n).kind == 0) {
    run::report_input_error(io, " error - annotation number " + run::format_integer(n, 8) + " not defined");
    return false;
  }
  return true;
}

// What reading and checking the number came to.
enum class annotation_number_status { ok, read_failed, refused };

// Keeps a failed read apart from a number that was read but turned down, because
// annotation_outcome answers them with different codes. Only after ok may n be used as an index.
annotation_number_status read_annotation_number(run::command_io& io, annotation_state& st, bool must_be_defined,
                                                int32_t& n) {
  if (!run::read_integer_value(io, annotation_number_prompt, n)) return annotation_number_status::read_failed;
  return check_annotation_number(io, st, n, must_be_defined) ? annotation_number_status::ok
                                                             : annotation_number_status::refused;
}

// Called only when the status is not ok: a failed read gives taken, a refused number, already
// reported, gives picture_changed.
handled_code annotation_outcome(annotation_number_status s) {
  return s == annotation_number_status::read_failed ? handled_code::taken : handled_code::picture_changed;
}

void request_annotation_redraw(command_context& cc) {
  cc.run.pictures.request_picture_update();
}

// Leaves kind alone, so the annotations stay defined and can be switched on again.
void deactivate_annotations(annotation_state& st) {
  for (graphics::annotation& a : *st.table) a.active = 0;
}

// The caption: the rest of the line as typed, from the second column after
// the option word to column 80; the line is used up.
void take_caption_text(run::command_io& io, graphics::annotation& a) {
  run::input_line& in = io.input;
  std::string text;
  // The column at next_column itself is skipped: with next_column 12 the caption starts at column
  // 13. At column 80 the loop does not run and the caption is empty.
  for (int c = in.next_column + 1; c <= run::input_line_columns; ++c) text += in.shadow(c);
  in.next_column = run::used_up_column;
  const std::size_t last = text.find_last_not_of(' ');
  // For a caption, kind holds its length up to the last nonblank character: "AB" followed by
  // blanks has last 1 and kind 2. A blank caption gives 0, the mark of an undefined entry.
  a.kind = last == std::string::npos ? 0 : static_cast<int32_t>(last + 1);
  a.text = text;
}

// Writes the picked position into the command line after the next column,
// so that the line as recorded carries it; a line without room for both
// fields is left as it is.
void record_picked_position(run::command_io& io, float u, float v) {
  run::input_line& in = io.input;
  const int next = in.next_column;
  int last = next - 1;
  for (int c = run::input_line_columns; c >= next && c >= 1; --c) {
    if (in.col(c) != ' ') {
      last = c;
      break;
    }
  }
  constexpr int width = 2 * picked_field_columns;
  if (next < 1 || last + width > run::input_line_columns) return;
  // Moves the rest of the line from right to left, so that each column is read before it is
  // overwritten. With next 20 and last 30, columns 21 to 30 go to 43 to 52 and the fields fill 21
  // to 42.
  for (int c = last; c > next; --c) {
    in.col(c + width) = in.col(c);
    in.shadow(c + width) = in.shadow(c);
  }
  const std::string fields = run::pad_right(run::format_real_text(u), picked_field_columns) +
                             run::pad_right(run::format_real_text(v), picked_field_columns);
  for (int k = 0; k < width; ++k) {
    in.col(next + 1 + k) = fields[static_cast<std::size_t>(k)];
    in.shadow(next + 1 + k) = fields[static_cast<std::size_t>(k)];
  }
  // Steps over both fields; in the example above it becomes 42, just before the moved text, as it
  // was before the insertion.
  in.next_column = next + width;
}

// Commands without the picture layer's table are not available.
bool has_annotation_table(command_context& cc, const annotation_state& st, const std::string& keyword) {
  // Comes first in each command below, because what follows dereferences st.table without a test.
  if (st.table != nullptr) return true;
  run::refuse_not_available(cc.run.io, keyword);
  return false;
}

}  // namespace

handled_code define_annotation(command_context& cc, annotation_state& st, const std::string& keyword) {
  if (!has_annotation_table(cc, st, keyword)) return handled_code::taken;
  run::command_io& io = cc.run.io;
  int32_t n = 0;
  if (const annotation_number_status s = read_annotation_number(io, st, false, n); s != annotation_number_status::ok)
    return annotation_outcome(s);
  std::string option;
  if (run::read_keyword(io, " CAP, CIRCLE, ARROW, LINE, DLINE or MARK:", option) != 0) return handled_code::taken;
  graphics::annotation& a = annotation_entry(st, n);
  // A vector option's components, each stored as it is read.
  const auto read_vector = [&]() {
    // A failed first read skips the second; a first component already stored stays in the entry if
    // the second read fails.
    return run::read_real_value(io, " first vector component:", a.position[2]) &&
           run::read_real_value(io, " second vector component:", a.position[3]);
  };
  using kind = graphics::annotation_kind;
  const auto set_kind = [&](kind k) { a.kind = static_cast<int32_t>(k); };
  if (run::keyword_is(option, "cap")) {
    take_caption_text(io, a);
  } else if (run::keyword_is(option, "arrow") || run::keyword_is(option, "line") || run::keyword_is(option, "dline")) {
    // The kind is set only after both reads succeed, so a failed read leaves the entry its former
    // kind and active flag.
    if (!read_vector()) return handled_code::taken;
    set_kind(run::keyword_is(option, "arrow")  ? kind::arrow
             : run::keyword_is(option, "line") ? kind::line
                                               : kind::dashed_line);
  } else if (run::keyword_is(option, "circle")) {
    if (!run::read_real_value(io, " radius:", a.position[2])) return handled_code::taken;
    set_kind(kind::circle);
  } else if (run::keyword_is(option, "mark")) {
    set_kind(kind::mark);
  } else {
    run::report_input_error(io, " error - " + run::pad_right(option, 8) + " an illegal annotation option");
    return handled_code::picture_changed;
  }
  // A defined annotation is switched on at once, while the others keep their flags. The illegal
  // option returned earlier and changed nothing in the entry.
  a.active = 1;
  request_annotation_redraw(cc);
  return handled_code::picture_changed;
}

handled_code place_annotation(command_context& cc, annotation_state& st, const std::string& keyword) {
  if (!has_annotation_table(cc, st, keyword)) return handled_code::taken;
  run::command_io& io = cc.run.io;
  int32_t n = 0;
  if (const annotation_number_status s = read_annotation_number(io, st, false, n); s != annotation_number_status::ok)
    return annotation_outcome(s);
  // The number need not be defined yet, so an annotation can be placed before it is given its
  // kind.
  graphics::annotation& a = annotation_entry(st, n);
  constexpr int32_t control_phase = 1;
  // Coordinates are read as numbers in the control phase or from a file; otherwise the user is
  // asked for a mouse click.
  if (io.phase_word == control_phase || io.reads_from_file()) {
    if (!run::read_real_value(io, " first screen coordinate:", a.position[0]) ||
        !run::read_real_value(io, " second screen coordinate:", a.position[1])) {
      return handled_code::taken;
    }
    return handled_code::picture_changed;
  }
  float u = 0.0f, v = 0.0f;
  // An unset pick service counts as a failed pick. The position goes to u and v first, so the
  // entry keeps its old place on failure.
  if (!st.pick_screen_point || st.pick_screen_point(" position mouse and click", u, v) != 1) {
    run::write_message(io, " warning - annotation not placed: the physical window is not open");
    return handled_code::picture_changed;
  }
  a.position[0] = u;
  a.position[1] = v;
  request_annotation_redraw(cc);
  // When the fields fit, the line read back from a file supplies its coordinates to the branch
  // above instead of needing a click.
  record_picked_position(io, u, v);
  return handled_code::picture_changed;
}

handled_code draw_only_annotation(command_context& cc, annotation_state& st, const std::string& keyword) {
  if (!has_annotation_table(cc, st, keyword)) return handled_code::taken;
  int32_t n = 0;
  if (const annotation_number_status s = read_annotation_number(cc.run.io, st, true, n);
      s != annotation_number_status::ok)
    return annotation_outcome(s);
  // Runs only once the number is accepted, so a refused one leaves the present choice as it was.
  deactivate_annotations(st);
  annotation_entry(st, n).active = 1;
  request_annotation_redraw(cc);
  return handled_code::picture_changed;
}

handled_code stop_drawing_annotation(command_context& cc, annotation_state& st, const std::string& keyword) {
  if (!has_annotation_table(cc, st, keyword)) return handled_code::taken;
  int32_t n = 0;
  // An undefined number is accepted here, since switching off needs no definition.
  if (const annotation_number_status s = read_annotation_number(cc.run.io, st, false, n);
      s != annotation_number_status::ok)
    return annotation_outcome(s);
  annotation_entry(st, n).active = 0;
  request_annotation_redraw(cc);
  return handled_code::picture_changed;
}

handled_code add_drawn_annotation(command_context& cc, annotation_state& st, const std::string& keyword) {
  if (!has_annotation_table(cc, st, keyword)) return handled_code::taken;
  int32_t n = 0;
  // Unlike the draw-only command, this one leaves the other flags alone; the number must be
  // defined.
  if (const annotation_number_status s = read_annotation_number(cc.run.io, st, true, n);
      s != annotation_number_status::ok)
    return annotation_outcome(s);
  annotation_entry(st, n).active = 1;
  request_annotation_redraw(cc);
  return handled_code::picture_changed;
}

handled_code draw_listed_annotations(command_context& cc, annotation_state& st, const std::string& keyword) {
  if (!has_annotation_table(cc, st, keyword)) return handled_code::taken;
  run::command_io& io = cc.run.io;
  std::array<int32_t, graphics::annotation_count> listed{};
  int32_t count = 0;
  if (run::read_integer_list(io, "annotation number", listed, count) != 0) return handled_code::taken;
  // Waits for the list to be read, so a failed read keeps the present choice. A list without a
  // single valid number leaves none drawn.
  deactivate_annotations(st);
  // first() needs a count from 0 to the size of the array, which the clamp ensures.
  const auto numbers = std::span<const int32_t>(listed).first(
      static_cast<std::size_t>(std::clamp(count, 0, graphics::annotation_count)));
  for (int32_t n : numbers) {
    // Each number is judged alone: for 3, 60, 7 with 3 and 7 defined, 60 is reported and the other
    // two are drawn. A repeated number just sets the same flag again.
    if (check_annotation_number(io, st, n, true)) annotation_entry(st, n).active = 1;
  }
  request_annotation_redraw(cc);
  return handled_code::picture_changed;
}

handled_code draw_all_annotations(command_context& cc, annotation_state& st, const std::string& keyword) {
  if (!has_annotation_table(cc, st, keyword)) return handled_code::taken;
  for (graphics::annotation& a : *st.table) {
    // Undefined entries are passed over.
    if (a.kind != 0) a.active = 1;
  }
  request_annotation_redraw(cc);
  return handled_code::picture_changed;
}

handled_code draw_no_annotations(command_context& cc, annotation_state& st, const std::string& keyword) {
  if (!has_annotation_table(cc, st, keyword)) return handled_code::taken;
  // Clears only the flags; drawing all annotations later brings back those still defined.
  deactivate_annotations(st);
  request_annotation_redraw(cc);
  return handled_code::picture_changed;
}

}  // namespace hf::commands
