// Surface definitions made from the IGES entities read: nurbs (a NURBS
// surface evaluated on an adaptive grid), igess (another IGES surface on its
// refined grid) and igesp (an IGES plane kept as its equation), one by sd or
// a range at a time by the bulk commands.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/nurbs/iges_entity_access.h"
#include "geometry/surfaces/surface_definition.h"

namespace hf::geometry {

// The IGES evaluation context of the surface reader: its tables, selection
// and cache, with the run's matrix option ("igesfx").
iges_evaluation_context iges_context_of(surface_reader_context& ctx);

// The entity handlers: mode 0 reads the transformation sequence; modes 1 and
// 2 (bulk creation; 2 after a trimmed surface could not be resolved) take the
// 20 words of buffer. word_12 receives the entity's level word. Status: 0
// defined; 1 (nurbs, igess) or 2 (igesp) when nothing was defined;
// entity_in_use (nurbs, igess, bulk mode) when nothing was defined because
// another entity uses it (directory word 13: the base of a trimmed or offset
// surface, the surface of a curve on it), which is defined in its place.
enum class iges_definition_mode : int32_t { typed = 0, bulk = 1, substitute = 2 };
inline constexpr int32_t entity_in_use = 3;
int32_t read_sd_nurbs_entity(surface_reader_context& ctx, surface_reader_call& call, int32_t n,
                             iges_definition_mode mode, const std::array<float, 20>& buffer, int32_t& word_12);
int32_t read_sd_igess_entity(surface_reader_context& ctx, surface_reader_call& call, int32_t n,
                             iges_definition_mode mode, const std::array<float, 20>& buffer, int32_t& word_12);
int32_t read_sd_igesp_entity(surface_reader_context& ctx, surface_reader_call& call, int32_t n,
                             iges_definition_mode mode, const std::array<float, 20>& buffer, int32_t& word_12);

// sd n nurbs | igess | igesp: the entity number, its checks, then the handler.
void read_sd_nurbs(surface_reader_context& ctx, surface_reader_call& call);
void read_sd_igess(surface_reader_context& ctx, surface_reader_call& call);
void read_sd_igesp(surface_reader_context& ctx, surface_reader_call& call);

// One definition per entity first..last from surface number first_surface
// on, each replacing its surface without asking; the transformation of
// buffer applies to all. A failing entity leaves its surface unchanged; the
// entities passed over as parts of others are counted in one line after.
enum class iges_surface_kind : int32_t { nurbs, surface, plane };
void create_iges_surface_definitions(surface_reader_context& ctx, surface_definition_state& state,
                                     iges_surface_kind kind, const std::array<float, 20>& buffer,
                                     int32_t first_surface, int32_t first, int32_t last);

}  // namespace hf::geometry
