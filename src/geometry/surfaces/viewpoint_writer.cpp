// Viewpoint files written from a facet surface's block, and the point
// commands that place or shift one point copy of the block.
#include "geometry/surfaces/viewpoint_writer.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <span>

#include "geometry/surfaces/facet_surface_block.h"
#include "geometry/surfaces/surface_records.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_numbers.h"
#include "run/text/text_utilities.h"

namespace hf::geometry {
namespace {

constexpr int32_t preferred_file_unit = 33;
constexpr std::size_t identifier_columns = 80;
constexpr std::size_t part_columns = 24;
constexpr std::size_t name_columns = 8;

// What the commands read of a facet surface's block.
struct facet_block_view {
  std::span<int32_t> slot;
  int64_t header = 0;  // index of header word 1
  int64_t facets = 0;  // nf
  int64_t points = 0;  // np
  int64_t point_base = 0;

  int32_t header_word(int k) const { return slot[static_cast<std::size_t>(header + k - 1)]; }
  std::array<int32_t, 4> facet(int64_t f) const {
    const auto at = static_cast<std::size_t>(header + facet_header_word::header_words + 4 * (f - 1));
    return {slot[at], slot[at + 1], slot[at + 2], slot[at + 3]};
  }
  // Index of coordinate c (0 x, 1 y, 2 z) of point v.
  std::size_t coordinate(int64_t v, int c) const { return static_cast<std::size_t>(point_base + c * points + v - 1); }
  float value(int64_t v, int c) const { return std::bit_cast<float>(slot[coordinate(v, c)]); }
};

int64_t whole(float v) { return static_cast<int64_t>(std::floor(static_cast<double>(v) + 0.5)); }

enum class block_state { found, missing, wrong_type };

// The block of surface n: missing when n is outside 1 .. count or has no
// block; wrong_type when it is not a facet surface, or its block does not
// lie whole within the slot.
block_state find_facet_block(run::work_space& ws, int32_t n, int32_t surface_count, facet_block_view& view) {
  surface_header_view header;
  if (n < 1 || n > surface_count || !surface_header_of(ws, n, header)) return block_state::missing;
  if (header.words[2] < 0) return block_state::missing;
  if (header.type() != surface_type::polygon && header.type() != surface_type::polygon_interpolated) {
    return block_state::wrong_type;
  }
  view.slot = ws.array(run::ws_slot::surface_index);
  view.header = header.words[2];
  const auto size = static_cast<int64_t>(view.slot.size());
  if (view.header + facet_header_word::header_words > size) return block_state::wrong_type;
  view.facets = whole(std::bit_cast<float>(view.header_word(facet_header_word::facet_count)));
  view.points = whole(std::bit_cast<float>(view.header_word(facet_header_word::point_count)));
  view.point_base = view.header_word(facet_header_word::point_base);
  if (view.facets < 0 || view.points < 0 || view.point_base < 0 || view.point_base + 3 * view.points > size ||
      view.header + facet_header_word::header_words + 4 * view.facets > size) {
    return block_state::wrong_type;
  }
  return block_state::found;
}

std::string exponent_field(float value) {
  char text[40];
  std::snprintf(text, sizeof text, "%13.5E", static_cast<double>(value));
  return text;
}

std::string trimmed_name(const std::string& word) {
  return word.substr(0, static_cast<std::size_t>(run::trimmed_length(word)));
}

// The count of a file that was not written: what was written is gone and
// any old file of that name is whole.
void report_not_written(run::command_io& io, const std::string& name) {
  run::write_message(io, " error - cannot write file " + name);
}

// Writes lines to a file that replaces any file of that name only when it is
// complete. False when it could not be opened (reported as an input error),
// or a line could not be written or the file put in place (reported and
// counted as an error, the cut file deleted).
template <class Line>
bool write_file(run::command_io& io, const std::string& name, int64_t count, Line line) {
  // Unit 33 unless the edge file holds it.
  const int32_t file_unit = run::find_free_unit(io, preferred_file_unit);
  const int opened = file_unit == 0 ? run::io_bad_unit
                                    : io.units.open_replacement(file_unit, name, run::unit_form::formatted);
  if (opened == run::io_file_in_use) {
    run::report_file_in_use(io, name);
    return false;
  }
  if (opened != run::io_ok) {
    run::write_message(io, " error - cannot open file");
    run::write_open_failure_reason(io, opened);
    run::report_input_error(io);
    return false;
  }
  // The buffered end of the file is written (and may fail) before the close.
  for (int64_t k = 1; k <= count + 1; ++k) {
    const int status = k <= count ? io.units.write_line(file_unit, line(k)) : io.units.flush(file_unit);
    if (status != run::io_ok) {
      run::report_write_error(io, file_unit, status, 0);
      (void)io.units.close(file_unit, run::close_disposition::remove);
      report_not_written(io, name);
      return false;
    }
  }
  if (const int status = io.units.close(file_unit, run::close_disposition::keep); status != run::io_ok) {
    run::report_close_error(io, file_unit, status, 0);
    report_not_written(io, name);
    return false;
  }
  return true;
}

}  // namespace

std::string viewpoint_node_line(int32_t point, float x, float y, float z) {
  return " " + run::format_integer(point, 8) + exponent_field(x) + exponent_field(y) + exponent_field(z);
}

std::string viewpoint_element_line(const std::string& name, const std::array<int32_t, 4>& facet) {
  std::string line = name.substr(0, std::min(name.size(), name_columns));
  line.resize(name_columns, ' ');
  const std::size_t corners = facet[2] == facet[3] ? 3 : 4;
  for (std::size_t c = 0; c < corners; ++c) line += run::format_integer(facet[c], 8);
  return line;
}

void write_viewpoint_surface(run::command_io& io, run::work_space& ws, int32_t surface_count) {
  float real = 0.0f;
  int32_t n = 0;
  if (run::read_number(io, " ViewPoint surface number:", real, n) != 0) return;
  if (n < 1 || n > surface_count) return run::report_input_error(io, " error - surface does not exist");
  std::string name, node_file, element_file;
  if (run::read_keyword(io, " name of surface:", name) != 0) return;
  if (run::read_word(io, " new node file name:", node_file) != 0) return;
  if (run::read_word(io, " new element file name:", element_file) != 0) return;
  facet_block_view block;
  switch (find_facet_block(ws, n, surface_count, block)) {
    case block_state::found: break;
    case block_state::missing: return run::report_input_error(io, " error - surface does not exist");
    case block_state::wrong_type: return run::report_input_error(io, " error - surface is the wrong type");
  }
  // Two names of one file: the element file would be written over the node file.
  if (run::report_outputs_sharing_file(io, trimmed_name(node_file), trimmed_name(element_file))) {
    return run::report_input_error(io);
  }
  const bool nodes_written = write_file(io, trimmed_name(node_file), block.points, [&block](int64_t v) {
    return viewpoint_node_line(static_cast<int32_t>(v), block.value(v, 0), block.value(v, 1), block.value(v, 2));
  });
  if (!nodes_written) return;
  const std::string surface_name = trimmed_name(name);
  (void)write_file(io, trimmed_name(element_file), block.facets,
                   [&](int64_t f) { return viewpoint_element_line(surface_name, block.facet(f)); });
}

bool parse_surface_point_identifier(const std::string& text, std::array<int32_t, 3>& parts) {
  const std::string id = text.substr(0, std::min(text.size(), identifier_columns));
  const std::size_t first = id.find('.');
  if (first == std::string::npos) return false;
  const std::size_t second = id.find('.', first + 1);
  if (second == std::string::npos) return false;
  std::size_t end = id.find(' ', second + 1);
  if (end == std::string::npos) end = id.size();
  const std::array<std::string, 3> fields{id.substr(0, first), id.substr(first + 1, second - first - 1),
                                          id.substr(second + 1, end - second - 1)};
  for (std::size_t k = 0; k < 3; ++k) {
    if (fields[k].empty()) return false;
    std::string field = fields[k].substr(0, std::min(fields[k].size(), part_columns));
    field.insert(0, part_columns - field.size(), ' ');
    if (run::decode_text_number(field, parts[k]) != 0) return false;
  }
  return true;
}

int32_t edit_facet_surface_point(run::command_io& io, run::work_space& ws, int32_t surface_count, bool shift,
                                 const coordinate_flag_reader& read_flags) {
  std::string identifier;
  if (run::read_word(io, " surface point identifier:", identifier) != 0) return 0;
  std::array<int32_t, 3> parts{};
  if (!parse_surface_point_identifier(identifier, parts)) return 1;
  const auto [s, f, c] = parts;
  facet_block_view block;
  if (find_facet_block(ws, s, surface_count, block) != block_state::found) return 2;
  if (f < 1 || f > block.facets) return 3;
  const std::array<int32_t, 4> facet = block.facet(f);
  if (c < 1 || c > 4 || (c == 4 && facet[2] == facet[3])) return 4;
  std::array<int32_t, 3> flags{1, 1, 1};
  if (!read_flags) return 5;
  const int32_t flag_status = read_flags(io, flags);
  if (flag_status == 1) return 5;
  if (flag_status != 0) return 0;
  constexpr std::array<std::string_view, 3> prompts{" x-direction:", " y-direction:", " z-direction:"};
  std::array<float, 3> values{};
  for (std::size_t k = 0; k < 3; ++k) {
    if (flags[k] == 0 && !run::read_real_value(io, prompts[k], values[k])) return 0;
  }
  const int32_t v = facet[static_cast<std::size_t>(c - 1)];
  // The readers may have moved the work space: the block is found again.
  if (find_facet_block(ws, s, surface_count, block) != block_state::found || v < 1 || v > block.points) return 2;
  for (int k = 0; k < 3; ++k) {
    if (flags[static_cast<std::size_t>(k)] != 0) continue;
    const float value = values[static_cast<std::size_t>(k)];
    const float moved = shift ? block.value(v, k) + value : value;
    block.slot[block.coordinate(v, k)] = std::bit_cast<int32_t>(moved);
  }
  return 0;
}

}  // namespace hf::geometry
