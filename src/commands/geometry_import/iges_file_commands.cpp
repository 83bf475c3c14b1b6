// IGES file commands: igesfile and the reading half of iges, saveiges and
// useiges over the binary IGES cache, and the level and group display
// selections of the surfaces and 3D curves made from IGES entities.
#include "commands/geometry_import/iges_file_commands.h"

#include <vector>

#include "commands/command_context.h"
#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/curves_3d/curve_3d_table.h"
#include "geometry/surfaces/surface_records.h"
#include "geometry/surfaces/surface_view_extent.h"
#include "io/iges/iges_entity_lists.h"
#include "io/iges/iges_file_reader.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::commands {
namespace {

constexpr int32_t nurbs_type = 16, trimmed_nurbs_type = 27, iges_surface_type = 18, trimmed_iges_type = 28;
constexpr int32_t iges_plane_type = 20;

// Word k (from 1) of the data block at offset p of the grid store.
int32_t grid_word(run::work_space& ws, int32_t p, int32_t k) {
  // Both p and k are positions inside the surface index slot: p counts from 0 and k from 1, so p =
  // 0, k = 1 is the first word of the slot. The slot's offset is looked up on each call, so p is
  // what callers keep, not an absolute address.
  return ws.word(ws.get_ws_array_offset(run::ws_slot::surface_index) + p + k - 1);
}
// Counts in a grid block are stored as floats in integer words, so the bits are reinterpreted as a
// float first and then turned into a whole number. Using the raw word as a count would give a
// meaningless size.
int32_t grid_size(run::work_space& ws, int32_t p, int32_t k) {
  return geometry::whole_number(std::bit_cast<float>(grid_word(ws, p, k)));
}

// Data words of a grid surface's block: the grid, its bucket table and head;
// for a trimmed surface the chain of trimming records after it.
int64_t surface_data_length(run::work_space& ws, int32_t type, int32_t p) {
  const int64_t store = ws.get_ws_array_length(run::ws_slot::surface_index);
  if (type == nurbs_type || type == iges_surface_type) {
    // Words 1 and 2 give the grid dimensions, words 9 to 11 the three bucket dimensions and word
    // 12 a further length. With u = 4, v = 3, a = b = c = 2 and e = 10 the sum is 36 + 4 + 3 + 8 +
    // 10 + 29 = 90 words. The arithmetic is in 64 bits, as the operands are int64_t.
    const int64_t u = grid_size(ws, p, 1), v = grid_size(ws, p, 2), a = grid_size(ws, p, 9),
                  b = grid_size(ws, p, 10), c = grid_size(ws, p, 11), e = grid_size(ws, p, 12);
    const int64_t n = 3 * u * v + u + v + a * b * c + e + 29;
    // A block that would run past the end of the store counts as having no usable length; -1 makes
    // save_surfaces skip the surface.
    return n > 0 && p + n <= store ? n : -1;
  }
  // Word 23 of a trimmed surface's block holds the position of its first trimming record, counted
  // from the start of the slot like p, not from the start of the block.
  int64_t q = grid_size(ws, p, 23);
  // The walk ends without a length when a link leaves the store, and the guard bounds the number
  // of steps.
  for (int guard = 0; q >= 0 && q < store && guard < 1'000'000; ++guard) {
    const int32_t step = grid_size(ws, static_cast<int32_t>(q), 1);
    // The first word of a record is its step to the next one; a step of zero or less ends the
    // chain, and that end word is part of the data. With p = 100, a first record at 220 with step
    // 15 leads to 236; if the word there is 0, the length is 236 - 100 + 1 = 137.
    if (step <= 0) return q - p + 1;
    q += step + 1;
  }
  return -1;
}

// Entry k, from 1, of one of the entity lists; 0 when k is outside the list's slot, which
// entity_key takes as no entity.
int32_t list_entry(run::work_space& ws, geometry::iges_list list, int32_t k) {
  const run::ws_slot slot = geometry::iges_list_slot(list);
  if (k < 1 || k > ws.get_ws_array_length(slot)) return 0;
  return ws.word(ws.get_ws_array_offset(slot) + k - 1);
}

// Key under which the cache stores an entity: list entry k gives the directory number e, and word
// 11 of that directory entry is the key. The result is 0 when the list has no valid entity at k.
int32_t entity_key(command_context& cc, geometry::iges_list list, int32_t k) {
  auto& p = cc.iges.reader.model.positions;
  // The positions are refreshed before entity_count and iges_directory_word use them.
  geometry::refresh_iges_pointers(cc.run.ws, p);
  const int32_t e = list_entry(cc.run.ws, list, k);
  if (e < 1 || e > p.entity_count()) return 0;
  return cc.run.ws.word(geometry::iges_directory_word(p, e, 11));
}

// Writes the surfaces of one kind; false when a write failed.
bool save_surfaces(command_context& cc, geometry::iges_list list, int32_t count, int32_t plain_type,
                   int32_t trimmed_type) {
  auto& ws = cc.run.ws;
  const int32_t surfaces = cc.surface_definitions.surface_count;
  // For each entity number the surfaces are searched for the first one of a matching type made
  // from it, so an entity is written at most once even if several surfaces came from it. An entity
  // without a matching surface, or whose surface has no grid data, is passed over without ending
  // the save.
  for (int32_t k = 1; k <= count; ++k) {
    for (int32_t n = 1; n <= surfaces; ++n) {
      geometry::surface_header_view h;
      if (!geometry::surface_header_of(ws, n, h)) break;
      if ((h.type_code() != plain_type && h.type_code() != trimmed_type) || h.entity_number() != k) continue;
      const int32_t p = h.grid_position();
      if (p < 0) break;
      const int64_t length = surface_data_length(ws, h.type_code(), p);
      if (length <= 0) break;
      const int32_t first = ws.get_ws_array_offset(run::ws_slot::surface_index) + p;
      std::vector<int32_t> data(static_cast<std::size_t>(length));
      for (int64_t i = 0; i < length; ++i) data[static_cast<std::size_t>(i)] = ws.word(first + i);
      if (io::write_iges_cache_entity(cc.run.io, cc.iges.cache, entity_key(cc, list, k), data) != 0)
        return false;
      break;
    }
  }
  return true;
}

// Stores the first curve made from each curve entity. The data are three words per point followed
// by six words of the curve record, so a curve of 10 points takes 36 words. The key is negated,
// which sets curve entries apart from the surface entries in the same cache.
void save_curves(command_context& cc, int32_t count) {
  auto& ws = cc.run.ws;
  const int32_t curves = geometry::curve3d_count(ws);
  const auto records = ws.array(run::ws_slot::curve3d_records);
  for (int32_t k = 1; k <= count; ++k) {
    for (int32_t n = 1; n <= curves; ++n) {
      const std::size_t at = static_cast<std::size_t>(n - 1) * geometry::curve3d_record_words;
      // The record must lie wholly within the slot, since subspan has undefined behaviour past the
      // end.
      if (at + geometry::curve3d_record_words > records.size()) break;
      const geometry::basic_curve3d_view<int32_t> c{records.subspan(at, geometry::curve3d_record_words)};
      if (c.iges_curve() != k) continue;
      if (!c.is_defined()) break;
      const int32_t points = ws.get_ws_array_offset(run::ws_slot::curve3d_points) + c.point_position();
      std::vector<int32_t> data;
      data.reserve(static_cast<std::size_t>(3 * c.point_count() + 6));
      for (int32_t i = 0; i < 3 * c.point_count(); ++i) data.push_back(ws.word(points + i));
      // Record words are numbered from 1 here, hence w - 1 as the index.
      for (int w = 8; w <= 13; ++w) data.push_back(c.words[static_cast<std::size_t>(w - 1)]);
      (void)io::write_iges_cache_entity(cc.run.io, cc.iges.cache,
                                        -entity_key(cc, geometry::iges_list::curves, k), data);
      break;
    }
  }
}

// The end of a display selection: refit the view to the shown surfaces and
// ask for a new picture.
void end_with_extent(command_context& cc, bool refit) {
  geometry::surface_definition_state& st = cc.surface_definitions;
  if (refit) {
    (void)geometry::compute_surface_view_extent(cc.run.ws, cc.curves_2d, st.view_extent, {1.0f, 1.0f, 1.0f},
                                                st.surface_count, 0, st.view);
  }
  cc.run.pictures.request_picture_update();
}

// Sets the display words of the surfaces and curves that satisfy the tests.
template <class SurfaceTest, class CurveTest>
void set_display(command_context& cc, SurfaceTest surface_test, int32_t surface_value, CurveTest curve_test,
                 int32_t curve_value) {
  // Both tables are always walked; a caller that wants to leave one kind alone passes a test that
  // is false for everything. Objects that fail their test keep their display word, so successive
  // calls add up.
  auto& ws = cc.run.ws;
  for (int32_t n = 1; n <= cc.surface_definitions.surface_count; ++n) {
    geometry::surface_header_view h;
    if (!geometry::surface_header_of(ws, n, h)) break;
    if (h.is_defined() && surface_test(h)) h.set_display_flag(surface_value);
  }
  const auto records = ws.array(run::ws_slot::curve3d_records);
  const int32_t curves = geometry::curve3d_count(ws);
  for (int32_t n = 1; n <= curves; ++n) {
    const std::size_t at = static_cast<std::size_t>(n - 1) * geometry::curve3d_record_words;
    if (at + geometry::curve3d_record_words > records.size()) break;
    const geometry::basic_curve3d_view<int32_t> c{records.subspan(at, geometry::curve3d_record_words)};
    // The view is laid over the work space itself, so this assignment changes the stored record.
    if (curve_test(c)) c.words[4] = curve_value;
  }
}

// A shown surface gets display value 2 and a shown curve 1; 0 hides either.
void show_level(command_context& cc, int32_t m, bool show) {
  set_display(
      cc, [m](const geometry::surface_header_view& h) { return h.iges_level() == m; }, show ? 2 : 0,
      [m](const geometry::basic_curve3d_view<int32_t>& c) { return c.iges_level() == m; }, show ? 1 : 0);
}

// Run before a selection that is to replace the current display, so that only what is switched on
// afterwards stays visible.
void hide_all(command_context& cc) {
  set_display(
      cc, [](const geometry::surface_header_view&) { return true; }, 0,
      [](const geometry::basic_curve3d_view<int32_t>&) { return true; }, 0);
}

// The members of group m, or empty after its warning.
std::vector<io::iges_group_member> group_members(command_context& cc, int32_t m) {
  auto& reader = cc.iges.reader;
  if (m <= 0 || m > reader.model.serials.groups) {
    run::write_message(cc.run.io, " warning - IGES group " + run::format_integer(m, 6) + " does not exist");
    return {};
  }
  int32_t position = 0;
  const int32_t count = io::find_iges_group(cc.run, reader, m, position);
  if (count <= 0) {
    run::write_message(cc.run.io, " warning - IGES group " + run::format_integer(m, 6) + " contains no entities");
    return {};
  }
  return io::get_iges_group_members(cc.run, reader, count, position);
}

// set_iges_member_display
void set_member_display(command_context& cc, const std::vector<io::iges_group_member>& members, int32_t surface_value,
                        int32_t curve_value) {
  // Each member is matched by its kind and its number within that kind, because a curve and a
  // surface may share a number. Kinds without a case here are ignored.
  for (const io::iges_group_member& g : members) {
    int32_t type = 0;
    switch (g.kind) {
      case io::iges_member_kind::nurbs_surface: type = nurbs_type; break;
      case io::iges_member_kind::surface: type = iges_surface_type; break;
      case io::iges_member_kind::plane: type = iges_plane_type; break;
      case io::iges_member_kind::curve:
        set_display(
            cc, [](const geometry::surface_header_view&) { return false; }, 0,
            [&g](const geometry::basic_curve3d_view<int32_t>& c) { return c.iges_curve() == g.number; }, curve_value);
        // A curve member is finished at this point; going on would run the surface pass with type
        // still 0.
        continue;
      default: continue;
    }
    set_display(
        cc, [&](const geometry::surface_header_view& h) { return h.type_code() == type && h.entity_number() == g.number; },
        surface_value, [](const geometry::basic_curve3d_view<int32_t>&) { return false; }, 0);
  }
}

}  // namespace

