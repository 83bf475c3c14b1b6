// IGES entity lists and groups: after a read the file's entities are sorted
// into the NURBS surface, surface, plane and curve lists (entry n the entity
// of serial n of its kind); groups hand out their members as (serial, kind)
// pairs.
#pragma once

#include <cstdint>
#include <vector>

#include "io/iges/iges_reader_state.h"
#include "run/run_context.h"

namespace hf::io {

// Lengthens the four list slots to the ranges' last numbers and appends the
// file's entities (directory entries after `directory_before` words); false
// when the work space cannot hold the lists.
[[nodiscard]] bool build_iges_entity_lists(run::run_context& run, iges_reader_state& st, int32_t directory_before,
                                           const iges_read_ranges& ranges);

// For a trimmed or offset surface, up to two steps to its base: the type and
// entity index become the base's.
void follow_to_base_surface(run::run_context& run, iges_reader_state& st, int32_t& type, int32_t& entity);

// Kinds of group members.
enum class iges_member_kind : int32_t { none = 0, nurbs_surface = 1, curve = 2, surface = 3, plane = 4, point = 5 };
struct iges_group_member {
  int32_t number = 0;  // serial within its kind (0 for a point)
  iges_member_kind kind = iges_member_kind::none;
};

// Member count of group g (0 when not found); position: its directory offset.
int32_t find_iges_group(run::run_context& run, iges_reader_state& st, int32_t g, int32_t& position);
std::vector<iges_group_member> get_iges_group_members(run::run_context& run, iges_reader_state& st, int32_t count,
                                                      int32_t position);

// Sets the current NURBS surface selection to none.
void reset_nurbs_surface_cache(iges_reader_state& st);

}  // namespace hf::io
