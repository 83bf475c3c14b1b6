// Point files: the reader, which decides one of four line layouts from the
// first line, and the writer of the surface points as "x y z flag" lines.
// File names are plain paths taken from the panel's fields as typed.
#include "ui/point_sets/point_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <system_error>

#include "run/messages/file_error_reports.h"
#include "run/run_context.h"
#include "ui/command_window/line_editor.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/pick_context.h"

namespace hf::ui {

namespace point_files_detail {

constexpr size_t name_width = 80;
constexpr size_t first_line_width = 80;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The file may be read: it exists and is a regular file (a symbolic link is
// followed to one). A device or pipe could block the program.
bool readable_point_file(const std::string& name) {
  std::error_code ec;
  return !name.empty() && std::filesystem::is_regular_file(std::filesystem::path(name), ec);
}

// The file may be written: it does not exist yet, or is a regular file.
bool writable_point_file(const std::string& name) {
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(std::filesystem::path(name), ec);
  if (st.type() == std::filesystem::file_type::not_found) return true;
  return !ec && st.type() == std::filesystem::file_type::regular;
}

// The first values of one line (as many as the layout needs, at most five),
// separated by blanks or commas; count is the number found up to that.
struct point_line_values {
  std::array<std::string_view, 5> v;
  size_t count = 0;
};

point_line_values line_values(std::string_view line, size_t wanted) {
  point_line_values out;
  size_t i = 0;
  while (i < line.size() && out.count < wanted) {
    while (i < line.size() && (is_blank(line[i]) || line[i] == ',')) ++i;
    const size_t start = i;
    while (i < line.size() && !is_blank(line[i]) && line[i] != ',') ++i;
    if (i > start) out.v[out.count++] = line.substr(start, i - start);
  }
  return out;
}

// A real in free format ("1", "+2.", "-2.5", ".5e3", "1d3"); false for
// anything else or a value beyond the range of a real.
bool parse_real(std::string_view text, float& v) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text[0] == '+' || text.size() > 64) return false;
  std::array<char, 64> buf{};
  for (size_t k = 0; k < text.size(); ++k) buf[k] = text[k] == 'd' || text[k] == 'D' ? 'e' : text[k];
  const char* first = buf.data();
  const char* last = buf.data() + text.size();
  if (!(std::isdigit(static_cast<unsigned char>(*first)) || *first == '-' || *first == '.')) return false;
  double d = 0;
  const std::from_chars_result r = std::from_chars(first, last, d);
  if (r.ec != std::errc() || r.ptr != last || !std::isfinite(d) || std::abs(d) > 3.4e38) return false;
  v = static_cast<float>(d);
  return true;
}

// An integer in free format ("12", "+3", "-1"); false for anything else or
// beyond 32 bits.
bool parse_integer(std::string_view text, int32_t& v) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text[0] == '+') return false;
  const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), v);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// One point of a line in the layout: the coordinates and the flag (0 when the
// layout has none). False on a read error.
bool read_point_line(std::string_view line, point_file_layout layout, std::array<float, 3>& xyz, int32_t& flag) {
  size_t need = 3;
  if (layout == point_file_layout::xyz_weight || layout == point_file_layout::xyz_flag) need = 4;
  if (layout == point_file_layout::xyz_weight_flag) need = 5;
  const point_line_values lv = line_values(line, need);
  if (lv.count < need) return false;
  const auto& v = lv.v;
  for (size_t a = 0; a < 3; ++a)
    if (!parse_real(v[a], xyz[a])) return false;
  flag = 0;
  float w = 0;
  switch (layout) {
    case point_file_layout::xyz_weight: return parse_real(v[3], w);
    case point_file_layout::xyz_flag: return parse_integer(v[3], flag);
    case point_file_layout::xyz_weight_flag: return parse_real(v[3], w) && parse_integer(v[4], flag);
    default: return true;
  }
}

bool blank_line(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return is_blank(c); });
}

// A real that contains a decimal point and reads back to v: the fixed form
// for 0 and for 2^-11 <= |v| < 10^6, else the exponent form, each the
// shortest that reads back exactly.
std::string format_point_real(float v) {
  const double a = std::abs(static_cast<double>(v));
  const bool fixed = a == 0 || (a >= std::ldexp(1.0, -11) && a < 1.0e6);
  std::array<char, 64> buf{};
  const std::to_chars_result r = std::to_chars(buf.data(), buf.data() + buf.size(), v,
                                               fixed ? std::chars_format::fixed : std::chars_format::scientific);
  std::string out(buf.data(), r.ptr);
  if (out.find('.') == std::string::npos && std::isfinite(v)) {
    const size_t e = out.find('e');
    out.insert(e == std::string::npos ? out.size() : e, ".0");
  }
  return out;
}

std::string point_line(float x, float y, float z, int32_t flag) {
  std::string out;
  for (float v : {x, y, z}) {
    const std::string r = format_point_real(v);
    out.append(r.size() < 16 ? 16 - r.size() : 0, ' ').append(r);
  }
  char f[16];
  std::snprintf(f, sizeof f, "%12d", flag);
  return out.append(f).append("\n");
}

}  // namespace point_files_detail

namespace pfd = point_files_detail;

