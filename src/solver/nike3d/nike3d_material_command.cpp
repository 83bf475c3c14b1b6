// The NIKE3D and LS-NIKE3D material commands: "nikemats" and "lsnkmats"
// read a material number and a type, make room for the material in the
// shared table, record the type (header word 7), set the four section
// thicknesses to 1.0 and hand over to the type's reader; the records are
// the product.
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "solver/material_readers.h"
#include "solver/nike3d/nike3d_material_types.h"
#include "solver/parameters/parameter_lists.h"

namespace hf::solver {
namespace {

// What tells the two commands apart.
struct implicit_material_command {
  std::string_view keyword;
  const parameter_table* (*find_type)(int32_t type);
  common_option_reader common_options;
};

constexpr implicit_material_command nike3d_command{"nikemats", find_nike3d_type, read_nike3d_common_option};
constexpr implicit_material_command lsnike3d_command{"lsnkmats", find_lsnike3d_type, read_lsnike3d_common_option};

constexpr int first_thickness_word = 10;
constexpr int last_thickness_word = 13;

// One material definition. A number below 1 is refused before anything is
// recorded; an unknown type stays in header word 7 with the thicknesses set.
void define_implicit_material(run::run_context& rc, analysis_option_state& options,
                              const implicit_material_command& command) {
  float real = 0;
  int32_t m = 0;
  if (run::read_number(rc.io, " material number:", real, m) != 0) return;
  if (m < 1) {
    run::report_input_error(rc.io, " error - material number must be positive");
    return;
  }
  int32_t type = 0;
  if (run::read_number(rc.io, " material type:", real, type) != 0) return;
  rc.counts.current_material = m;
  if (!run::make_room_for_material(rc.ws, rc.counts.highest_material, m)) return;
  {
    run::material_record_view record(rc.ws, m);
    record.set_header(run::material_type_word, type);
    for (int w = first_thickness_word; w <= last_thickness_word; ++w) record.set_real(w, 1.0f);
  }
  const parameter_table* table = type == 0 ? &experimental_material_table : command.find_type(type);
  if (table == nullptr) {
    run::report_input_error(rc.io, " error - illegal material type number " + run::format_integer(type, 8));
    return;
  }
  if (type == 0) {
    int32_t experimental = 0;
    if (run::read_number(rc.io, " material type:", real, experimental) != 0) return;
    run::material_record_view(rc.ws, m).set_header(run::material_type_word, experimental);
  }
  material_reader_context ctx{.rc = rc, .material = m, .common_options = command.common_options, .options = &options};
  if (table->reserves_lamina_block) {
    ctx.lamina_block_start = rc.ws.get_ws_array_length(run::ws_slot::lamina_blocks);
    if (!rc.ws.resize_ws_array(run::ws_slot::lamina_blocks, int64_t{ctx.lamina_block_start} + run::lamina_block_words)) {
      return;
    }
  }
  read_material_parameters(ctx, *table);
}

bool read_implicit_material(run::run_context& rc, analysis_option_state& options, const implicit_material_command& command) {
  if (rc.state.get_state_word(run::state_word::solver_code) == 0) return false;
  if (!run::keyword_is(rc.settings.current_command_keyword, command.keyword)) return false;
  define_implicit_material(rc, options, command);
  return true;
}

}  // namespace

const parameter_table* find_nike3d_type(int32_t type) {
  if (type == 1) return &elastic_material_table;
  if (const parameter_table* t = find_nike3d_classic_type(type)) return t;
  return find_nike3d_extended_type(type);
}

// nikemats  m type  keywords ... ;
bool read_nike3d_material(run::run_context& rc, analysis_option_state& options, const std::string&) {
  return read_implicit_material(rc, options, nike3d_command);
}

// lsnkmats  m type  keywords ... ;
bool read_lsnike3d_material(run::run_context& rc, analysis_option_state& options, const std::string&) {
  return read_implicit_material(rc, options, lsnike3d_command);
}

}  // namespace hf::solver
