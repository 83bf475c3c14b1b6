// Small services of the graphics interface: the graph settings file reader,
// the graphics queries, environment, pauses, beeps and address arithmetic.
#include "platform/graphics_services.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/display/display.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"

namespace hf::platform {

namespace {

// Parses a settings file's heading and leaves the stream open at the data, so one caller runs
// open_graph_settings, then read_reals, then close_stream. On success the caller owns the stream;
// a failure after the open closes it through fail_closed. The remaining functions are independent
// and keep no state here, but the two screen size queries also change the current window.
constexpr int settings_chunk_chars = 31;  // the line end included

// The next chunk of a line (at most 31 characters), or false at the end of the file.
bool read_chunk(std::FILE* f, std::string& chunk) {
  // The extra byte holds the terminating null, so fgets takes up to 31 characters. A 40-character
  // line therefore arrives as two chunks and adds 2 to settings.lines.
  char buffer[settings_chunk_chars + 1];
  if (std::fgets(buffer, sizeof buffer, f) == nullptr) return false;
  chunk.assign(buffer);
  return true;
}

std::FILE* fail_closed(std::FILE* f) {
  std::fclose(f);
  return nullptr;
}

}  // namespace

std::FILE* open_graph_settings(std::string_view name, graph_settings& settings) {
  settings.lines = 0;
  if (name.empty() || name.back() != ' ') return nullptr;
  const std::size_t used = name.find_last_not_of(' ');
  if (used == std::string_view::npos) return nullptr;
  const std::string path(name.substr(0, used + 1));
  // fopen would stop at an embedded null and open a different, shorter name.
  if (path.find('\0') != std::string::npos) return nullptr;

  std::FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return nullptr;

  std::string chunk;
  for (;;) {
    if (!read_chunk(f, chunk)) return fail_closed(f);
    ++settings.lines;
    const std::string_view p(chunk);
    if (p.starts_with("RADIAL GRAPH")) {
      settings.kind = 1;
      break;
    }
    if (p.starts_with("LINEAR GRAPH")) {
      settings.kind = 2;
      break;
    }
  }

  // The heading must fit in one chunk, since the rest of a longer line would be taken here as the
  // RGB line.
  if (!read_chunk(f, chunk)) return fail_closed(f);
  ++settings.lines;
  const std::string_view p(chunk);
  if (p.starts_with("RGB FALSE")) {
    settings.colour = 0;
  } else if (p.starts_with("RGB TRUE")) {
    settings.colour = 1;
  } else {
    return fail_closed(f);
  }

  int first = 0;
  int second = 0;
  // "%d" skips blanks and line ends, so the integers may stand on separate lines; they still add
  // only 1 to settings.lines.
  if (std::fscanf(f, "%d %d", &first, &second) != 2) return fail_closed(f);
  settings.first = first;
  settings.second = second;
  ++settings.lines;
  return f;
}

int read_reals(std::FILE* stream, std::span<float> values) {
  if (stream == nullptr) return 0;
  int count = 0;
  for (float& v : values) {
    // A failure on the fourth value gives -3; one on the first gives 0, as do a null stream and an
    // empty span.
    if (std::fscanf(stream, "%g", &v) != 1) return -count;
    ++count;
  }
  return count;
}

void close_stream(std::FILE* stream) {
  if (stream != nullptr) std::fclose(stream);
}

int get_graphics_value(int code) {
  switch (code) {
    case static_cast<int>(graphics_query::screen_width):
      window::select_window(0);
      return window::windows().table[0].width;
    case static_cast<int>(graphics_query::screen_height):
      window::select_window(0);
      return window::windows().table[0].height;
    case 6:
    case 7:
      return 3;
    case 8:
    case 10:
      return 2;
    case 9:
    case 11:
      return 1;
    case 16:
      return 4;
    case static_cast<int>(graphics_query::vertex_capacity):
      return vertex_list_capacity;
    default:
      return 0;
  }
}

void get_environment(std::string_view name, int n, std::span<char> value, int& length) {
  length = 0;
  // Negative n must become 0 before the cast below, which would turn it into a huge size.
  if (n < 0) n = 0;
  if (static_cast<std::size_t>(n) > name.size()) n = static_cast<int>(name.size());
  const std::string variable(name.substr(0, static_cast<std::size_t>(n)));
  if (variable.empty() || variable.find('\0') != std::string::npos) return;

  const char* text = nullptr;
  if (variable == "HOME") {
    // The layout file's folder: HOMEPATH where it is set, else this system's HOME.
    text = std::getenv("HOMEPATH");
    if (text == nullptr) text = std::getenv("HOME");
  } else {
    text = std::getenv(variable.c_str());
  }
  if (text == nullptr) return;

  // No terminating null is added, so length alone marks the end of the text.
  const std::size_t copied = std::min(std::strlen(text), value.size());
  std::memcpy(value.data(), text, copied);
  length = static_cast<int>(copied);
}

// 1999 gives 1 and 999 gives 0, which means no sleep; -1 wraps to 4294967295 and gives 4294967,
// over an hour.
std::uint32_t sleep_milliseconds(std::int32_t t) { return static_cast<std::uint32_t>(t) / 1000u; }

void sleep_microseconds(std::int32_t t) {
  const std::uint32_t milliseconds = sleep_milliseconds(t);
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void message_beep() { display::message_beep(); }

std::intptr_t word_distance(const void* a, const void* b) {
  const std::uintptr_t difference =
      reinterpret_cast<std::uintptr_t>(b) - reinterpret_cast<std::uintptr_t>(a);
  // Division truncates toward zero: 12 bytes forward give 3, 12 back give -3, and 6 either way
  // give 1 or -1.
  return static_cast<std::intptr_t>(difference) / 4;
}

int address_word_parity(const void* a, const void* b) {
  // The remainder of a negative odd distance is -1, hence the test against 0 instead of 1.
  return word_distance(a, b) % 2 != 0 ? 1 : 0;
}

}  // namespace hf::platform
