// The generated command lines of the line editor, character for character:
// numbers right-justified in their fields (a number too wide for its field
// widens it), reals as 1PE12.5.
#include "geometry/curves_2d/line_editor/generated_commands.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace hf::geometry {

namespace {

// Also tells whether a command is still alive: produce_line sets first_node to -1 once its last
// line is written, which fails every case here. An insertion accepts 0 because points may go in
// before node 1, while a move or a deletion needs an existing node.
bool has_valid_first_node(const editor_command& c) {
  switch (static_cast<editor_command_kind>(c.operation)) {
    case editor_command_kind::insertion:
      return c.first_node >= 0;
    case editor_command_kind::move:
    case editor_command_kind::deletion:
      return c.first_node >= 1;
    default:
      return false;
  }
}

// c.points starts at the first node the command writes. An insertion after node 4 holds node 5 at
// index 0, so node 6 is found at index 1; a move holds its own node at index 0. A node outside the
// held points gives a default point.
editor_point queued_point(const editor_command& c, int32_t node) {
  const int32_t base = c.operation == static_cast<int32_t>(editor_command_kind::insertion) ? c.first_node + 1
                                                                                             : c.first_node;
  const int32_t k = node - base;
  if (k < 0 || static_cast<std::size_t>(k) >= c.points.size()) return {};
  return c.points[static_cast<std::size_t>(k)];
}

// printf-style text of at most 80 characters.
template <typename... Args>
std::string printed(const char* format, Args... args) {
  std::array<char, 96> text{};
  std::snprintf(text.data(), text.size(), format, args...);
  return text.data();
}

std::string point_fields(const editor_point& p) { return format_editor_real(p.x) + " " + format_editor_real(p.y); }

// Writes the next line of c; false when c has nothing (more) to write.
bool produce_line(editor_command& c, int32_t curve, std::string& text) {
  if (!has_valid_first_node(c)) return false;
  switch (static_cast<editor_command_kind>(c.operation)) {
    case editor_command_kind::insertion:
      // The first line carries the header and one point, later lines two points each, and a
      // semicolon closes the last. Inserting nodes 5 to 8 after node 4 gives the header with 5,
      // then 6 and 7, then 8 with the semicolon; next_node remembers the place between calls.
      if (c.next_node == c.first_node + 1) {
        text = printed("ILD %3d %3d  LP ", curve, c.first_node) + point_fields(queued_point(c, c.next_node));
        c.next_node += 1;
        if (c.next_node > c.last_node) {
          text += ';';
          c.first_node = -1;
        }
        return true;
      }
      if (c.next_node < c.last_node) {
        text = point_fields(queued_point(c, c.next_node)) + " " + point_fields(queued_point(c, c.next_node + 1));
        c.next_node += 2;
        if (c.next_node > c.last_node) {
          text += ';';
          c.first_node = -1;
        }
        return true;
      }
      // One point is left over when the number of inserted points is even, since the header line
      // took one and the rest went in pairs.
      if (c.next_node == c.last_node) {
        text = point_fields(queued_point(c, c.next_node)) + ";";
        c.first_node = -1;
        return true;
      }
      c.first_node = -1;
      return false;
    case editor_command_kind::move:
      text = printed("MLD %3d %4d ", curve, c.first_node) + point_fields(queued_point(c, c.first_node));
      // Retires the command, so that the next request moves on to the waiting ones.
      c.first_node = -1;
      return true;
    case editor_command_kind::deletion:
      text = printed("DLD %3d %4d %4d", curve, c.first_node, c.last_node);
      c.first_node = -1;
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string format_editor_real(float value) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%12.5E", static_cast<double>(value));
  return text.data();
}

void start_generated_commands(line_editor_session& s, int32_t operation, int32_t first_node, int32_t last_node) {
  editor_command c;
  c.operation = operation;
  c.first_node = first_node;
  c.next_node = first_node + 1;
  c.last_node = last_node;
  c.curve = s.edited_curve;
  const auto& points = s.buffer.points;
  // Copies the coordinates by value, so later edits of the buffer do not reach a queued command. A
  // node outside the buffer still adds an entry, which keeps the indices that queued_point
  // computes in step.
  const auto take = [&](int32_t node) {
    const bool held = node >= 1 && node <= static_cast<int32_t>(points.size());
    c.points.push_back(held ? points[static_cast<std::size_t>(node - 1)] : editor_point{});
  };
  switch (static_cast<editor_command_kind>(operation)) {
    case editor_command_kind::insertion:
      // An insertion without points has nothing to write.
      if (last_node < first_node + 1) return;
      for (int32_t node = first_node + 1; node <= last_node; ++node) take(node);
      break;
    case editor_command_kind::move:
      take(first_node);
      break;
    case editor_command_kind::deletion:
      break;
    default:
      return;
  }
  editor_command_queue& q = s.queue;
  // A command may become current at once only when nothing is unfinished or waiting; otherwise it
  // would overtake earlier edits, and its node numbers count on those having been made.
  if (has_valid_first_node(q.current) || !q.waiting.empty()) {
    q.waiting.push_back(std::move(c));
  } else {
    q.current = std::move(c);
  }
  if (s.services.start_generated_source) s.services.start_generated_source();
}

int32_t next_generated_command(line_editor_session& s, std::string& line, int32_t& length) {
  length = 0;
  editor_command_queue& q = s.queue;
  std::string text;
  // A turn that yields no line leaves the current command retired or invalid, so the next turn
  // replaces it from the queue, and the loop ends at a line or an empty queue.
  for (;;) {
    if (!has_valid_first_node(q.current)) {
      if (q.waiting.empty()) return 0;
      q.current = std::move(q.waiting.front());
      q.waiting.pop_front();
    }
    if (produce_line(q.current, q.current.curve, text)) break;
  }
  // The cut must come before the copy below: line is exactly generated_line_chars long, and a
  // longer text would be written past its end.
  text.resize(std::min<std::size_t>(text.size(), generated_line_chars));
  length = static_cast<int32_t>(text.size());
  line.assign(generated_line_chars, ' ');
  std::copy(text.begin(), text.end(), line.begin());
  return 1;
}

bool has_generated_commands(const line_editor_session& s) {
  return has_valid_first_node(s.queue.current) || !s.queue.waiting.empty();
}

}  // namespace hf::geometry
