// Console line: the input line of the program when it runs without windows,
// read from standard input after a prompt on standard output. A line longer
// than a command line is handed out in pieces, cut as the command window
// cuts a typed line.

#include "platform/system_services.h"

#include <unistd.h>

#include "platform/command_items.h"

namespace hf::platform {

namespace {

// The whole line of in (up to console_line_max_read characters), a carriage
// return before the line end dropped.
console_read read_whole_line(std::FILE* in, std::FILE* out, std::string_view prompt, std::string& line) {
  line.clear();
  prompt = prompt.substr(0, console_prompt_max_chars);
  if (!prompt.empty()) std::fwrite(prompt.data(), 1, prompt.size(), out);
  std::fflush(out);

  bool read_any = false;
  bool pending_return = false;  // a carriage return not yet known to end the line
  for (std::size_t count = 0;; ++count) {
    const int c = std::getc(in);
    if (c == EOF) break;
    read_any = true;
    if (c == '\n') break;
    if (count == console_line_max_read) {
      line.clear();
      return console_read::end_of_input;
    }
    if (pending_return) line.push_back('\r');
    pending_return = c == '\r';
    if (!pending_return) line.push_back(static_cast<char>(c));
  }
  // A carriage return just before the end of the input also counts as a line end.
  return read_any ? console_read::line : console_read::end_of_input;
}

// The line of standard input still being handed out in pieces: the text
// after the last piece, the column of the line where that text starts, and
// the column the last piece was cut after (0: it was not cut). Standard
// input is one for the process, as the display is.
struct console_pieces {
  std::string rest;
  std::size_t rest_column = 0;
  std::size_t cut_after = 0;
};
console_pieces& held_pieces() {
  static console_pieces pieces;
  return pieces;
}

// The next piece of pieces.rest into line. A comment that the piece opens
// runs to the end of the typed line: nothing of it is left to run.
void take_piece(console_pieces& pieces, std::string& line) {
  const typed_piece piece = first_typed_piece(pieces.rest);
  const std::size_t n = piece.length;
  line.assign(pieces.rest, 0, n);
  pieces.rest.erase(0, n);
  pieces.cut_after = 0;
  if (piece.rest_is_comment || pieces.rest.find_first_not_of(' ') == std::string::npos) {
    pieces.rest.clear();
    return;
  }
  pieces.cut_after = pieces.rest_column + n;
  pieces.rest_column += n;
}

}  // namespace

command_text_end walk_command_text(std::string_view text, std::size_t columns, char escape_character) {
  command_text_end end;
  std::size_t c = 1;
  while (c <= columns) {
    if (c > text.size() || text[c - 1] == ' ') {
      end.last_cut_blank = c++;
      continue;
    }
    const command_item item = command_item_at(text, c, columns, escape_character, word_ends::at_separators);
    if (ends_the_line(item.kind)) {
      end.state = line_end_state::in_comment;
      return end;
    }
    if (item.kind == command_item_kind::brace_comment) {
      // A brace comment runs on in the next line: a cut in it loses nothing.
      for (std::size_t p = c + 1; p <= item.last; ++p) {
        if (p > text.size() || text[p - 1] == ' ') end.last_cut_blank = p;
      }
      if (!item.closed) {
        end.state = line_end_state::in_brace_comment;
        return end;
      }
    } else if (item.kind == command_item_kind::quoted && !item.closed) {
      end.state = line_end_state::in_quoted_item;
      end.quote_column = c;
      return end;
    }
    c = item.last + 1;
  }
  return end;
}

typed_piece first_typed_piece(std::string_view text, char escape_character) {
  if (text.size() <= console_line_max_chars) return {text.size(), false};
  const command_text_end end = walk_command_text(text, console_line_max_chars, escape_character);
  if (end.state == line_end_state::in_comment) return {console_line_max_chars, true};
  if (end.state == line_end_state::in_quoted_item) {
    if (end.quote_column > 1) return {end.quote_column - 1, false};
    // A quoted item longer than a line runs on in the next piece.
    const std::size_t blank = text.substr(0, console_line_max_chars).find_last_of(' ');
    return {blank == std::string_view::npos ? console_line_max_chars : blank + 1, false};
  }
  return {end.last_cut_blank > 0 ? end.last_cut_blank : console_line_max_chars, false};
}

std::size_t console_piece_length(std::string_view text) { return first_typed_piece(text).length; }

console_read read_console_line_from(std::FILE* in, std::FILE* out, std::string_view prompt, std::string& line) {
  const console_read result = read_whole_line(in, out, prompt, line);
  if (line.size() > console_line_max_chars) line.resize(console_line_max_chars);
  return result;
}

// The prompt is for a person at a terminal: commands piped into the program
// leave the transcript free of prompts. At the end of typed input the line
// is ended, so that what follows starts a line of its own.
console_read read_console_line(std::string_view prompt, std::string& line) {
  console_pieces& pieces = held_pieces();
  if (!pieces.rest.empty()) {
    take_piece(pieces, line);
    return console_read::line;
  }
  pieces.cut_after = 0;
  const bool typed = ::isatty(::fileno(stdin)) != 0;
  const console_read result = read_whole_line(stdin, stdout, typed ? prompt : std::string_view{}, line);
  if (typed && result == console_read::end_of_input) {
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  if (result == console_read::line && line.size() > console_line_max_chars) {
    pieces.rest = std::move(line);
    pieces.rest_column = 0;
    take_piece(pieces, line);
  }
  return result;
}

std::size_t console_line_cut_column() { return held_pieces().cut_after; }

void drop_rest_of_console_line() {
  held_pieces().rest.clear();
  held_pieces().cut_after = 0;
}

}  // namespace hf::platform
