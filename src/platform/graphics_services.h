// Small services of the graphics interface: the graph settings file of a
// surface reader, the graphics queries, the environment lookup, pauses and
// beeps, and address arithmetic for the work space.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

namespace hf::platform {

// ---- Graph settings file -----------------------------------------------------
//
// A text file, read from its start:
//   any lines, until one that begins "RADIAL GRAPH" (kind 1) or "LINEAR GRAPH" (kind 2)
//   the very next line: "RGB FALSE" (colour 0) or "RGB TRUE" (colour 1)
//   two decimal integers, first and second
//   the data values, read by read_reals.
// Lines are taken in chunks of at most 31 characters (the line end included),
// each chunk counted in lines.

struct graph_settings {
  int kind = 0;    // 1 radial, 2 linear
  int colour = 0;  // 0 "RGB FALSE", 1 "RGB TRUE"
  int first = 0;
  int second = 0;
  int lines = 0;   // chunks read; 0 when the file could not be opened
};

// name: the caller's fixed-length variable, which must end with at least one
// blank (otherwise the name may have been cut, and nothing is opened); the
// trailing blanks are dropped. Returns the stream left at the first data value,
// or nullptr on any failure; settings.lines then tells "cannot open" (0) from
// "invalid format" (any other value).
[[nodiscard]] std::FILE* open_graph_settings(std::string_view name, graph_settings& settings);
// Reads values.size() values in the format "%g": the count when all were read;
// on the first value that cannot be read, minus the number read before it (the
// stream stays where the reading stopped).
[[nodiscard]] int read_reals(std::FILE* stream, std::span<float> values);
void close_stream(std::FILE* stream);

// ---- Graphics queries and services ------------------------------------------

// Codes of get_graphics_value.
enum class graphics_query : int {
  screen_width = 0,   // width of slot 0, which becomes the current window
  screen_height = 1,  // height of slot 0, which becomes the current window
  vertex_capacity = 39,
};
inline constexpr int vertex_list_capacity = 100;
int get_graphics_value(int code);

// The environment variable named by the first n characters of name (n is kept
// to 0..name.size()). "HOME" (exactly) is looked up as "HOMEPATH", and as HOME
// itself when HOMEPATH is not set. The value is copied into value, cut to its
// size, without filling the rest; length = the characters copied (0 when the
// variable is not set, value then unchanged).
void get_environment(std::string_view name, int n, std::span<char> value, int& length);

// Sleeps sleep_milliseconds(t): t div 1000 milliseconds, t taken as unsigned.
void sleep_microseconds(std::int32_t t);
std::uint32_t sleep_milliseconds(std::int32_t t);
// The system's default alert sound.
void message_beep();

// (address of b - address of a) / 4, signed, from the unsigned difference so
// that no overflow occurs.
std::intptr_t word_distance(const void* a, const void* b);
// 1 when the distance from a to b in 4-byte words is odd, else 0.
int address_word_parity(const void* a, const void* b);

}  // namespace hf::platform
