// The IGES reader's state of a run and its services: the shared table state
// of geometry (positions, serials, selections), the level set of the file
// being read, the global parameters, and the calls into the IGES evaluation
// that the reader makes while it prepares entities.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "geometry/iges_model/iges_entity_records.h"
#include "run/run_context.h"

namespace hf::io {

inline constexpr int32_t iges_unit = 86;
inline constexpr int32_t max_iges_block_words = 200'000'000;

// Calls into the IGES curve and surface evaluation (app/ fills them); a null
// one leaves the words it would derive as the reader wrote them (zero).
struct iges_geometry_hooks {
  // Values ZT X1 Y1 X2 Y2 X3 Y3 and room for three more (start angle, swept
  // angle, radius); false: the arc is illegal (radius 0).
  bool (*set_up_circular_arc)(std::span<double, 10> values) = nullptr;
  // Values A B C D E F ZT X1 Y1 X2 Y2, then room for five derived values;
  // false: the conic has no range it can be evaluated over.
  bool (*set_up_conic_arc)(int32_t& classification, std::span<double, 16> values) = nullptr;
  void (*chord_length_parameters)(std::span<const double> points, std::span<double> parameters) = nullptr;
  // Span of a composite member from its data words; false: no value.
  bool (*iges_curve_parameter_span)(std::span<const int32_t> block, int32_t type, double& span) = nullptr;
  // Point at parameter u of the entity at the directory offset given (the
  // directrix of a tabulated cylinder).
  bool (*evaluate_iges_curve_point)(run::run_context& run, geometry::iges_model_state& model,
                                    int32_t directory_offset, double u, double& x, double& y,
                                    double& z) = nullptr;
  // Parameter domain (u0 u1 v0 v1) of a surface of type 114, 118, 120, 122.
  bool (*iges_surface_domain)(run::run_context& run, geometry::iges_model_state& model,
                              int32_t directory_offset, std::array<double, 4>& domain) = nullptr;
  // Resizes the NURBS object table after a read.
  void (*size_nurbs_object_table)(run::run_context& run, int32_t nurbs_count) = nullptr;
};

// 23 global parameters (3 to 25) as read: integers as integers, reals as
// single reals in their bits, texts 0.
struct iges_global_parameters {
  std::array<int32_t, 23> words{};
};

struct iges_reader_state {
  geometry::iges_model_state model;
  iges_geometry_hooks hooks;
  iges_global_parameters globals;
  std::array<uint32_t, 100> level_set{};  // levels 1..3200, one bit each
  int32_t highest_level = 0;
  int32_t running_number = 0;             // geometry entities of the file so far
  int32_t file_key = 0;
  // Trimmed surfaces of the file being read numbered as NURBS surfaces and as
  // surfaces, for the census after the read.
  int32_t trimmed_nurbs_surfaces = 0;
  int32_t trimmed_surfaces = 0;
  // Entities of the file whose type the reader does not store, by type:
  // their records are stepped over and said after the census.
  std::map<int32_t, int32_t> passed_over;
};

// The number ranges a read added (first = count before + 1, last = count
// after).
struct iges_read_ranges {
  int32_t nurbs_first = 1, nurbs_last = 0;
  int32_t surface_first = 1, surface_last = 0;
  int32_t plane_first = 1, plane_last = 0;
  int32_t curve_first = 1, curve_last = 0;
};

}  // namespace hf::io
