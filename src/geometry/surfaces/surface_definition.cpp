// The sd command's body: the keyword table of the surface types, define_surface
// (type reader, overwrite question, storing the records, refreshing region
// copies) and the clearing of a definition by delsd.
#include "geometry/surfaces/surface_definition.h"

#include <algorithm>
#include <cmath>

#include "geometry/nurbs/iges_surface_definitions.h"
#include "geometry/surfaces/curve_built_surfaces.h"
#include "geometry/surfaces/stl_reader.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::geometry {
namespace {

// A type of a later release: refused by name.
void refuse_unavailable_type(surface_reader_context& ctx, surface_reader_call& call) {
  // define_surface pads the keyword to eight characters, so the trailing blanks are cut here to
  // keep a gap out of the middle of the message.
  const std::string_view k(call.keyword);
  refuse_surface(ctx, call,
                 " error - surface type " + std::string(k.substr(0, static_cast<std::size_t>(run::trimmed_length(k)))) +
                     " is not available in this version",
                 reader_status::invalid_input);
}

// The surface types of sd, tried in this order; the first row whose keyword
// equals the typed one (its first eight characters) reads the type. Rows
// marked grid store the surface's own number in parameter word 4.
struct surface_keyword_row {
  std::string_view keyword;
  surface_reader reader;
  // Handed to the reader as call.kind, so that one reader can serve several keywords: stl passes 1
  // and bstl 2, and read_sd_stl takes the binary form on 2. Where rows share a reader and a kind,
  // as crx, cry and crz do, only call.keyword tells them apart.
  int32_t kind;
  bool grid;
};

constexpr surface_keyword_row surface_keywords[] = {
    // keyword    reader                     kind grid    lives in
    {"pr", read_sd_parabola, 0, false},              // analytic_surfaces.cpp
    {"function", read_sd_function, 0, true},         // function_surfaces.cpp
    {"cr", read_sd_curve_revolution, 0, false},      // curve_surfaces.cpp
    {"crx", read_sd_curve_revolution, 0, false},
    {"cry", read_sd_curve_revolution, 0, false},
    {"crz", read_sd_curve_revolution, 0, false},
    {"cp", read_sd_cp, 0, false},                    // curve_surfaces.cpp
    {"sp", define_sphere_surface, 0, false},         // analytic_surfaces.cpp
    {"sphe", define_sphere_surface, 0, false},
    {"er", read_sd_ellipsoid, 0, false},             // analytic_surfaces.cpp
    {"mesh", read_sd_mesh, 0, true},                 // point_table_surfaces.cpp
    {"plan", define_plane_surface, 1, false},        // plane_surfaces.cpp
    {"plane", define_plane_surface, 1, false},
    {"xyplan", define_plane_surface, 2, false},
    {"yxplan", define_plane_surface, 2, false},
    {"yzplan", define_plane_surface, 3, false},
    {"zyplan", define_plane_surface, 3, false},
    {"xzplan", define_plane_surface, 4, false},
    {"zxplan", define_plane_surface, 4, false},
    {"sds", read_sd_sds, 0, false},                  // composite_surfaces.cpp
    {"cy", define_cylinder_surface, 1, false},       // analytic_surfaces.cpp
    {"cyli", define_cylinder_surface, 1, false},
    {"xcy", define_cylinder_surface, 2, false},
    {"ycy", define_cylinder_surface, 3, false},
    {"zcy", define_cylinder_surface, 4, false},
    {"cone", read_sd_cone, 0, false},                // analytic_surfaces.cpp
    {"cn2p", read_sd_cone, 0, false},
    {"rule2d", read_sd_rule2d, 0, true},             // ruled_curve_surface.cpp
    {"rule3d", define_ruled_surface_3d, 1, true},    // ruled_3d_surface.cpp
    {"crule3d", define_ruled_surface_3d, 2, true},
    {"ts", read_sd_torus, 0, false},                 // torus_surface.cpp
    {"toru", read_sd_torus, 0, false},
    {"pl3", read_sd_pl3, 0, false},                  // plane_surfaces.cpp
    {"pl3o", read_sd_pl3, 0, false},
    {"nurbs", read_sd_nurbs, 0, true},               // nurbs/iges_surface_definitions.cpp
    {"swept", read_sd_swept, 0, true},               // swept_surfaces.cpp
    {"igess", read_sd_igess, 0, true},               // nurbs/iges_surface_definitions.cpp
    {"iplan", read_sd_iplan, 0, false},              // plane_surfaces.cpp
    {"igesp", read_sd_igesp, 0, false},              // nurbs/iges_surface_definitions.cpp
    {"intp", define_interpolated_surface, 0, true},  // interpolated_surfaces.cpp
    {"pipe", define_pipe_surface, 0, true},          // pipe_surfaces.cpp
    {"blend3", define_blend_surface, 3, true},       // blended_surfaces.cpp
    {"blend4", define_blend_surface, 4, true},
    {"face", read_sd_face, 0, false},
    {"csps", read_sd_csps, 0, true},                 // bspline_surfaces.cpp
    {"bsps", read_sd_bspline, 0, true},
    {"nrbs", read_sd_bspline, 1, true},
    {"jpl", read_sd_radius_data, 60, false},         // radius_data_surfaces.cpp
    {"jplm", read_sd_radius_data, 7, false},
    {"vaz", read_sd_radius_data, 60, false},
    {"stl", read_sd_stl, 1, true},                   // stl_reader.cpp
    {"bstl", read_sd_stl, 2, true},
};

// Returns a pointer into the constant table, which stays valid for the whole run, or null for an
// unknown keyword; define_surface turns the null into the error message.
const surface_keyword_row* find_surface_keyword(const std::string& keyword) {
  for (const surface_keyword_row& row : surface_keywords) {
    if (run::keyword_is(keyword, row.keyword)) return &row;
  }
  return nullptr;
}

enum class overwrite_answer { yes, no, ended };

// Asks until the answer is a yes or a no. A failed read, or a run marked as ended after an illegal
// answer, gives ended, which the caller must keep apart from no.
overwrite_answer ask_overwrite(run::command_io& io) {
  for (;;) {
    std::string answer;
    if (run::read_keyword(io, " overwrite old surface (YES or NO)?", answer) != 0) return overwrite_answer::ended;
    if (run::keyword_is(answer, "n") || run::keyword_is(answer, "no")) return overwrite_answer::no;
    if (run::keyword_is(answer, "y") || run::keyword_is(answer, "yes")) return overwrite_answer::yes;
    // These two words are neither an answer nor an error: the question is put again without a
    // warning and without counting an input error.
    if (run::keyword_is(answer, "poor") || run::keyword_is(answer, "disp")) continue;
    run::write_message(io, " warning - illegal response");
    run::report_input_error(io);
    // Without this test the loop would go on asking after the run has been ended.
    if (io.run_ended) return overwrite_answer::ended;
  }
}

}  // namespace

