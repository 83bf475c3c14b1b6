// The geometry import options: what the IGES and trimmed-surface readers
// and the projections read of the import settings ("igesfx", "npll",
// "accuracy", "edgefile").
#pragma once

#include <cstdint>
#include <string>

namespace hf::run {

inline constexpr int edge_file_name_columns = 80;

// The options that live outside the state table. Lifecycle: a fresh object
// holds the values of program start; reset_for_run returns those that every
// run starts from (iges_repair_option), the others are kept between runs.
struct geometry_import_options {
  int32_t iges_repair_option = 0;  // 0 or 1 ("igesfx")
  int32_t polygon_list_limit = 30;  // polygons in the linear list ("npll")
  float accuracy_level = 1.0f;      // above 0 ("accuracy")
  // The edge file last named (80 characters, blank when none was named). The
  // file is open on unit 33 only while the open succeeded.
  std::string edge_file_name = std::string(edge_file_name_columns, ' ');

  void reset_for_run() { iges_repair_option = 0; }
};

}  // namespace hf::run
