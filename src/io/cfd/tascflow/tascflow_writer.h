// TASCflow writer: the model's super blocks as the GRD and BCF files of the
// grid database library, each super block a subgrid (the first MAIN), the
// faces two blocks share as interfaces or, with interface generation off,
// pairs of named regions, the named patches as regions and the cells of
// material 2 as blocked-off cells.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "io/cfd/cfd_output.h"
#include "run/run_context.h"

namespace hf::io {

struct grid_block_inputs;

// Workspace codes of write_tascflow_grid_files: enlarge and call again.
inline constexpr int32_t more_real_workspace = 2147483647;
inline constexpr int32_t more_integer_workspace = 2147483646;

struct tascflow_work_areas {
  std::span<float> reals;
  std::span<int32_t> integers;
};

// One pass of the writer. ierr: 0; 1 for a blank base name or a missing
// super-block record; a workspace code with real_need or integer_need set;
// else the library's code (reported by the library). files: the complete
// files put in place (0 whenever ierr is not 0: the files of the pass are
// removed). interface_switch: 0 interfaces, otherwise named regions.
// `inputs`: those of the model's super blocks in the GRD file's digits.
void write_tascflow_grid_files(run::run_context& rc, const cfd_model_nodes& nodes, const grid_block_inputs& inputs,
                               const std::string& base_name, tascflow_work_areas work, int interface_switch,
                               int64_t& real_need, int64_t& integer_need, int32_t& ierr, int& files);

// The writer's dry run: raises integer_words and real_words to what the
// writer will need (never lowers them); writes nothing and leaves no file.
void estimate_tasclib_workspace(run::run_context& rc, const std::string& base_name, int64_t& integer_words,
                                int64_t& real_words, int32_t& ierr);

// The whole write: the dry run, silent, sizes the work areas; the writer
// runs with them (again with a larger area when it asks for one). Returns
// the number of complete files. A base name that names a folder, or a
// device or a descriptor (one stream for two files), is refused first.
// `inputs` as for write_tascflow_grid_files; without them they are built
// from the nodes and the super block records.
[[nodiscard]] int write_tascflow_files(run::run_context& rc, const cfd_model_nodes& nodes,
                                       const grid_block_inputs& inputs, const std::string& base_name,
                                       int interface_switch);
[[nodiscard]] int write_tascflow_files(run::run_context& rc, const cfd_model_nodes& nodes,
                                       const std::string& base_name, int interface_switch);

}  // namespace hf::io
