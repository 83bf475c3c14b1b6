// STL surface reader: the file taken from the store or by its name, text or
// binary facets read, vertices merged into points, the transformation
// applied, degenerate facets dropped, and the facet block stored.
#include "geometry/surfaces/stl_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>
#include <sys/stat.h>

#include "geometry/surfaces/data_file_source.h"
#include "geometry/surfaces/surface_definition.h"
#include "run/command_io.h"
#include "run/input/number_readers.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_numbers.h"
#include "run/text/text_utilities.h"
#include "run/units/line_source.h"

namespace hf::geometry {
namespace {

constexpr std::size_t max_field_characters = 24;
constexpr std::size_t max_fields = 31;
constexpr std::size_t folded_columns = 80;
constexpr std::size_t stl_line_columns = 128;
constexpr int64_t binary_header_bytes = 84;
constexpr int64_t binary_record_bytes = 50;

// Splits a line at blanks and commas; false when a field is too long.
bool split_fields(std::string line, std::vector<std::string>& fields) {
  fields.clear();
  for (std::size_t i = 0; i < line.size(); ++i) {
    char& c = line[i];
    if (c == '\r' || c == '\t') c = ' ';
    if (i < folded_columns && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == ',') {
      ++i;
      continue;
    }
    std::size_t end = line.find_first_of(" ,", i);
    if (end == std::string::npos) end = line.size();
    if (end - i > max_field_characters) return false;
    if (fields.size() < max_fields) fields.push_back(line.substr(i, end - i));
    i = end;
  }
  return true;
}

// The numbered lines of the text form. A line that cannot be read (none
// within the line bound, a read error) counts as read and fails the format.
class numbered_lines {
 public:
  explicit numbered_lines(run::line_source& lines) : lines_(lines) {}
  enum class next_line { read, end, unreadable };
  next_line next(std::string& line) {
    const int status = lines_.next(line);
    if (status == run::io_end_of_file) return next_line::end;
    ++number_;
    return status == run::io_ok ? next_line::read : next_line::unreadable;
  }
  int64_t number() const { return number_; }