// Drops the whole reader model, including its positions and serial counts, and resets the reading
// state of the cache.
void iges_command_state::reset_for_run() {
  reader.model = {};
  io::reset_iges_cache_reading(cache);
}

int read_iges_file_into_lists(command_context& cc, const std::string& name, io::iges_read_ranges& ranges) {
  auto& reader = cc.iges.reader;
  // Must be taken before the read: the list build gets the directory length as it stood then,
  // along with the ranges the read filled in.
  const int32_t before = reader.model.positions.used_directory_words;
  if (io::read_iges_file(cc.run, reader, name, ranges) != 0) return 1;
  if (!io::build_iges_entity_lists(cc.run, reader, before, ranges)) {
    run::write_message(cc.run.io, " error - no room in the work space for the IGES entity lists");
    run::report_input_error(cc.run.io);
    return 1;
  }
  return 0;
}

handled_code iges_file_command(command_context& cc, const std::string&) {
  std::string name;
  if (run::read_word(cc.run.io, " IGES file name:", name) != 0) return handled_code::taken;
  io::iges_read_ranges ranges;
  if (read_iges_file_into_lists(cc, name, ranges) != 0) return handled_code::taken;
  return handled_code::picture_changed;
}

handled_code save_iges_cache_command(command_context& cc, const std::string&) {
  std::string name;
  if (run::read_word(cc.run.io, " IGES binary file name:", name) != 0) return handled_code::taken;
  auto& st = cc.iges;
  if (io::create_iges_cache_file(cc.run.io, st.cache, name) != 0) return handled_code::taken;
  const auto& serials = st.reader.model.serials;
  io::reset_nurbs_surface_cache(st.reader);
  // Plain and trimmed surfaces of one kind are numbered in the same entity list, so each call
  // passes one list with both type codes.
  if (!save_surfaces(cc, geometry::iges_list::nurbs_surfaces, serials.nurbs_surfaces, nurbs_type, trimmed_nurbs_type))
    return handled_code::taken;
  if (!save_surfaces(cc, geometry::iges_list::surfaces, serials.surfaces, iges_surface_type, trimmed_iges_type))
    return handled_code::taken;
  save_curves(cc, serials.curves);
  (void)io::close_iges_cache_file(cc.run.io, st.cache);
  return handled_code::taken;
}