// A face surface is only recorded here; the end of the part builds it, so
// sd stores nothing now.
void read_sd_face(surface_reader_context& ctx, surface_reader_call& call) {
  // This status also stands when the service takes the face: anything but complete makes
  // define_surface return before it writes the header or the parameters. Only the refusal replaces
  // it, with invalid_input.
  call.status = reader_status::input_ended;
  if (ctx.services.define_face_surface) ctx.services.define_face_surface(ctx.io, call.surface_number);
  else refuse_unavailable_type(ctx, call);
}

bool read_surface_value(surface_reader_context& ctx, std::string_view prompt, float& value) {
  return run::read_real_value(ctx.io, prompt, value);
}

// Writes the message, reports the input error and sets the status, but does not leave the reader:
// the caller has to return by itself after the call.
void refuse_surface(surface_reader_context& ctx, surface_reader_call& call, std::string_view message,
                    reader_status status) {
  run::write_message(ctx.io, message);
  run::report_input_error(ctx.io);
  call.status = status;
}

// Scales the axis in words 4 to 6 of the current record to unit length and marks the call
// complete; a refused axis leaves the words as read. An axis of 0, 3, 4 gives s = 25 and length 5,
// and is stored as 0, 0.6, 0.8.
bool normalise_surface_axis(surface_reader_context& ctx, surface_reader_call& call) {
  current_surface_record& c = ctx.current;
  const float s = c.word(4) * c.word(4) + c.word(5) * c.word(5) + c.word(6) * c.word(6);
  // The guard is compared with the squared length, before the root is taken. The negated form also
  // refuses a NaN, for which every comparison is false.
  if (!(s > relative_zero_guard)) {
    refuse_surface(ctx, call, " error - zero length of axis in surface definition", reader_status::invalid_input);
    return false;
  }
  const float length = std::sqrt(s);
  for (int w = 4; w <= 6; ++w) c.word(w) /= length;
  call.status = reader_status::complete;
  return true;
}

