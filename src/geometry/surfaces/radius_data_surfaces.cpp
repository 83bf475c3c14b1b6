// vaz (type 60) and jplm (type 7): the surfaces of a radius data file. One
// piece of defined rows defines the given number; several make it a surface
// list whose members, the pieces, take the next numbers. Every piece keeps a
// point grid with a point bucket table; a radial piece also its radii and
// row angles after the block.
#include <algorithm>
#include <limits>

#include "geometry/surfaces/data_file_source.h"
#include "geometry/surfaces/radius_data_surfaces.h"
#include "geometry/surfaces/surface_definition.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::geometry {
namespace {

constexpr int list_block_words = 26;

// Graph modes kept in parameter word 10.
int32_t graph_mode(const radius_data& d) { return (d.radial ? 1 : 3) + (d.colour ? 1 : 0); }

int64_t free_words(const run::work_space& ws) { return ws.room_left(); }

// Lengthens the surface tables to n surfaces and raises the count.
bool make_room_for_surfaces(run::work_space& ws, surface_definition_state& state, int32_t n) {
  if (n <= state.surface_count) return true;
  const int64_t p = std::max<int64_t>(int64_t{surface_parameter_words} * n, ws.get_ws_array_length(run::ws_slot::surface_parameters));
  const int64_t h = std::max<int64_t>(int64_t{surface_header_words} * n, ws.get_ws_array_length(run::ws_slot::surface_table));
  if (p > std::numeric_limits<int32_t>::max() || !ws.set_ws_array_length(run::ws_slot::surface_parameters, p) ||
      !ws.set_ws_array_length(run::ws_slot::surface_table, h) || !ws.grow_ws_arrays()) {
    return false;
  }
  state.surface_count = n;
  return true;
}

struct piece_block {
  int32_t position = 0;
  int32_t length = 0;  // words of the block before the radial tail
  std::array<float, 6> box{};  // widened: x low, x high, y low, y high, z low, z high
};

bool append_piece(surface_reader_context& ctx, const radius_data& d, const row_run& run, piece_block& out) {
  const int32_t rows = run.last - run.first + 1;
  const std::size_t width = static_cast<std::size_t>(d.n);
  surface_grid_points grid;
  // Radial pieces run over the radii first; linear ones over the rows first.
  if (d.radial) grid.resize(d.n, rows);
  else grid.resize(rows, d.n);
  for (int32_t k = 0; k < rows; ++k) {
    for (std::size_t j = 0; j < width; ++j) {
      const std::size_t from = static_cast<std::size_t>(run.first + k) * width + j;
      const std::size_t to = d.radial ? static_cast<std::size_t>(k) * width + j
                                      : static_cast<std::size_t>(k) + static_cast<std::size_t>(rows) * j;
      grid.x[to] = d.x[from], grid.y[to] = d.y[from], grid.z[to] = d.z[from];
    }
  }
  const std::vector<float> tail_values = d.radial ? radial_grid_parameters(d, run) : std::vector<float>{};
  std::vector<int32_t> tail;
  for (const float v : tail_values) tail.push_back(word_of(v));
  bucketed_grid_request request;
  request.grid = &grid;
  request.word12 = grid_word12::cell_count;
  request.points_only = true;
  request.tail = tail;
  if (append_bucketed_grid(ctx.ws, ctx.max_surface_grid_points, ctx.services.size_bucket_cell, request,
                           out.position) != grid_build_status::done) {
    return false;
  }
  const std::span<int32_t> block = ctx.ws.array(run::ws_slot::surface_index).subspan(static_cast<std::size_t>(out.position));
  for (std::size_t k = 0; k < 6; ++k) out.box[k] = real_of(block[2 + k]);
  // The height words keep the file's range, unwidened.
  block[6] = word_of(d.height_low);
  block[7] = word_of(d.height_high);
  out.length = ctx.ws.get_ws_array_length(run::ws_slot::surface_index) - out.position - static_cast<int32_t>(tail.size());
  return true;
}

// Parameter words 10-15 of a piece.
void set_piece_words(current_surface_record& c, const radius_data& d, int32_t given) {
  c.word(10) = static_cast<float>(graph_mode(d));
  c.word(11) = static_cast<float>(given);
  if (d.radial) {
    c.word(12) = d.first_low, c.word(13) = d.first_high, c.word(14) = d.row_low, c.word(15) = d.row_high;
  } else {
    c.word(12) = d.row_low, c.word(13) = d.row_high, c.word(14) = d.first_low, c.word(15) = d.first_high;
  }
}

// Writes the records of a piece stored under its own number s.
void store_piece_records(surface_reader_context& ctx, surface_reader_call& call, int32_t s, int32_t type,
                         const piece_block& block, const radius_data& d, int32_t given) {
  surface_definition_state& state = *ctx.state;
  if (s == state.projection_cache_surface) state.projection_cache_surface = 0;
  current_surface_record c;
  c.word(grid_word::own_number) = static_cast<float>(s);
  set_piece_words(c, d, given);
  surface_header_view header;
  surface_parameter_view parameters;
  if (!surface_header_of(ctx.ws, s, header) || !surface_parameters_of(ctx.ws, s, parameters)) return;
  for (int w = 1; w <= surface_parameter_words; ++w) parameters.set_real(w, c.word(w));
  parameters.words[4] = block.length;
  if (header.is_defined() && ctx.services.update_region_surface_copies) {
    std::array<int32_t, surface_parameter_words> copy{};
    std::copy(parameters.words.begin(), parameters.words.end(), copy.begin());
    int32_t refreshed = 0;
    ctx.services.update_region_surface_copies(s, type, copy, refreshed);
    if (refreshed != 0) call.changed = 1;
    if (!surface_header_of(ctx.ws, s, header)) return;
  }
  header.words[0] = type;
  header.words[1] = call.display_flag;
  header.words[2] = block.position;
  header.words[4] = -1;
}

void report(surface_reader_context& ctx, std::string_view message) {
  run::write_message(ctx.io, message);
  run::report_input_error(ctx.io);
}

}  // namespace