handled_code use_iges_cache_command(command_context& cc, const std::string&) {
  std::string name;
  // The opened cache is the one the calls set up by install_iges_cache_access search and read.
  if (run::read_word(cc.run.io, " IGES binary file name:", name) != 0) return handled_code::taken;
  (void)io::open_iges_cache_file(cc.run, cc.iges.cache, name);
  return handled_code::taken;
}

// One handler for several keywords: dlvs and dlv replace the display with the given levels, rlv
// hides one level, and any other keyword adds one level to what is shown.
handled_code iges_level_display_command(command_context& cc, const std::string& keyword) {
  run::mark_picture_word(cc.run.io);
  if (run::keyword_is(keyword, "dlvs")) {
    std::vector<int32_t> levels(1000);
    int32_t count = 0;
    // The list is read before anything is hidden, so a failed read leaves the display as it was.
    if (run::read_keyword_list(cc.run.io, "IGES level number", levels, count) != 0) return handled_code::taken;
    hide_all(cc);
    for (int32_t i = 0; i < count; ++i) {
      if (levels[static_cast<std::size_t>(i)] >= 0) show_level(cc, levels[static_cast<std::size_t>(i)], true);
    }
    end_with_extent(cc, true);
    return handled_code::taken;
  }
  int32_t m = 0;
  if (run::read_number_status(cc.run.io, " IGES level number:", m)) return handled_code::taken;
  if (run::keyword_is(keyword, "dlv")) hide_all(cc);
  // A negative level matches nothing by intent: after dlv it leaves everything hidden, and with
  // the other keywords it changes no display word.
  if (m >= 0) show_level(cc, m, !run::keyword_is(keyword, "rlv"));
  end_with_extent(cc, true);
  return handled_code::picture_changed;
}

handled_code iges_group_display_command(command_context& cc, const std::string& keyword) {
  run::mark_picture_word(cc.run.io);
  int32_t m = 0;
  if (run::read_number_status(cc.run.io, " IGES group number:", m)) return handled_code::taken;
  // Hiding comes before the group is looked up, so dgrp with a missing or empty group ends with
  // nothing shown, while the other keywords return below with the display untouched.
  if (run::keyword_is(keyword, "dgrp")) hide_all(cc);
  const std::vector<io::iges_group_member> members = group_members(cc, m);
  if (members.empty() && !run::keyword_is(keyword, "dgrp")) return handled_code::picture_changed;
  const bool hide = run::keyword_is(keyword, "rgrp");
  set_member_display(cc, members, hide ? 0 : 2, hide ? 0 : 1);
  // The view is refitted only when members are shown; removing a group with rgrp keeps the current
  // view and just asks for a new picture.
  end_with_extent(cc, !hide);
  return handled_code::picture_changed;
}

}  // namespace hf::commands