// Prompt k fills word k + 1, so the first three prompts must ask for the point and the last three
// for the axis. When a read fails, call.status keeps the value the reader gave it beforehand, and
// the words already read stay in the current record only.
bool read_point_and_axis(surface_reader_context& ctx, surface_reader_call& call,
                         std::span<const std::string_view, 6> prompts) {
  for (int k = 0; k < 6; ++k) {
    if (!read_surface_value(ctx, prompts[static_cast<std::size_t>(k)], ctx.current.word(1 + k))) return false;
  }
  return normalise_surface_axis(ctx, call);
}

// Appends the grid to the work space and receives its place in call.position, which define_surface
// later puts into the header. Success does not set call.status, so the reader has to mark the call
// complete itself; failure sets invalid_input without a message from here.
bool store_surface_grid(surface_reader_context& ctx, surface_reader_call& call, const bucketed_grid_request& request) {
  if (append_bucketed_grid(ctx.ws, ctx.max_surface_grid_points, ctx.services.size_bucket_cell, request,
                           call.position) != grid_build_status::done) {
    call.status = reader_status::invalid_input;
    return false;
  }
  // The clearing must come before define_surface writes the surface's own number, since that word
  // lies among these twelve.
  for (int w = 1; w <= 12; ++w) ctx.current.word(w) = 0.0f;
  return true;
}

// A negative number is checked by its magnitude, so -5 tests curve 5; the caller's value keeps its
// sign. The range is tested before the store is asked for the curve, and a curve with fewer than
// two points counts as not defined.
bool check_2d_curve_number(surface_reader_context& ctx, surface_reader_call& call, int32_t number) {
  const int32_t n = number < 0 ? -number : number;
  if (n < 1) {
    refuse_surface(ctx, call, " error - 2D curve definition number must greater than 0", reader_status::out_of_range);
    return false;
  }
  if (n > ctx.curves.curve2d_count) {
    refuse_surface(ctx, call, " error - 2D curve definition number is too large", reader_status::out_of_range);
    return false;
  }
  const curve_2d_store store(ctx.ws, ctx.curves);
  if (store.point_count(n) < 2) {
    refuse_surface(ctx, call, " error - numbered line is not defined", reader_status::out_of_range);
    return false;
  }
  return true;
}

