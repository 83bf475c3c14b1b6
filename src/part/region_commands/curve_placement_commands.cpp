// The curve commands of the part phase (cur, curs, curf, cure, edge, patch):
// read and check the region and its 3D curve or surface, log one history
// entry and store the list 32 records for the curve placement pass (patch
// also a list 8 projection record for the face's interior).
#include "part/region_commands/curve_placement_commands.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <utility>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/surfaces/surface_records.h"
#include "part/index_space/index_progression.h"
#include "part/index_space/part_history.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_numbers.h"

namespace hf::part {
namespace {

// These are offsets from 0 into current_region, one less than a field number counted from 1. The
// bounds take offsets 0 to 5, and a splint record also uses 10 to 15 for its end tangents.
constexpr std::size_t curve_field = 6;
constexpr std::size_t code_field = 7;
constexpr std::size_t surface_field = 8;
constexpr std::size_t edge_field = 9;
constexpr std::size_t direction_field = 16;
constexpr std::size_t projection_type_field = 6;
// The surface parameters start right behind the type at offset 7, which leaves room for 20 words
// before this offset. More parameter words would run into it.
constexpr std::size_t projection_surface_field = 27;
// The surface type codes patch accepts; parse_patch refuses any other before it selects the
// surface.
constexpr int32_t patch_surface_types[] = {2, 7, 13, 16, 17, 18, 21, 22, 26, 29};

// The two whole numbers of a surface edge identifier "s.e" (8 characters).
bool split_edge_identifier(const std::string& word, int32_t& surface, int32_t& edge) {
  // Only the first keyword_length characters count. In "12.3" the dot is at 2 and the end at 4,
  // which gives surface 12 and edge 3. "12", ".3" and "12." are refused because the dot or one of
  // the numbers is missing.
  const std::string w = word.substr(0, std::min<std::size_t>(word.size(), run::keyword_length));
  const std::size_t dot = w.find('.');
  if (dot == std::string::npos || dot == 0) return false;
  // The edge number ends at the first blank behind the dot, so a blank-padded word decodes too.
  const std::size_t end = std::min(w.find(' ', dot + 1), w.size());
  if (end == dot + 1) return false;
  const auto decode = [](std::string_view text, int32_t& value) {
    run::number_value v;
    if (run::decode_number_by_kind(text, int(text.size()), run::number_kind_integer, v) != 0) return false;
    value = v.integer;
    return true;
  };
  // surface may already be set when the edge part fails, so the caller must not use either number
  // after false.
  return decode(std::string_view(w).substr(0, dot), surface) &&
         decode(std::string_view(w).substr(dot + 1, end - dot - 1), edge);
}

// The refusal's message and an input error; the command's status 1.
int32_t refuse_command(run::command_io& io, std::string_view message) {
  run::write_message(io, message);
  run::report_input_error(io);
  return 1;
}

// Writes only the six bounds; the caller must have filled the other fields of current_region. That
// lets the curs loop store many pieces while it changes nothing but the region. The result is true
// when the record was stored, the reverse of the 0 and 1 status of the commands.
bool append_record(region_list_context ctx, run::command_io& io, const region_bound_block& region) {
  std::copy(region.begin(), region.end(), ctx.space.current_region.begin());
  const region_list_status st = append_region_record(ctx, region_list::curve_regions, curve_region_fields);
  if (st == region_list_status::ok) return true;
  report_store_refusal(io, region_list_status_message(st));
  return false;
}

// Called once per command and before its first record, so a command that stores many records still
// makes a single history entry, and a refused entry stops it before anything is stored.
bool log_history(region_list_context ctx, run::command_io& io) {
  if (record_history_entry(ctx, static_cast<int32_t>(history_kind::region)) == history_status::ok) return true;
  report_store_refusal(io, " error - part history could not be extended");
  return false;
}

// edge  region  s.e
int32_t parse_edge(region_list_context ctx, run::command_io& io, const region_bound_block& region) {
  std::string word;
  if (run::read_keyword(io, " surface edge identifier:", word) != 0) return 1;
  int32_t surface = 0, edge = 0;
  if (!split_edge_identifier(word, surface, edge)) return refuse_command(io, " error - illegal edge identifier");
  // The sign is checked here because the split accepts any whole number. Whether the surface is
  // defined is not looked up in this function, unlike in parse_patch.
  if (surface < 1) return refuse_command(io, " error - surface definition number must be positive");
  part_index_space& space = ctx.space;
  std::copy(region.begin(), region.end(), space.current_region.begin());
  space.current_region[code_field] = static_cast<int32_t>(curve_region_code::edge);
  space.current_region[surface_field] = surface;
  space.current_region[edge_field] = edge;
  space.current_region[direction_field] = 0;
  reserve_region_records(ctx, 1, 1, curve_region_fields + 2);
  if (!log_history(ctx, io)) return 1;
  return append_record(ctx, io, region) ? 0 : 1;
}

// patch  face  surface
int32_t parse_patch(region_list_context ctx, run::command_io& io, const surface_command_services& services,
                    const region_bound_block& region) {
  int32_t surface = 0;
  if (!run::read_integer_value(io, " surface number:", surface)) return 1;
  if (surface < 1) return refuse_command(io, " error - surface definition number must be positive");
  geometry::surface_header_reader header;
  // The header is enough to check existence and type, so a missing or unsuitable surface is
  // refused with its own message before the full record is selected.
  if (!geometry::surface_header_of(std::as_const(ctx.ws), surface, header) || !header.is_defined()) {
    return refuse_command(io, " error - surface definition does not exist");
  }
  const int32_t type = header.type_code();
  if (std::find(std::begin(patch_surface_types), std::end(patch_surface_types), type) ==
      std::end(patch_surface_types)) {
    return refuse_command(io, " error - illegal surface type for patch");
  }
  geometry::current_surface_record s;
  int32_t n = surface;
  // The selection service may be unset, so it is tested before the call. Either failure ends the
  // command with status 1 and no message from here.
  if (!services.select_surface || services.select_surface(n, s) != geometry::reader_status::complete) return 1;
  part_index_space& space = ctx.space;
  std::copy(region.begin(), region.end(), space.current_region.begin());
  space.current_region[code_field] = static_cast<int32_t>(curve_region_code::patch);
  space.current_region[surface_field] = surface;
  space.current_region[direction_field] = 0;
  reserve_region_records(ctx, 1, 1, curve_region_fields + 2);
  if (!log_history(ctx, io) || !append_record(ctx, io, region)) return 1;
  // The projection record of the face's interior nodes.
  std::copy(region.begin(), region.end(), space.current_region.begin());
  // current_region still holds the curve record, so the bounds, type, parameters and surface
  // number are written over it. The type comes from the selected record s, not from the header.
  space.current_region[projection_type_field] = s.type;
  for (int w = 1; w <= geometry::surface_parameter_words; ++w) {
    // Words are numbered from 1, so word 1 lands at offset 7, right behind the type. They are
    // reals stored as bit patterns in integer fields.
    space.current_region[projection_type_field + std::size_t(w)] = std::bit_cast<int32_t>(s.word(w));
  }
  space.current_region[projection_surface_field] = surface;
  const region_list_status st =
      append_region_record(ctx, region_list::surface_projections, surface_command_record_fields);
  if (st == region_list_status::ok) return 0;
  report_store_refusal(io, region_list_status_message(st));
  return 1;
}

}  // namespace

int32_t parse_curve_assignment_command(region_list_context ctx, run::command_io& io, const std::string& keyword,
                                       const surface_command_services& services) {
  // curs has no code of its own: it keeps the code of cur and differs only in the split flag,
  // which cuts the region into pieces.
  curve_region_code code = curve_region_code::cur;
  if (run::keyword_is(keyword, "curf")) code = curve_region_code::curf;
  if (run::keyword_is(keyword, "cure")) code = curve_region_code::cure;
  if (run::keyword_is(keyword, "edge")) code = curve_region_code::edge;
  if (run::keyword_is(keyword, "patch")) code = curve_region_code::patch;
  const bool split = run::keyword_is(keyword, "curs");

  part_index_space& space = ctx.space;
  if (read_region(io, space, 0) != 0) return 1;
  const region_bound_block region = space.region_bounds;
  const progression_kind kind = classify_region_dimension(region);
  // patch and edge branch off before the curve number is read, because a surface number or an edge
  // identifier follows their region instead.
  if (code == curve_region_code::patch) {
    if (!kind.face) return refuse_command(io, " error - region must be face of the mesh");
    return parse_patch(ctx, io, services, region);
  }
  if (!kind.point && !kind.edge) return refuse_command(io, " error - region must be an edge or vertex");
  if (code == curve_region_code::edge) return parse_edge(ctx, io, region);

  int32_t curve = 0;
  if (!run::read_integer_value(io, " curve number:", curve)) return 1;
  if (curve < 1) return refuse_command(io, " error - 3D curve number must be positive");
  geometry::curve3d_reader record;
  // The curve must already be defined when the command is read; a number with no record is refused
  // here, not left for the placement pass.
  if (!geometry::curve3d_record_of(std::as_const(ctx.ws), curve, record) || !record.is_defined()) {
    return refuse_command(io, " error - 3D curve does not exist");
  }

  std::copy(region.begin(), region.end(), space.current_region.begin());
  space.current_region[curve_field] = curve;
  space.current_region[code_field] = static_cast<int32_t>(code);
  space.current_region[direction_field] = 0;
  // Finds the one direction in which the region extends; a region that got this far is a point or
  // an edge. For 1,2,3 to 5,2,3 it stops at d = 0, and for a single point it reaches 3.
  int d = 0;
  while (d < 3 && region[std::size_t(d)] == region[std::size_t(d + 3)]) ++d;
  // One piece per index step, so i from 1 to 5 gives 4. The d < 3 test comes first because a point
  // has no direction, and d + 3 would index past the bounds.
  const int32_t pieces = split && d < 3 ? region[std::size_t(d + 3)] - region[std::size_t(d)] : 1;
  reserve_region_records(ctx, pieces, 1, curve_region_fields + 2);
  if (record_history_entry(ctx, static_cast<int32_t>(history_kind::region)) != history_status::ok) {
    report_store_refusal(io, " error - part history could not be extended");
    return 1;
  }
  if (!split || d == 3) return append_record(ctx, io, region);
  // Neighbouring pieces share their end node: 1 to 5 becomes 1-2, 2-3, 3-4 and 4-5. The curve
  // number and code stay in current_region from above, and only the bounds change. A refused piece
  // ends the loop, and the pieces before it stay stored.
  for (int32_t a = region[std::size_t(d)]; a < region[std::size_t(d + 3)]; ++a) {
    region_bound_block piece = region;
    piece[std::size_t(d)] = a;
    piece[std::size_t(d + 3)] = a + 1;
    if (!append_record(ctx, io, piece)) return 1;
  }
  return 0;
}

// Reads and checks all options first, then stores one record for each index line along the chosen
// direction. Edges, faces and volumes are accepted; only a single node is refused.
int32_t parse_splint_command(region_list_context ctx, run::command_io& io) {
  part_index_space& space = ctx.space;
  if (read_region(io, space, 0) != 0) return 1;
  const region_bound_block region = space.region_bounds;
  if (classify_region_dimension(region).point) return refuse_command(io, " error - cannot splint 1 node");
  std::string word;
  if (run::read_keyword(io, " i,j, or k-direction:", word) != 0) return 1;
  int32_t direction = 0;
  if (run::keyword_is(word, "1") || run::keyword_is(word, "i")) direction = 1;
  if (run::keyword_is(word, "2") || run::keyword_is(word, "j")) direction = 2;
  if (run::keyword_is(word, "3") || run::keyword_is(word, "k")) direction = 3;
  if (direction == 0) return refuse_command(io, " error - illegal index direction");
  if (run::read_keyword(io, " end points derivative option:", word) != 0) return 1;
  // Forcing the word to two characters makes both tests below valid for any input. A lone "0"
  // becomes "0" and a blank and is refused, while anything behind the second character is ignored.
  word.resize(2, ' ');
  const auto is_option = [](char c) { return c == '0' || c == '1'; };
  if (!is_option(word[0]) || !is_option(word[1])) return refuse_command(io, " error - illegal cubic spline boundary condition");
  std::array<float, 6> tangents{};
  // Components that are not asked for keep this value and are stored with it.
  tangents.fill(1.0e30f);
  for (int e = 0; e < 2; ++e) {
    // A tangent is read only for an end whose digit is 1. With "01" the first end is skipped and
    // the x, y and z of the second go to entries 3 to 5.
    if (word[std::size_t(e)] != '1') continue;
    const std::string which = e == 0 ? "first" : "second";
    for (int c = 0; c < 3; ++c) {
      const std::string prompt = std::string(" ") + char('x' + c) + "-component of " + which + " tangent:";
      if (!run::read_real_value(io, prompt, tangents[std::size_t(3 * e + c)])) return 1;
    }
  }
  const std::size_t d = std::size_t(direction - 1);
  int32_t lines = 1;
  for (std::size_t a = 0; a < 3; ++a) {
    // The number of lines is the product of the node counts in the other two directions. For 1,1,1
    // to 4,3,2 along i it is 3 * 2 = 6, the same number of records the loops below store.
    if (a != d) lines *= region[a + 3] - region[a] + 1;
  }
  reserve_region_records(ctx, lines, 1, curve_region_fields + 2);
  if (!log_history(ctx, io)) return 1;
  // One record per index line across the direction, i outermost.
  region_bound_block line = region;
  const auto store = [&]() {
    // The full set of splint fields is written again for each line. append_record copies the
    // bounds once more, which changes nothing here.
    std::copy(line.begin(), line.end(), space.current_region.begin());
    space.current_region[code_field] = static_cast<int32_t>(curve_region_code::splint);
    // Subtracting '0' turns the option digit into the number 0 or 1; the check above has ruled out
    // other characters.
    space.current_region[surface_field] = word[0] - '0';
    space.current_region[edge_field] = word[1] - '0';
    for (std::size_t t = 0; t < 6; ++t) space.current_region[10 + t] = std::bit_cast<int32_t>(tangents[t]);
    space.current_region[direction_field] = direction;
    return append_record(ctx, io, line);
  };
  const auto range = [&](std::size_t a, int32_t& lo, int32_t& hi) {
    // The chosen direction gets the range 0 to 0, so its loop runs exactly once. The 0 is only a
    // counter and never reaches a record, because the inner loop skips that direction.
    lo = a == d ? 0 : region[a];
    hi = a == d ? 0 : region[a + 3];
  };
  int32_t ilo = 0, ihi = 0, jlo = 0, jhi = 0, klo = 0, khi = 0;
  range(0, ilo, ihi);
  range(1, jlo, jhi);
  range(2, klo, khi);
  for (int32_t i = ilo; i <= ihi; ++i) {
    for (int32_t j = jlo; j <= jhi; ++j) {
      for (int32_t k = klo; k <= khi; ++k) {
        const std::array<int32_t, 3> at{i, j, k};
        for (std::size_t a = 0; a < 3; ++a) {
          // line keeps the full range of the region along the chosen direction; the other two are
          // pinned to one node. In the example above the first line is 1,1,1 to 4,1,1 and the
          // second 1,1,2 to 4,1,2.
          if (a == d) continue;
          line[a] = at[a];
          line[a + 3] = at[a];
        }
        if (!store()) return 1;
      }
    }
  }
  return 0;
}

namespace block_commands {

part_command_answer curve_assignment_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
  part_phase_state& st = ctx.state;
  if (parse_curve_assignment_command({ctx.rc.ws, st.lists, st.space}, ctx.rc.io, keyword, ctx.surface_commands) == 0) {
    st.index_picture_state = 1;
    st.mesh_stale_flag = 1;
    st.elm_selection_count = 0;
  }
  return part_command_answer::taken;
}

// The answer is taken even when the parser fails, since the keyword was recognised and no other
// handler should get it. The state marks change only on status 0, so a refused command leaves the
// mesh flag and the element selection count as they were.
part_command_answer splint_command(part_loop_context& ctx, const std::string&, int32_t) {
  part_phase_state& st = ctx.state;
  if (parse_splint_command({ctx.rc.ws, st.lists, st.space}, ctx.rc.io) == 0) {
    st.index_picture_state = 1;
    st.mesh_stale_flag = 1;
    st.elm_selection_count = 0;
  }
  return part_command_answer::taken;
}

}  // namespace block_commands
}  // namespace hf::part