void read_sd_radius_data(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  call.ask_before_overwrite = false;
  if (ctx.state == nullptr) return;
  std::string name;
  if (run::read_word(ctx.io, " name of data file:", name) != 0) return;
  name = name.substr(0, static_cast<std::size_t>(run::trimmed_length(name)));
  radius_data d;
  int32_t bad_line = 0;
  radius_read_status status = radius_read_status::cannot_open;
  {
    const data_file_source file(ctx.io.units, name);
    run::unit_lines lines(ctx.io.units, data_file_source::unit, run::max_formatted_line_bytes);
    // Three planes of floats and a bucket entry a point.
    if (file.is_open()) status = read_radius_data(lines, free_words(ctx.ws) / 5, d, bad_line);
  }
  switch (status) {
    case radius_read_status::done: break;
    case radius_read_status::cannot_open: return report(ctx, "error - cannot open input file");
    case radius_read_status::invalid_format: return report(ctx, "error - invalid format");
    case radius_read_status::too_large: return report(ctx, "error - radius data file is too large for the work space");
    // A short file is only reported: the run goes on.
    case radius_read_status::radii_short: return run::write_message(ctx.io, "error - read error for radii");
    case radius_read_status::row_short:
      return run::write_message(ctx.io, "error - read error on line " + run::format_integer(bad_line, 8));
  }
  const int32_t s = call.surface_number;
  const int32_t type = call.kind;
  const std::vector<row_run> pieces = radius_data_pieces(d);
  const int32_t p = static_cast<int32_t>(pieces.size());
  ctx.max_surface_grid_points = std::max<int32_t>(ctx.max_surface_grid_points, d.m * d.n);
  if (p == 0) return;  // nothing defined; the number stays as it was
  if (p == 1) {
    piece_block block;
    if (!append_piece(ctx, d, pieces[0], block)) {
      call.status = reader_status::invalid_input;
      return;
    }
    ctx.current = current_surface_record{};
    ctx.current.type = type;
    ctx.current.word(grid_word::own_number) = static_cast<float>(s);
    set_piece_words(ctx.current, d, s);
    call.position = block.position;
    call.integer_word5 = block.length;
    call.status = reader_status::complete;
    return;
  }
  if (int64_t{s} + p > std::numeric_limits<int32_t>::max() / surface_parameter_words ||
      !make_room_for_surfaces(ctx.ws, *ctx.state, s + p)) {
    return report(ctx, " error - surface definition number is too large for the work space");
  }
  // The list: its members in ws_slot::composite_surface_members, its own
  // 26-word block (the union box) before the pieces' blocks.
  const int32_t first_member = ctx.ws.get_ws_array_length(run::ws_slot::composite_surface_members);
  const int32_t list_position = ctx.ws.get_ws_array_length(run::ws_slot::surface_index);
  if (!ctx.ws.change_ws_array_length(run::ws_slot::composite_surface_members, p) ||
      !ctx.ws.change_ws_array_length(run::ws_slot::surface_index, list_block_words)) {
    call.status = reader_status::invalid_input;
    return;
  }
  {
    const std::span<int32_t> members = ctx.ws.array(run::ws_slot::composite_surface_members);
    for (int32_t k = 0; k < p; ++k) members[static_cast<std::size_t>(first_member + k)] = s + 1 + k;
    const std::span<int32_t> index = ctx.ws.array(run::ws_slot::surface_index);
    std::fill(index.begin() + list_position, index.begin() + list_position + list_block_words, 0);
  }
  std::array<float, 6> box{3.16e18f, -3.16e18f, 3.16e18f, -3.16e18f, 3.16e18f, -3.16e18f};
  for (int32_t k = 0; k < p; ++k) {
    piece_block block;
    if (!append_piece(ctx, d, pieces[static_cast<std::size_t>(k)], block)) {
      call.status = reader_status::invalid_input;
      return;
    }
    for (std::size_t a = 0; a < 6; a += 2) {
      box[a] = std::min(box[a], block.box[a]);
      box[a + 1] = std::max(box[a + 1], block.box[a + 1]);
    }
    store_piece_records(ctx, call, s + 1 + k, type, block, d, s);
  }
  const std::span<int32_t> index = ctx.ws.array(run::ws_slot::surface_index);
  for (std::size_t a = 0; a < 6; ++a) index[static_cast<std::size_t>(list_position) + 2 + a] = word_of(box[a]);
  ctx.current = current_surface_record{};
  ctx.current.set_type(surface_type::composite);
  ctx.current.word(composite_word::first_member) = static_cast<float>(first_member);
  ctx.current.word(composite_word::member_count) = static_cast<float>(p);
  ctx.current.word(10) = static_cast<float>(graph_mode(d));
  call.position = list_position;
  call.status = reader_status::complete;
}

}  // namespace hf::geometry