 private:
  run::line_source& lines_;
  int64_t number_ = 0;
};

float read_le_real(const unsigned char* b) {
  uint32_t u = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  return std::bit_cast<float>(u);
}

float stl_coordinate(float v) { return std::fabs(v) < smallest_stl_coordinate ? 0.0f : v; }

stl_read_status cannot_open(const data_file_source& file, int* open_status) {
  if (open_status != nullptr) *open_status = file.status();
  return stl_read_status::cannot_open;
}

// The triangle count of a binary file's header.
uint32_t triangle_count(const unsigned char (&head)[binary_header_bytes]) {
  return uint32_t{head[80]} | uint32_t{head[81]} << 8 | uint32_t{head[82]} << 16 | uint32_t{head[83]} << 24;
}

// Whether a regular file of this size holds the triangles its header counts
// (fewer than 50 bytes after them are ignored).
bool holds_counted_triangles(int64_t size, const unsigned char (&head)[binary_header_bytes]) {
  return (size - binary_header_bytes) / binary_record_bytes == int64_t{triangle_count(head)};
}

// What a file that one form refused holds, told by its start and size.
enum class stl_file_form { binary, text, compressed, other };

// The signatures of the compressed files met in place of an STL file.
struct compression_signature {
  std::string_view magic;
  std::string_view name;
};
constexpr compression_signature compression_signatures[] = {
    {"\x1f\x8b", "gzip"},
    {"BZh", "bzip2"},
    {std::string_view("\xfd" "7zXZ\0", 6), "xz"},
    {"\x28\xb5\x2f\xfd", "zstd"},
    {"PK\x03\x04", "zip"},
};

// The compression whose signature the bytes start with; empty for none.
std::string_view compression_of(std::span<const unsigned char> head) {
  for (const compression_signature& c : compression_signatures) {
    if (head.size() >= c.magic.size() && std::memcmp(head.data(), c.magic.data(), c.magic.size()) == 0) return c.name;
  }
  return {};
}

// A regular file whose size is that of the triangles its header counts is
// binary; one that begins with a compression signature is compressed (its
// name in compression); one that begins with "solid" is text. A FIFO is
// not opened again: the open would wait for a writer that may never come.
stl_file_form guess_stl_form(run::unit_files& units, const std::string& name, std::string_view& compression) {
  if (struct stat st {}; ::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return stl_file_form::other;
  const data_file_source file(units, name);
  if (!file.is_open()) return stl_file_form::other;
  constexpr int32_t unit = data_file_source::unit;
  const int64_t size = units.regular_file_size(unit);
  if (size < 0) return stl_file_form::other;
  unsigned char head[binary_header_bytes];
  std::size_t got = 0;
  if (units.read_bytes(unit, std::as_writable_bytes(std::span(head)), got) != run::io_ok) return stl_file_form::other;
  if (got == sizeof head && holds_counted_triangles(size, head)) return stl_file_form::binary;
  compression = compression_of(std::span<const unsigned char>(head, got));
  if (!compression.empty()) return stl_file_form::compressed;
  std::size_t first = 0;
  while (first < got && (head[first] == ' ' || head[first] == '\t' || head[first] == '\r' || head[first] == '\n')) {
    ++first;
  }
  constexpr std::string_view solid = "solid";
  if (got - first < solid.size()) return stl_file_form::other;
  for (std::size_t i = 0; i < solid.size(); ++i) {
    if (std::tolower(head[first + i]) != solid[i]) return stl_file_form::other;
  }
  return stl_file_form::text;
}

// A refusal of the file's facets: the message, the lines of its cause when
// given, and the line that says what the file holds when the other sd type
// reads it or it is compressed.
void refuse_stl_file(surface_reader_context& ctx, surface_reader_call& call, std::string_view message,
                     const std::string& name, std::initializer_list<std::string> cause = {}) {
  run::write_message(ctx.io, message);
  for (const std::string& line : cause) run::write_message(ctx.io, line);
  std::string_view compression;
  const stl_file_form form = guess_stl_form(ctx.io.units, name, compression);
  if (form == stl_file_form::compressed) {
    run::write_message(ctx.io, "   the file is compressed (" + std::string(compression) + "): uncompress it first");
  } else if (call.kind == 2 && form == stl_file_form::text) {
    run::write_message(ctx.io, "   the file is an ASCII STL file, which the sd type stl reads");
  } else if (call.kind != 2 && form == stl_file_form::binary) {
    run::write_message(ctx.io, "   the file is a binary STL file, which the sd type bstl reads");
  } else if (call.kind == 2 && form != stl_file_form::binary) {
    run::write_message(ctx.io, "   a binary STL file holds 84 bytes, then 50 for each triangle its header counts");
  }
  run::report_input_error(ctx.io);
  call.status = reader_status::invalid_input;
}

// "NaN", "+Inf" or "-Inf".
std::string not_finite_text(float v) {
  if (std::isnan(v)) return "NaN";
  return v > 0.0f ? "+Inf" : "-Inf";
}

// "   vertex 2 of facet 3 has y = ": where the coordinate is.
std::string vertex_text(const stl_bad_coordinate& bad) {
  return "   vertex " + std::to_string(bad.corner) + " of facet " + std::to_string(bad.facet) + " has " +
         "xyz"[bad.axis] + " = ";
}

std::string scientific(double v) {
  char text[24];
  std::snprintf(text, sizeof text, "%.5E", v);
  return text;
}

// Whether the corners of every facet as read are pairwise distinct.
bool has_distinct_corners(const stl_vertices& v, std::size_t facet) {
  const auto same = [&v](std::size_t a, std::size_t b) {
    return v.x[a] == v.x[b] && v.y[a] == v.y[b] && v.z[a] == v.z[b];
  };
  const std::size_t a = 3 * facet;
  return !same(a, a + 1) && !same(a, a + 2) && !same(a + 1, a + 2);
}

}  // namespace

stl_read_status read_stl_text(run::unit_files& units, const std::string& name, stl_vertices& v,
                              int64_t& line_number, int* open_status, stl_bad_coordinate* bad) {
  const data_file_source file(units, name);
  if (!file.is_open()) return cannot_open(file, open_status);
  run::unit_lines source(units, data_file_source::unit, stl_line_columns);
  numbered_lines lines(source);
  std::string line;
  std::vector<std::string> fields;
  const auto fail = [&] {
    line_number = lines.number();
    return stl_read_status::text_format;
  };
  // Every line is taken through here: the end of the file ends the data
  // (inside the solid), a line that cannot be read fails the format.
  using next_line = numbered_lines::next_line;
  next_line got = lines.next(line);
  if (got == next_line::end) return stl_read_status::no_endsolid;
  if (got == next_line::unreadable) return fail();
  for (;;) {
    if ((got = lines.next(line)) != next_line::read) break;
    if (!split_fields(line, fields) || fields.empty()) return fail();
    if (fields[0] == "endsolid") return stl_read_status::done;
    if (fields[0] != "facet") return fail();
    if ((got = lines.next(line)) != next_line::read) break;
    for (int corner = 0; corner < 3 && got == next_line::read; ++corner) {
      if ((got = lines.next(line)) != next_line::read) break;
      std::array<float, 3> p{};
      if (!split_fields(line, fields) || fields.size() < 4) return fail();
      for (std::size_t k = 0; k < 3; ++k) {
        const std::string& field = fields[k + 1];
        if (run::decode_text_real(field, p[k]) == 0 && std::isfinite(p[k])) {
          p[k] = stl_coordinate(p[k]);
          continue;
        }
        if (!run::names_not_finite_number(field) && !run::is_real_beyond_range(field)) return fail();
        if (bad != nullptr) {
          *bad = {.facet = static_cast<int64_t>(v.x.size() / 3 + 1), .corner = corner + 1, .axis = static_cast<int>(k),
                  .value = 0.0f, .field = field};
        }
        line_number = lines.number();
        return stl_read_status::text_not_finite;
      }
      v.x.push_back(p[0]);
      v.y.push_back(p[1]);
      v.z.push_back(p[2]);
    }
    for (int k = 0; k < 2 && got == next_line::read; ++k) got = lines.next(line);
    if (got != next_line::read) break;
  }
  return got == next_line::end ? stl_read_status::no_endsolid : fail();
}

stl_read_status read_stl_binary(run::unit_files& units, const std::string& name, stl_vertices& v,
                                int* open_status, stl_bad_coordinate* bad) {
  const data_file_source file(units, name);
  if (!file.is_open()) return cannot_open(file, open_status);
  constexpr int32_t unit = data_file_source::unit;
  unsigned char head[binary_header_bytes];
  std::size_t got = 0;
  if (units.read_bytes(unit, std::as_writable_bytes(std::span(head)), got) != run::io_ok ||
      got != sizeof head) {
    return stl_read_status::binary_format;
  }
  const uint32_t count = triangle_count(head);
  // A regular file's size tells at once whether it holds the count; any
  // other input is checked as its records arrive. Either way the vertices
  // grow only with records read.
  const int64_t size = units.regular_file_size(unit);
  if (size >= 0 && !holds_counted_triangles(size, head)) return stl_read_status::binary_format;
  v.x.clear();
  v.y.clear();
  v.z.clear();
  if (size >= 0) {
    const std::size_t n = std::size_t{count} * 3;
    v.x.reserve(n);
    v.y.reserve(n);
    v.z.reserve(n);
  }
  constexpr std::size_t records_per_chunk = 800;
  std::vector<unsigned char> chunk(records_per_chunk * binary_record_bytes);
  for (std::size_t done = 0; done < count;) {
    const std::size_t records = std::min<std::size_t>(records_per_chunk, count - done);
    const std::size_t bytes = records * binary_record_bytes;
    if (units.read_bytes(unit, std::as_writable_bytes(std::span(chunk.data(), bytes)), got) != run::io_ok ||
        got != bytes) {
      return stl_read_status::binary_format;
    }
    for (std::size_t r = 0; r < records; ++r) {
      const unsigned char* b = chunk.data() + r * binary_record_bytes + 12;
      for (std::size_t c = 0; c < 3; ++c, b += 12) {
        const std::array<float, 3> p{read_le_real(b), read_le_real(b + 4), read_le_real(b + 8)};
        for (std::size_t k = 0; k < 3; ++k) {
          if (std::isfinite(p[k])) continue;
          if (bad != nullptr) {
            *bad = {.facet = static_cast<int64_t>(done + r + 1), .corner = static_cast<int>(c + 1), .axis = static_cast<int>(k),
                    .value = p[k], .field = {}};
          }
          return stl_read_status::binary_not_finite;
        }
        v.x.push_back(stl_coordinate(p[0]));
        v.y.push_back(stl_coordinate(p[1]));
        v.z.push_back(stl_coordinate(p[2]));
      }
    }
    done += records;
  }
  // A whole record more than the count says is a fault; fewer bytes are not.
  if (size < 0 && (units.read_bytes(unit, std::as_writable_bytes(std::span(chunk.data(), binary_record_bytes)), got) !=
                       run::io_ok ||
                   got == static_cast<std::size_t>(binary_record_bytes))) {
    return stl_read_status::binary_format;
  }
  return stl_read_status::done;
}

void read_sd_stl(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  ctx.current.set_type(surface_type::polygon);
  std::string name;
  if (run::read_word(ctx.io, " STL file:", name) != 0) return;
  name = name.substr(0, static_cast<std::size_t>(run::trimmed_length(name)));
  stl_vertices vertices;
  int64_t line = 0;
  int open_status = run::io_ok;
  stl_bad_coordinate bad;
  const stl_read_status status = call.kind == 2
                                     ? read_stl_binary(ctx.io.units, name, vertices, &open_status, &bad)
                                     : read_stl_text(ctx.io.units, name, vertices, line, &open_status, &bad);
  switch (status) {
    case stl_read_status::done: break;
    case stl_read_status::no_endsolid:
      // A compressed file read as text ends so too, but its cause is the
      // compression alone: it is refused with that.
      if (std::string_view compression;
          guess_stl_form(ctx.io.units, name, compression) == stl_file_form::compressed) {
        refuse_stl_file(ctx, call, " error - no valid facets in STL file", name);
        return;
      }
      // Also a file cut at a line end: the facets are kept, and said.
      run::write_message(ctx.io, " warning - STL file ends without endsolid after" +
                                     run::format_integer(static_cast<int64_t>(vertices.x.size() / 3), 8) + " facets");
      break;
    case stl_read_status::cannot_open:
      run::write_message(ctx.io, " error - cannot open STL data file");
      run::write_open_failure(ctx.io, name, open_status);
      run::report_input_error(ctx.io);
      call.status = reader_status::invalid_input;
      return;
    case stl_read_status::text_format:
      refuse_stl_file(ctx, call, " error - illegal format in STL file - line " + run::format_integer(line, 8), name);
      return;
    case stl_read_status::text_not_finite: {
      // The reason goes on a line of its own where the two would pass the
      // 80 columns of a message.
      const std::string where = vertex_text(bad) + bad.field + ",";
      const std::string why = run::names_not_finite_number(bad.field)
                                  ? "which is not a finite number"
                                  : "which must " + std::string(run::real_limit{}.bound) + " in magnitude";
      const std::string format = " error - illegal format in STL file - line " + run::format_integer(line, 8);
      if (where.size() + 1 + why.size() <= static_cast<std::size_t>(run::message_columns)) {
        refuse_stl_file(ctx, call, format, name, {where + " " + why});
      } else {
        refuse_stl_file(ctx, call, format, name, {where, "   " + why});
      }
      return;
    }
    case stl_read_status::binary_format:
      refuse_stl_file(ctx, call, " error - in binary STL file", name);
      return;
    case stl_read_status::binary_not_finite:
      refuse_stl_file(ctx, call, " error - in binary STL file", name,
                      {vertex_text(bad) + not_finite_text(bad.value) + ", which is not a finite number"});
      return;
  }
  const float tolerance = ctx.services.small_gap_tolerance ? ctx.services.small_gap_tolerance() : 1.0e-6f;
  facet_mesh mesh;
  const double diagonal = stl_merge_diagonal(vertices, tolerance);
  const std::vector<int32_t> map = merge_stl_vertices(vertices, tolerance, mesh, diagonal);
  surface_transformation t = identity_transformation;
  if (!ctx.services.read_transformation || !ctx.services.read_transformation(ctx.io, t)) return;
  for (std::size_t i = 0; i < mesh.x.size(); ++i) {
    const std::array<float, 3> p = transform_point(t, {mesh.x[i], mesh.y[i], mesh.z[i]});
    mesh.x[i] = p[0];
    mesh.y[i] = p[1];
    mesh.z[i] = p[2];
  }
  mesh.facets.reserve(map.size() / 3);
  for (std::size_t j = 0; j + 3 <= map.size(); j += 3) {
    const int32_t a = map[j], b = map[j + 1], c = map[j + 2];
    if (a != b && a != c && b != c) mesh.facets.push_back({a, b, c, c});
  }
  if (mesh.facets.empty()) {
    // Facets whose corners were distinct as read lost them to the merge.
    bool merged_away = false;
    for (std::size_t j = 0; j < vertices.x.size() / 3 && !merged_away; ++j) {
      merged_away = has_distinct_corners(vertices, j);
    }
    if (!merged_away) {
      refuse_stl_file(ctx, call, " error - no valid facets in STL file", name);
      return;
    }
    refuse_stl_file(ctx, call, " error - no valid facets in STL file", name,
                    {"   the merge distance, smgap " + scientific(tolerance) + " times the diagonal " +
                         scientific(diagonal) + ",",
                     "   joins two corners of every facet: a smaller smgap keeps them"});
    return;
  }
  const float feature = ctx.services.feature_angle_value ? ctx.services.feature_angle_value() : -2.0f;
  facet_block_summary summary;
  if (append_facet_surface_block(ctx.ws, ctx.max_surface_grid_points, ctx.services.size_bucket_cell, mesh, feature,
                                 summary) != facet_build_status::done) {
    refuse_surface(ctx, call, " error - STL surface is too large for the work space", reader_status::out_of_range);
    return;
  }
  for (int w = 1; w <= 12; ++w) ctx.current.word(w) = 0.0f;
  call.position = summary.block_start;
  call.status = reader_status::complete;
}

}  // namespace hf::geometry
