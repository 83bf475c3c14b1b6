// The bulk IGES commands of the second common set (see the header): they read
// and check their numbers, size the surface tables and call the creators of
// the surface definitions and the 3D curve command.
#include "commands/geometry_import/iges_import_commands.h"

#include <algorithm>
#include <limits>

#include "commands/command_context.h"
#include "commands/geometry_import/iges_file_commands.h"
#include "commands/wiring/surface_definition_wiring.h"
#include "geometry/nurbs/iges_curve_evaluation.h"
#include "geometry/nurbs/iges_entity_preparation.h"
#include "geometry/nurbs/iges_entity_selection.h"
#include "geometry/nurbs/iges_evaluation_state.h"
#include "geometry/nurbs/iges_surface_definitions.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::commands {
namespace {

// One number at its prompt; false at the end of the input.
bool read_integer(run::command_io& io, std::string_view prompt, int32_t& n) {
  // The float is only scratch that read_number asks for; callers get the integer form in n, and a
  // zero return is what counts as success.
  float real = 0;
  return run::read_number(io, prompt, real, n) == 0;
}

// The texts of one range command.
struct range_texts {
  // Filled by position, so the order matters. Both refusals start " error - ", then what, " number
  // " and the number; beyond follows with its own blanks at both ends, as in "NURBS number 9
  // exceeds the number of NURBS 5".
  std::string_view first_prompt, last_prompt, what, beyond;
};

// Reads first and last, each checked against 1 and count as soon as it is
// read, then the first surface number; false after an error or the end of
// the input.
bool read_range(run::command_io& io, const range_texts& t, int32_t count, int32_t& first, int32_t& last,
                int32_t& surface) {
  // Reports the refusal itself, so callers just return. With a count of 0 every number is refused,
  // since nothing can be both at least 1 and at most 0.
  const auto check = [&](int32_t n) {
    if (n < 1) {
      run::report_input_error(io, std::string(" error - ") + std::string(t.what) + " number " + run::format_integer(n, 8) +
                           " must be positive");
      return false;
    }
    if (n > count) {
      run::report_input_error(io, std::string(" error - ") + std::string(t.what) + " number " + run::format_integer(n, 8) +
                           std::string(t.beyond) + run::format_integer(count, 8));
      return false;
    }
    return true;
  };
  // Short-circuiting keeps the order prompt, read, check: a refused first number leaves the last
  // and surface numbers unread in the input.
  if (!read_integer(io, t.first_prompt, first) || !check(first)) return false;
  if (!read_integer(io, t.last_prompt, last) || !check(last)) return false;
  // The surface number has no upper limit here, because the tables can grow;
  // make_room_for_surfaces decides whether it fits.
  if (!read_integer(io, " first surface definition number:", surface)) return false;
  if (surface < 1) {
    run::report_input_error(io, " error - surface definition number must be positive");
    return false;
  }
  return true;
}

// Lengthens the surface tables to n surfaces and raises the count; false when
// the work space could not give the words.
bool make_room_for_surfaces(command_context& cc, int64_t n) {
  run::work_space& ws = cc.run.ws;
  geometry::surface_definition_state& state = cc.surface_definitions;
  // Existing surface numbers need no new room. The count never falls, so defining into low numbers
  // keeps the higher surfaces.
  if (n <= state.surface_count) return true;
  // Each new length is the larger of the need for n surfaces and the present length, so neither
  // array is ever shortened. The products are formed in 64 bits because n comes from user input.
  const int64_t parameters = std::max<int64_t>(int64_t{geometry::surface_parameter_words} * n,
                                               ws.get_ws_array_length(run::ws_slot::surface_parameters));
  const int64_t headers = std::max<int64_t>(int64_t{geometry::surface_header_words} * n,
                                            ws.get_ws_array_length(run::ws_slot::surface_table));
  // Free words beyond the used end, measured to the reserved length when that is larger than the
  // present one.
  const int64_t limit = std::max(ws.length(), ws.reserved_length()) - ws.ws_used_end();
  // Both arrays grow out of the same free space, so their growth is added before the test:
  // parameters from 100 to 160 words and headers from 20 to 50 need 90 free words. The first test
  // also keeps the parameter length within 32 bits.
  if (parameters > std::numeric_limits<int32_t>::max() ||
      parameters - ws.get_ws_array_length(run::ws_slot::surface_parameters) + headers -
              ws.get_ws_array_length(run::ws_slot::surface_table) >
          limit) {
    run::report_input_error(cc.run.io, " error - surface definition number is too large for the work space");
    return false;
  }
  // The two lengths are requested first and grow_ws_arrays then acts on them. Any failure leaves
  // surface_count as it was, so the count never promises surfaces without table space.
  if (!ws.set_ws_array_length(run::ws_slot::surface_parameters, parameters) ||
      !ws.set_ws_array_length(run::ws_slot::surface_table, headers) || !ws.grow_ws_arrays()) {
    return false;
  }
  // The cast cannot lose digits: the parameter length, a multiple of n, has already passed the
  // 32-bit limit.
  state.surface_count = static_cast<int32_t>(n);
  return true;
}

// Common body of nurbsd, igessd and igespd, which differ in kind, texts and count. All input is
// read before the tables are touched, so a refused number or transformation leaves them unchanged.
handled_code surfaces_from_range(command_context& cc, geometry::iges_surface_kind kind, const range_texts& texts,
                                 int32_t count) {
  run::command_io& io = cc.run.io;
  int32_t first = 0, last = 0, surface = 0;
  if (!read_range(io, texts, count, first, last, surface)) return handled_code::taken;
  // Starts as the identity: three zero offsets, then a unit 3 by 3 matrix.
  std::array<float, 12> t{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (!read_definition_transformation(cc, io, t)) return handled_code::taken;
  // The argument is the last surface number, not a count: entities 3 to 7 placed from surface 10
  // on fill 10 to 14, and 10 + 7 - 3 = 14. The sum starts in 64 bits so that a huge surface number
  // cannot overflow it.
  if (!make_room_for_surfaces(cc, int64_t{surface} + last - first)) return handled_code::taken;
  // The creator takes 20 words; the transformation fills the first 12 and the other 8 stay zero.
  std::array<float, 20> buffer{};
  std::copy(t.begin(), t.end(), buffer.begin());
  geometry::surface_reader_context ctx = surface_reader_context_of(cc);
  geometry::create_iges_surface_definitions(ctx, cc.surface_definitions, kind, buffer, surface, first, last);
  return handled_code::picture_changed;
}

// The curves of one range as 3D curves from curve on; a curve that another
// entity uses (directory word 13) is skipped and keeps its number unused.
void import_curves(command_context& cc, int32_t first, int32_t last, int32_t curve, bool skip_used) {
  // The transformation is not an argument: both callers put it into curves_3d.bulk_transformation
  // before they call.
  run::command_io& io = cc.run.io;
  if (!io.reads_from_file()) run::write_message(io, " Creating 3D Curve Number      ");
  // Both numbers advance even when a curve is skipped, so their distance stays fixed: with first 4
  // and curve 20, skipping entity 5 gives 4 to 20 and 6 to 22. Each curve takes two calls, the
  // first with the 3D curve number and the second with the IGES sequence number. Their results are
  // dropped, so only a run end stops the loop early.
  for (int32_t k = first; k <= last && !io.run_ended; ++k, ++curve) {
    // Set by iges, which takes whatever the file holds; igescd passes false, so a curve named by
    // the user is created even if another entity uses it.
    if (skip_used) {
      const geometry::iges_evaluation_context ic = geometry::make_iges_context(
          cc.run.ws, io, cc.surface_definitions.iges_evaluation, cc.run.settings.import_options.iges_repair_option);
      if (geometry::get_iges_curve_dir_word_13(ic, k) != 0) continue;
    }
    (void)geometry::define_3d_curve(cc.run, cc.curves_3d, cc.expressions, cc.curves_2d, "igescd  ", curve, 0);
    (void)geometry::define_3d_curve(cc.run, cc.curves_3d, cc.expressions, cc.curves_2d, "igcs    ", k, 0);
  }
}

}  // namespace

// The count is taken at each call, so the upper limit follows the entity tables as they stand,
// including files read since the last command.
handled_code nurbs_surfaces_command(command_context& cc, const std::string&) {
  return surfaces_from_range(cc, geometry::iges_surface_kind::nurbs,
                             {" first NURBS number:", " last NURBS number:", "NURBS", " exceeds the number of NURBS "},
                             geometry::count_iges_entities(cc.run.ws).nurbs);
}

// Numbers run from 1 within the entity kind, so IGES surface 1 and NURBS 1 are different entities.
handled_code iges_surfaces_command(command_context& cc, const std::string&) {
  return surfaces_from_range(
      cc, geometry::iges_surface_kind::surface,
      {" first IGES surface number:", " last IGES surface number:", "IGES surface", " exceeds the maximum of "},
      geometry::count_iges_entities(cc.run.ws).surfaces);
}

handled_code iges_planes_command(command_context& cc, const std::string&) {
  return surfaces_from_range(
      cc, geometry::iges_surface_kind::plane,
      {" first IGES plane number:", " last IGES plane number:", "IGES plane", " exceeds the number of IGES plane "},
      geometry::count_iges_entities(cc.run.ws).planes);
}

// Reads its range itself rather than through read_range: it also refuses a last number below the
// first, and its messages use 6 columns.
handled_code iges_curves_command(command_context& cc, const std::string&) {
  run::command_io& io = cc.run.io;
  const int32_t count = geometry::count_iges_entities(cc.run.ws).curves;
  // True means refused and reported, the opposite sense of the check in read_range.
  const auto beyond = [&](int32_t n) {
    if (n <= count) return false;
    run::report_input_error(io, " error - IGES curve sequence number " + run::format_integer(n, 6) + " exceeds maximum " +
                         run::format_integer(count, 6));
    return true;
  };
  int32_t first = 0, last = 0, curve = 0;
  if (!read_integer(io, " first IGES curve sequence number:", first)) return handled_code::taken;
  if (first < 1) {
    run::report_input_error(io, " error - IGES curve sequence number " + run::format_integer(first, 6) + " must be positive");
    return handled_code::taken;
  }
  if (beyond(first)) return handled_code::taken;
  if (!read_integer(io, " last IGES curve sequence number:", last)) return handled_code::taken;
  // Equal numbers pass and select a single curve. This test comes before the upper limit, so a
  // last number below first is reported as too small.
  if (last < first) {
    run::report_input_error(io, " error - IGES curve sequence number " + run::format_integer(last, 6) + " too small");
    return handled_code::taken;
  }
  if (beyond(last)) return handled_code::taken;
  if (!read_integer(io, " first 3D curve definition number:", curve)) return handled_code::taken;
  if (curve < 1) {
    run::report_input_error(io, " error - curve definition number must be positive");
    return handled_code::picture_changed;
  }
  // A reference, so the transformation is read straight into the state shared with the curve
  // definitions; iges reads into a local array and copies it later.
  geometry::definition_transformation& t = cc.curves_3d.bulk_transformation;
  if (!read_definition_transformation(cc, io, t)) return handled_code::taken;
  import_curves(cc, first, last, curve, false);
  return handled_code::picture_changed;
}

// Everything is read and checked before the file is opened, so an input error adds no entities to
// the lists.
handled_code iges_import_command(command_context& cc, const std::string&) {
  run::command_io& io = cc.run.io;
  std::string name;
  if (run::read_word(io, " IGES file name:", name) != 0) return handled_code::taken;
  int32_t surface = 0, curve = 0;
  if (!read_integer(io, " first surface definition number:", surface)) return handled_code::taken;
  if (surface < 1) {
    run::report_input_error(io, " error - surface definition number must be positive");
    return handled_code::taken;
  }
  if (!read_integer(io, " first 3D curve definition number:", curve)) return handled_code::taken;
  if (curve < 1) {
    run::report_input_error(io, " error - curve definition number must be positive");
    return handled_code::taken;
  }
  std::array<float, 12> t{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (!read_definition_transformation(cc, io, t)) return handled_code::taken;
  io::iges_read_ranges r;
  // A failed read has already been reported, so nothing is added here.
  if (read_iges_file_into_lists(cc, name, r) != 0) return handled_code::taken;
  // Ranges include both ends, so 6 to 8 gives 3. A range whose last number is below its first
  // counts as 0.
  const int32_t nurbs = std::max(0, r.nurbs_last - r.nurbs_first + 1);
  const int32_t surfaces = std::max(0, r.surface_last - r.surface_first + 1);
  const int32_t planes = std::max(0, r.plane_last - r.plane_first + 1);
  // A file without surfaces leaves the surface tables alone and goes on to its curves.
  if (nurbs + surfaces + planes > 0) {
    // Room for all three kinds is made at once. With 3 NURBS, 2 surfaces and 1 plane from surface
    // 10 on, the last number is 10 - 1 + 6 = 15: NURBS take 10 to 12, surfaces 13 and 14, the
    // plane 15. If there is no room, the command ends before any curve is made, while the entities
    // read stay in the lists.
    if (!make_room_for_surfaces(cc, int64_t{surface} - 1 + nurbs + surfaces + planes)) return handled_code::taken;
    std::array<float, 20> buffer{};
    std::copy(t.begin(), t.end(), buffer.begin());
    geometry::surface_reader_context ctx = surface_reader_context_of(cc);
    using geometry::iges_surface_kind;
    if (nurbs > 0) {
      geometry::create_iges_surface_definitions(ctx, cc.surface_definitions, iges_surface_kind::nurbs, buffer,
                                                surface, r.nurbs_first, r.nurbs_last);
    }
    // The creator before may have ended the run, so each later step tests run_ended first.
    if (surfaces > 0 && !io.run_ended) {
      geometry::create_iges_surface_definitions(ctx, cc.surface_definitions, iges_surface_kind::surface, buffer,
                                                surface + nurbs, r.surface_first, r.surface_last);
    }
    if (planes > 0 && !io.run_ended) {
      geometry::create_iges_surface_definitions(ctx, cc.surface_definitions, iges_surface_kind::plane, buffer,
                                                surface + nurbs + surfaces, r.plane_first, r.plane_last);
    }
  }
  if (r.curve_last >= r.curve_first && !io.run_ended) {
    // Curves get the same transformation as the surfaces; it is stored only when the file brought
    // curves, otherwise the previous one stays.
    cc.curves_3d.bulk_transformation = t;
    import_curves(cc, r.curve_first, r.curve_last, curve, true);
  }
  return handled_code::picture_changed;
}

namespace {

// The evaluation over the tables as the reader has them, with selections of
// its own (the reader's calls come between the run's look-ups).
bool set_up_circular_arc(std::span<double, 10> v) { return geometry::prepare_arc(v); }
bool set_up_conic_arc(int32_t& kind, std::span<double, 16> v) { return geometry::prepare_conic(kind, v); }
// Adapts the argument order: the number of points is taken from the size of t, so the caller must
// size t to one parameter per point.
void chord_length_parameters(std::span<const double> points, std::span<double> t) {
  geometry::copious_chord_parameters(static_cast<int32_t>(t.size()), points, t);
}
bool member_span(std::span<const int32_t> block, int32_t type, double& span) {
  // Types that are not curves, and composite curves themselves, give false and leave span unset.
  if (!geometry::is_iges_curve_type(type, 11) || type == geometry::iges_composite_curve) return false;
  // The block is only read.
  const geometry::iges_block b{std::span<int32_t>(const_cast<int32_t*>(block.data()), block.size())};
  span = geometry::curve_parameter_length(b, type);
  return true;
}
// Answers false when the entity does not exist or cannot be evaluated; x, y and z are written only
// on success.
bool curve_point(run::run_context& run, geometry::iges_model_state&, int32_t offset, double u, double& x, double& y,
                 double& z) {
  // A fresh evaluation state for each call keeps the selection made below out of the run's own
  // state. The repair option is passed as 0, not taken from the run's settings as in
  // import_curves.
  geometry::iges_evaluation_state local;
  const geometry::iges_evaluation_context ic = geometry::make_iges_context(run.ws, run.io, local, 0);
  // Turns the word offset of a directory record into an entity number counted from 1: offset 0
  // gives 1, and an offset of two records gives 3.
  const int32_t k = offset / geometry::iges_directory_words + 1;
  if (!ic.tables.has_entity(k)) return false;
  geometry::select_iges_curve_entity(ic, 0, k);
  std::array<double, 3> p{};
  if (!geometry::evaluate_iges_curve(ic, 0, u, p)) return false;
  x = p[0], y = p[1], z = p[2];
  return true;
}
// Uses the same offset rule as curve_point, but selects no entity: the range comes directly from
// the entity's block and type.
bool surface_domain(run::run_context& run, geometry::iges_model_state&, int32_t offset, std::array<double, 4>& d) {
  geometry::iges_evaluation_state local;
  const geometry::iges_evaluation_context ic = geometry::make_iges_context(run.ws, run.io, local, 0);
  const int32_t k = offset / geometry::iges_directory_words + 1;
  return geometry::compute_surface_parameter_range(ic.tables, ic.tables.entity_block(k), ic.tables.entity_type(k), d);
}
void size_nurbs_object_table(run::run_context& run, int32_t count) {
  run::work_space& ws = run.ws;
  // When the resize fails, the hook returns without a message and clears nothing.
  if (!ws.resize_ws_array(run::ws_slot::nurbs_scratch, geometry::size_nurbs_scratch_table(count))) return;
  // The view is taken after the resize, so it has the new length. Only the first four words are
  // zeroed, or fewer when the array is shorter; the rest keep what they held.
  const std::span<int32_t> words = ws.array(run::ws_slot::nurbs_scratch);
  std::fill(words.begin(), words.begin() + std::min<std::size_t>(4, words.size()), 0);
}

}  // namespace

// The hooks capture nothing; those that need the work space get the run as an argument, so they
// hold no reference to cc.
void install_iges_evaluation(command_context& cc) {
  io::iges_geometry_hooks& h = cc.iges.reader.hooks;
  h.set_up_circular_arc = set_up_circular_arc;
  h.set_up_conic_arc = set_up_conic_arc;
  h.chord_length_parameters = chord_length_parameters;
  h.iges_curve_parameter_span = member_span;
  h.evaluate_iges_curve_point = curve_point;
  h.iges_surface_domain = surface_domain;
  h.size_nurbs_object_table = size_nurbs_object_table;
}

}  // namespace hf::commands
