// Console line: the input line of the program when it runs without windows,
// read from standard input after a prompt on standard output.

#include "platform/system_services.h"

#include <unistd.h>

namespace hf::platform {

console_read read_console_line_from(std::FILE* in, std::FILE* out, std::string_view prompt, std::string& line) {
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
    if (pending_return && line.size() < console_line_max_chars) line.push_back('\r');
    pending_return = c == '\r';
    if (!pending_return && line.size() < console_line_max_chars) line.push_back(static_cast<char>(c));
  }
  // A carriage return just before the end of the input also counts as a line end.
  return read_any ? console_read::line : console_read::end_of_input;
}

// The prompt is for a person at a terminal: commands piped into the program
// leave the transcript free of prompts. At the end of typed input the line
// is ended, so that what follows starts a line of its own.
console_read read_console_line(std::string_view prompt, std::string& line) {
  const bool typed = ::isatty(::fileno(stdin)) != 0;
  const console_read result = read_console_line_from(stdin, stdout, typed ? prompt : std::string_view{}, line);
  if (typed && result == console_read::end_of_input) {
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  return result;
}

}  // namespace hf::platform
