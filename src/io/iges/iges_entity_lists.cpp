// IGES entity lists and groups: three passes over a file's entities (plain
// entities, offset surfaces, trimmed surfaces) keep list position and serial
// number equal; group members are classified by the kind of their base.
#include "io/iges/iges_entity_lists.h"

#include <algorithm>

namespace hf::io {
namespace {

using geometry::iges_directory_words;
using geometry::iges_list;

// Sorts entities into lists and classifies group members by reading directory entries and
// parameter blocks in the work space through table_access. Building the lists needs the directory,
// the parameter blocks and the serial ranges of the file to be complete, because has_block skips
// an entity whose directory word 14 is still 0. Trimmed surfaces and group members share
// follow_to_base_surface to find the type that decides their list or kind. Entity indices count
// from 1, and group positions are word offsets into the directory.
struct table_access {
  run::run_context& run;
  iges_reader_state& st;
  int32_t& dir(int32_t e, int32_t w) {
    return run.ws.word(geometry::iges_directory_word(st.model.positions, e, w));
  }
  int32_t& block(int32_t e, int32_t w) {
    return run.ws.word(geometry::iges_block_word(st.model.positions, dir(e, 2), w));
  }
  bool has_block(int32_t e) { return e > 0 && e <= st.model.positions.entity_count() && dir(e, 14) != 0; }
};

// The list of a surface base type; false for none.
bool surface_list_of(int32_t type, iges_list& list) {
  if (type == geometry::iges_bspline_surface) list = iges_list::nurbs_surfaces;
  else if (type == geometry::iges_plane) list = iges_list::planes;
  else if (geometry::is_iges_analytic_surface_type(type)) list = iges_list::surfaces;
  else return false;
  return true;
}

}  // namespace

void reset_nurbs_surface_cache(iges_reader_state& st) {
  st.model.selections.nurbs_position = -1;
  st.model.selections.nurbs_type = -1;
  st.model.selections.nurbs_serial = -1;
}

void follow_to_base_surface(run::run_context& run, iges_reader_state& st, int32_t& type, int32_t& entity) {
  table_access t{run, st};
  // Two steps cover a trimmed surface on an offset surface on a B-spline surface. If a base is
  // missing, or the chain is longer, type and entity stay at the last surface reached, still
  // trimmed or offset, and surface_list_of then finds no list for it.
  for (int step = 0; step < 2; ++step) {
    if (type != geometry::iges_trimmed_surface && type != geometry::iges_offset_surface) return;
    if (!t.has_block(entity)) return;
    const int32_t base = t.block(entity, type == geometry::iges_trimmed_surface ? 28 : 36);
    if (base <= 0 || base > st.model.positions.entity_count()) return;
    entity = base;
    type = t.dir(base, 1);
  }
}

bool build_iges_entity_lists(run::run_context& run, iges_reader_state& st, int32_t directory_before,
                             const iges_read_ranges& ranges) {
  struct list_state {
    iges_list list;
    int32_t length;  // entries before the file
    int32_t last;
  };
  // append picks its element by the value of iges_list, so the order here must follow that enum.
  // With nurbs_first 4 the length starts at 3, and the first entity appended becomes entry 4.
  std::array<list_state, 4> lists{{{iges_list::nurbs_surfaces, ranges.nurbs_first - 1, ranges.nurbs_last},
                                   {iges_list::surfaces, ranges.surface_first - 1, ranges.surface_last},
                                   {iges_list::planes, ranges.plane_first - 1, ranges.plane_last},
                                   {iges_list::curves, ranges.curve_first - 1, ranges.curve_last}}};
  for (const list_state& l : lists) {
    // Slots are lengthened here, never shortened. A failure returns before anything is appended,
    // though earlier slots may already be longer.
    const run::ws_slot slot = geometry::iges_list_slot(l.list);
    if (run.ws.get_ws_array_length(slot) < l.last && !run.ws.resize_ws_array(slot, l.last)) return false;
  }
  geometry::refresh_iges_pointers(run.ws, st.model.positions);
  auto append = [&](iges_list list, int32_t entity) {
    list_state& l = lists[static_cast<std::size_t>(list)];
    const run::ws_slot slot = geometry::iges_list_slot(list);
    // A list never runs past the serial count of its kind.
    if (l.length >= l.last || l.length >= run.ws.get_ws_array_length(slot)) return;
    run.ws.word(run.ws.get_ws_array_offset(slot) + l.length) = entity;
    ++l.length;
  };
  table_access t{run, st};
  // Directory words to entity index: 28 words before the file are two entries, so its first entity
  // is 3.
  const int32_t first = directory_before / iges_directory_words + 1;
  const int32_t last = st.model.positions.entity_count();
  // First pass: curves and surfaces that stand on their own. Merging the passes would change the
  // order within a list and break its match with the serial numbers.
  for (int32_t e = first; e <= last; ++e) {
    const int32_t type = t.dir(e, 1);
    if (!t.has_block(e)) continue;
    iges_list list;
    if (geometry::is_iges_curve_type(type, t.dir(e, 9))) append(iges_list::curves, e);
    else if (type != geometry::iges_offset_surface && type != geometry::iges_trimmed_surface &&
             surface_list_of(type, list))
      append(list, e);
  }
  // Second pass: an offset surface is listed by the base type held in word 37 of its own block,
  // without following the base.
  for (int32_t e = first; e <= last; ++e) {
    iges_list list;
    if (t.dir(e, 1) == geometry::iges_offset_surface && t.has_block(e) && surface_list_of(t.block(e, 37), list))
      append(list, e);
  }
  // Third pass: a trimmed surface is listed under its own index e, not its base's; the base
  // decides which list.
  for (int32_t e = first; e <= last; ++e) {
    if (t.dir(e, 1) != geometry::iges_trimmed_surface || !t.has_block(e)) continue;
    int32_t type = geometry::iges_trimmed_surface, base = e;
    follow_to_base_surface(run, st, type, base);
    iges_list list;
    if (surface_list_of(type, list)) append(list, e);
  }
  return true;
}

// The first associativity entity with number g wins. The third entity gives position 28. Position
// 0 is also that of the first entity, so callers must go by the count to tell whether a group was
// found.
int32_t find_iges_group(run::run_context& run, iges_reader_state& st, int32_t g, int32_t& position) {
  position = 0;
  if (!st.model.in_use) return 0;
  geometry::refresh_iges_pointers(run.ws, st.model.positions);
  table_access t{run, st};
  for (int32_t e = 1; e <= st.model.positions.entity_count(); ++e) {
    if (t.dir(e, 1) != geometry::iges_associativity || !t.has_block(e)) continue;
    if (t.block(e, 3) != g) continue;
    position = iges_directory_words * (e - 1);
    return t.block(e, 4);
  }
  return 0;
}

// Expects the count and position that find_iges_group gave. Each member keeps its place in the
// result: an entity index out of range or without a block leaves number 0 and kind none.
std::vector<iges_group_member> get_iges_group_members(run::run_context& run, iges_reader_state& st, int32_t count,
                                                      int32_t position) {
  geometry::refresh_iges_pointers(run.ws, st.model.positions);
  table_access t{run, st};
  const int32_t group = position / iges_directory_words + 1;
  std::vector<iges_group_member> members(static_cast<std::size_t>(std::max(0, count)));
  for (int32_t j = 0; j < count; ++j) {
    int32_t entity = t.block(group, 5 + j);
    iges_group_member& m = members[static_cast<std::size_t>(j)];
    if (entity <= 0 || entity > st.model.positions.entity_count()) continue;
    int32_t type = t.dir(entity, 1);
    if (type == geometry::iges_point) {
      m.kind = iges_member_kind::point;
      continue;
    }
    if (!t.has_block(entity)) continue;
    // Taken before the base is followed, so a trimmed surface reports its own serial with the kind
    // of its base.
    m.number = t.block(entity, 3);
    follow_to_base_surface(run, st, type, entity);
    if (type == geometry::iges_bspline_surface) m.kind = iges_member_kind::nurbs_surface;
    else if (geometry::is_iges_curve_type(type, t.dir(entity, 9))) m.kind = iges_member_kind::curve;
    else if (geometry::is_iges_analytic_surface_type(type)) m.kind = iges_member_kind::surface;
    else if (type == geometry::iges_plane) m.kind = iges_member_kind::plane;
  }
  return members;
}

}  // namespace hf::io