// Reads a complete definition into ctx.current first and copies it to the stored record of surface
// n only after the reader has reported complete and any overwrite question was answered with yes.
// On every earlier return changed stays 0.
void define_surface(surface_reader_context& ctx, surface_definition_state& state, int32_t n, int32_t& changed) {
  changed = 0;
  run::command_io& io = ctx.io;
  const bool typed = !io.reads_from_file();
  const int32_t display_flag = (io.phase_word == 2 || io.phase_word == 3) && typed ? 2 : 0;
  // Done before anything is read, so the cached surface is forgotten even when the new definition
  // is then refused.
  if (n == state.projection_cache_surface) state.projection_cache_surface = 0;
  surface_header_view header;
  surface_parameter_view parameters;
  if (!surface_header_of(ctx.ws, n, header) || !surface_parameters_of(ctx.ws, n, parameters)) return;
  // Only typed input can lead to the overwrite question; a command file replaces a defined surface
  // without being asked.
  const bool redefinition = header.is_defined() && typed;
  // Copies by value, because the views point into the work space and may no longer be valid once a
  // reader has run. They serve to put the old definition back when the answer is no.
  std::array<int32_t, surface_header_words> saved_header{};
  std::array<int32_t, surface_parameter_words> saved_parameters{};
  std::copy(header.words.begin(), header.words.end(), saved_header.begin());
  std::copy(parameters.words.begin(), parameters.words.end(), saved_parameters.begin());

  // Starts from a fresh record, so that words a reader does not set cannot carry over from the
  // surface defined before.
  ctx.current = current_surface_record{};
  std::string keyword;
  if (run::read_keyword(io, " surface type:", keyword) != 0) return;
  surface_reader_call call;
  call.keyword = run::pad_right(keyword, 8);
  call.display_flag = display_flag;
  call.surface_count = state.surface_count;
  call.surface_number = n;
  const surface_keyword_row* row = find_surface_keyword(call.keyword);
  if (row == nullptr) {
    // Only the first four characters are shown: an unknown abcdef is reported as abcd.
    run::write_message(io, " error - unknown surface type: " + call.keyword.substr(0, 4));
    run::report_input_error(io);
    return;
  }
  call.kind = row->kind;
  // Must be set before the reader is called, as the readers get the definition state only through
  // the context.
  ctx.state = &state;
  row->reader(ctx, call);
  if (call.status != reader_status::complete) return;

  // The question comes after the whole definition has been read, so in the input the answer
  // follows the data of the type. A reader can switch it off through ask_before_overwrite.
  if (redefinition && call.ask_before_overwrite) {
    const overwrite_answer answer = ask_overwrite(io);
    if (answer == overwrite_answer::ended) return;
    // The readers may have grown the work space: the views are fetched again.
    if (!surface_header_of(ctx.ws, n, header) || !surface_parameters_of(ctx.ws, n, parameters)) return;
    if (answer == overwrite_answer::no) {
      std::copy(saved_header.begin(), saved_header.end(), header.words.begin());
      std::copy(saved_parameters.begin(), saved_parameters.end(), parameters.words.begin());
      return;
    }
  }
  // Has to follow the reader, which may have zeroed this word, and precede the loop that copies
  // the current record to the store. As a 32-bit real the number is exact up to 16777216.
  if (row->grid) ctx.current.word(grid_word::own_number) = static_cast<float>(n);
  // Needed also when no question was asked: those views still date from before the reader ran.
  if (!surface_header_of(ctx.ws, n, header) || !surface_parameters_of(ctx.ws, n, parameters)) return;
  for (int w = 1; w <= surface_parameter_words; ++w) parameters.set_real(w, ctx.current.word(w));
  // Word 5 then holds a plain integer instead of a real, so this must come after the loop, which
  // would overwrite it. A negative value means that the reader gave none.
  if (call.integer_word5 >= 0) parameters.words[4] = call.integer_word5;
  changed = call.changed;
  // The header still holds the old type here, so the test asks whether the surface was defined
  // before; a first definition refreshes no region copies.
  if (header.is_defined() && state.services.update_region_surface_copies) {
    // The service gets a copy of its own rather than a view, which would dangle if the work space
    // moved during the call.
    const std::array<int32_t, surface_parameter_words> copy = [&parameters] {
      std::array<int32_t, surface_parameter_words> w{};
      std::copy(parameters.words.begin(), parameters.words.end(), w.begin());
      return w;
    }();
    int32_t refreshed = 0;
    state.services.update_region_surface_copies(n, ctx.current.type, copy, refreshed);
    // Only ever raises the flag, so a change reported by the reader is not lost when no region
    // record was updated.
    if (refreshed != 0) changed = 1;
    if (!surface_header_of(ctx.ws, n, header)) return;
  }
  header.words[0] = ctx.current.type;
  header.words[1] = display_flag;
  header.words[2] = call.position;
  // Without an entity number the fourth header word keeps what it held before.
  if (call.entity_number >= 0) header.words[3] = call.entity_number;
  header.words[4] = call.iges_level;
  // Comes last, when header and parameters both hold the new definition.
  if (display_flag == 2 && state.services.show_new_surface) state.services.show_new_surface();
}

// With n at 0 the number is prompted for and handed back through n; any other n goes straight to
// the lookup, whose failure is refused in the same way as an undefined surface.
reader_status select_surface_for_projection(run::command_io& io, run::work_space& ws,
                                            const surface_definition_state& state, int32_t& n,
                                            current_surface_record& current) {
  const auto refuse = [&io] {
    run::write_message(io, " error - non-existent surface requested");
    run::report_input_error(io);
    return reader_status::invalid_input;
  };
  if (n == 0) {
    if (!run::read_integer_value(io, " surface definition number:", n)) return reader_status::input_ended;
    if (n < 1 || n > state.surface_count) return refuse();
  }
  surface_header_view header;
  surface_parameter_view parameters;
  if (!surface_header_of(ws, n, header) || !surface_parameters_of(ws, n, parameters)) return refuse();
  current.type = header.words[0];
  if (current.type <= 0) return refuse();
  // For these two types only the own number is set, and the other words of current stay as the
  // caller passed them; every other type has all its parameter words copied.
  if (header.type() == surface_type::function || header.type() == surface_type::mesh) {
    current.word(grid_word::own_number) = static_cast<float>(n);
  } else {
    for (int w = 1; w <= surface_parameter_words; ++w) current.word(w) = parameters.real(w);
  }
  return reader_status::complete;
}

// Zeroes the header and parameter words, after which select_surface_for_projection refuses the
// surface because its type is 0. Grid data in the work space and copies in region records are not
// touched, and a number out of range is ignored.
void delete_surface(run::work_space& ws, const surface_definition_state& state, int32_t n) {
  if (n < 1 || n > state.surface_count) return;
  surface_header_view header;
  surface_parameter_view parameters;
  if (surface_header_of(ws, n, header)) std::fill(header.words.begin(), header.words.end(), 0);
  if (surface_parameters_of(ws, n, parameters)) std::fill(parameters.words.begin(), parameters.words.end(), 0);
}

}  // namespace hf::geometry