point_file_layout point_file_layout_of(std::string_view first_line) {
  const std::string_view line = first_line.substr(0, std::min(first_line.size(), pfd::first_line_width));
  size_t first = 0, last = line.size();
  while (first < last && pfd::is_blank(line[first])) ++first;
  while (last > first && pfd::is_blank(line[last - 1])) --last;
  if (first == last) return point_file_layout::xyz;
  int32_t fields = 1;
  for (size_t i = first; i + 1 < last; ++i)
    if (!pfd::is_blank(line[i]) && pfd::is_blank(line[i + 1])) ++fields;
  size_t start = last;
  while (start > first && !pfd::is_blank(line[start - 1])) --start;
  const bool point_in_last = line.substr(start, last - start).find('.') != std::string_view::npos;
  switch (fields) {
    case 3: return point_file_layout::xyz;
    case 4: return point_in_last ? point_file_layout::xyz_weight : point_file_layout::xyz_flag;
    case 5: return point_file_layout::xyz_weight_flag;
    default: return point_file_layout::refused;
  }
}

std::string point_file_name(std::string_view field_text) {
  std::string_view s = field_text;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // A name cut at 80 characters could name another file; one with a NUL
  // cannot be opened as typed.
  if (field_text.find_last_not_of(' ') >= pfd::name_width && !s.empty()) return {};
  if (s.find('\0') != std::string_view::npos) return {};
  return std::string(s);
}

int32_t count_point_file_lines(std::string_view field_text) {
  const std::string name = point_file_name(field_text);
  if (!pfd::readable_point_file(name)) return 0;
  std::ifstream in(name);
  if (!in) return 0;
  // Blank lines hold no point: the panel grows the set by this count, so
  // they are not counted.
  int32_t lines = 0;
  std::string line;
  while (lines < INT32_MAX && std::getline(in, line))
    if (!pfd::blank_line(line)) ++lines;
  return lines;
}

point_file_read read_point_records(geometry::point_set_record record, int32_t n, int32_t m,
                                   std::string_view field_text) {
  point_file_read result;
  m = std::clamp(m, 0, std::max(0, record.point_count() - n));
  const std::string name = point_file_name(field_text);
  if (!pfd::readable_point_file(name)) {
    result.failed = true;
    return result;
  }
  std::ifstream in(name);
  if (!in) {
    result.failed = true;
    return result;
  }
  std::string line;
  if (!std::getline(in, line)) return result;  // an empty file holds no point
  const point_file_layout layout = point_file_layout_of(line);
  if (layout == point_file_layout::refused) {
    result.failed = true;
    return result;
  }
  namespace pb = geometry::point_bits;
  bool have_line = true;  // the first line is read already: the file counts as rewound
  for (int32_t i = 1; i <= m;) {
    if (!have_line && !std::getline(in, line)) break;
    have_line = false;
    if (pfd::blank_line(line)) continue;
    std::array<float, 3> xyz{};
    int32_t flag = 0;
    if (!pfd::read_point_line(line, layout, xyz, flag)) {
      result = {0, true};
      return result;
    }
    const int32_t p = n + i;
    for (int axis = 0; axis < 3; ++axis) record.set_coordinate(axis, p, xyz[static_cast<size_t>(axis)]);
    record.set_bit(pb::in_surface, p, false);
    record.set_bit(pb::undo_snapshot, p, false);
    for (int32_t b = 0; b < 4; ++b) record.set_bit(pb::on_boundary_1 + b, p, (flag >> b & 1) != 0);
    result.points = i;
    ++i;
  }
  return result;
}

point_file_write write_point_file(run::unit_files& units, geometry::point_set_record record, int32_t count,
                                  std::string_view field_text) {
  point_file_write result;
  const std::string name = point_file_name(field_text);
  if (name.empty()) {
    if (field_text.find_first_not_of(' ') == std::string_view::npos) return result;
    return {point_file_write_status::open_failed, "the name is longer than 80 characters or holds a NUL"};
  }
  if (!pfd::writable_point_file(name)) {
    return {point_file_write_status::open_failed, name + ": not a regular file"};
  }
  run::replacement_stream out;
  errno = 0;
  if (const int status = units.open_replacement_stream(name, out); status != run::io_ok) {
    return {point_file_write_status::open_failed, run::name_and_reason(name, status)};
  }
  namespace pb = geometry::point_bits;
  count = std::clamp(count, 0, record.point_count());
  int write_error = 0;
  for (int32_t i = 1; i <= count && write_error == 0; ++i) {
    if (!record.bit(pb::in_surface, i)) continue;
    int32_t flag = 0;
    for (int32_t b = 0; b < 4; ++b) flag |= record.bit(pb::on_boundary_1 + b, i) ? 1 << b : 0;
    const std::string line =
        pfd::point_line(record.coordinate(0, i), record.coordinate(1, i), record.coordinate(2, i), flag);
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), out.file) != line.size()) write_error = errno != 0 ? errno : EIO;
  }
  errno = 0;
  if (write_error == 0 && std::fflush(out.file) != 0) write_error = errno != 0 ? errno : EIO;
  // Incomplete, the new file is removed and the old one stays whole.
  const int status = run::unit_files::close_replacement_stream(out, write_error == 0, write_error);
  if (write_error != 0) return {point_file_write_status::write_failed, run::name_and_reason(name, write_error)};
  if (status != run::io_ok) return {point_file_write_status::write_failed, run::name_and_reason(name, status)};
  return result;
}

void save_point_file_from_panel(pick_context& pc, geometry::point_set_record record, std::string_view field_text) {
  const point_file_write w = write_point_file(pc.run.io.units, record, record.point_count(), field_text);
  if (w.status == point_file_write_status::written) return;
  node_move_console_error(pc.wi, {" error - point file not written:", "   " + w.reason});
}

int32_t read_point_file(pick_context& pc, geometry::point_set_record record, int32_t n, int32_t m,
                        std::string_view field_text) {
  const point_file_read r = read_point_records(record, n, m, field_text);
  if (r.failed) {
    beep(pc.wi);
    return 0;
  }
  return r.points;
}

}  // namespace hf::ui
