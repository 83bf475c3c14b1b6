// The DYNA3D material command: "dynamats" defines a material of a type,
// "dynaeos" the equation of state of a material. The command reads the
// material number and the type or form, makes room for the material in the
// shared table, records the type (header word 7) or form (word 8) and hands
// over to its reader; the records are the product.
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "solver/dyna3d/dyna3d_material_types.h"
#include "solver/material_readers.h"
#include "solver/parameters/parameter_lists.h"

namespace hf::solver {
namespace {

enum class dyna3d_definition { material, eos };

bool dyna3d_type_is_legal(int32_t type) { return type >= 0 && type <= 35 && type != 29; }

// The material number and the type or form; false when the command ends.
// A number below 1 is refused before anything is recorded or sized.
bool read_dyna3d_number_and_type(run::run_context& rc, dyna3d_definition kind, int32_t& m, int32_t& type) {
  float real = 0;
  if (run::read_number(rc.io, " material number:", real, m) != 0) return false;
  if (m < 1) {
    run::report_input_error(rc.io, " error - material number must be positive");
    return false;
  }
  const std::string_view prompt = kind == dyna3d_definition::eos ? " equation of state type:" : " material type:";
  if (run::read_number(rc.io, prompt, real, type) != 0) return false;
  rc.counts.current_material = m;
  return run::make_room_for_material(rc.ws, rc.counts.highest_material, m);  // false: reported
}

// One material definition; false when the command ends.
bool define_dyna3d_material(run::run_context& rc) {
  int32_t m = 0;
  int32_t type = 0;
  if (!read_dyna3d_number_and_type(rc, dyna3d_definition::material, m, type)) return false;
  run::material_record_view(rc.ws, m).set_header(run::material_type_word, type);
  if (!dyna3d_type_is_legal(type)) {
    run::report_input_error(rc.io, " error - illegal material type number " + run::format_integer(type, 8));
    return false;
  }
  const parameter_table* table = find_dyna3d_type(type);
  if (type == 0) {
    float real = 0;
    int32_t experimental = 0;
    if (run::read_number(rc.io, " experimental material type:", real, experimental) != 0) return false;
    run::material_record_view(rc.ws, m).set_header(run::material_type_word, experimental);
    table = &experimental_material_table;
  }
  if (table == nullptr) return false;
  material_reader_context ctx{.rc = rc, .material = m, .common_options = read_dyna3d_common_option};
  if (table->reserves_lamina_block) {
    ctx.lamina_block_start = rc.ws.get_ws_array_length(run::ws_slot::lamina_blocks);
    if (!rc.ws.resize_ws_array(run::ws_slot::lamina_blocks, int64_t{ctx.lamina_block_start} + run::lamina_block_words)) {
      return false;
    }
  }
  read_material_parameters(ctx, *table);
  return !rc.io.run_ended;
}

// One equation of state; false when the command ends.
bool define_dyna3d_eos(run::run_context& rc) {
  int32_t m = 0;
  int32_t form = 0;
  if (!read_dyna3d_number_and_type(rc, dyna3d_definition::eos, m, form)) return false;
  run::material_record_view(rc.ws, m).set_header(run::material_eos_form_word, form);
  material_reader_context ctx{.rc = rc, .material = m, .common_options = read_dyna3d_common_option};
  read_material_parameters(ctx, *find_dyna3d_eos_form(form));
  return !rc.io.run_ended;
}

}  // namespace

const parameter_table* find_dyna3d_type(int32_t type) {
  if (type == 1) return &elastic_material_table;
  if (const parameter_table* t = find_dyna3d_classic_type(type)) return t;
  return find_dyna3d_extended_type(type);
}

// dynamats  m type  keywords ... ;   [dynaeos ...]
// dynaeos   m form  keywords ... ;   [mat | dynaeos ...]
//
// Taken while a solver code is set (state word 17 not 0). The keyword that a
// reader leaves behind may start another definition: "dynaeos" after a
// material, "mat" or "dynaeos" after an equation of state.
bool read_dyna3d_material(run::run_context& rc) {
  if (rc.state.get_state_word(run::state_word::solver_code) == 0) return false;
  const std::string& keyword = rc.settings.current_command_keyword;
  dyna3d_definition kind = dyna3d_definition::material;
  if (run::keyword_is(keyword, "dynaeos")) {
    kind = dyna3d_definition::eos;
  } else if (!run::keyword_is(keyword, "dynamats")) {
    return false;
  }
  for (;;) {
    const bool go_on = kind == dyna3d_definition::eos ? define_dyna3d_eos(rc) : define_dyna3d_material(rc);
    if (!go_on) return true;
    if (run::keyword_is(keyword, "dynaeos")) {
      kind = dyna3d_definition::eos;
    } else if (kind == dyna3d_definition::eos && run::keyword_is(keyword, "mat")) {
      kind = dyna3d_definition::material;
    } else {
      return true;
    }
  }
}

}  // namespace hf::solver
