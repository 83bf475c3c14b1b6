// The LS-DYNA3D material command: "lsdymats" defines a material of a type,
// "lsdyeos" the equation of state of a material. The command reads the
// material number and the type or form, makes room for the material in the
// shared table, records the type and hands over to the type's reader; the
// records are the product (no command writes a solver deck from them).
#include <array>
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "solver/lsdyna/lsdyna_material_types.h"
#include "solver/material_readers.h"

namespace hf::solver {
namespace {

using type_group = std::span<const material_type_entry> (*)();

// Every group of types, searched in turn.
constexpr type_group type_groups[] = {
    lsdyna_elastic_types,       lsdyna_plastic_types,          lsdyna_high_rate_types,
    lsdyna_porous_types,        lsdyna_rigid_types,            lsdyna_laminate_types,
    lsdyna_resultant_beam_types, lsdyna_anisotropic_types,     lsdyna_rate_plastic_types,
    lsdyna_foam_rubber_types,   lsdyna_fabric_composite_types, lsdyna_glass_viscous_types,
    lsdyna_user_defined_types,  lsdyna_discrete_types,
};

constexpr int32_t highest_type_number = 90;

const parameter_table* find_entry(std::span<const material_type_entry> entries, int32_t type) {
  for (const material_type_entry& e : entries) {
    if (e.type == type) return e.table;
  }
  return nullptr;
}

enum class definition { material, eos };

// One definition: the number, the type or form, the reader. Returns false
// when the command ends; true when the keyword left by the reader starts it
// again, `kind` then telling as what.
bool define_one(run::run_context& rc, definition& kind) {
  int32_t m = 0;
  float real = 0;
  if (run::read_number(rc.io, " material number:", real, m) != 0) return false;
  if (m < 1) {
    run::report_input_error(rc.io, " error - material number must be positive");
    return false;
  }
  int32_t type = 0;
  const std::string_view type_prompt = kind == definition::eos ? " equation of state type:" : " material type:";
  if (run::read_number(rc.io, type_prompt, real, type) != 0) return false;

  rc.counts.current_material = m;
  if (!run::make_room_for_material(rc.ws, rc.counts.highest_material, m)) return false;  // reported
  run::material_record_view(rc.ws, m).set_header(
      kind == definition::eos ? run::material_eos_form_word : run::material_type_word, type);

  const parameter_table* table = kind == definition::eos ? find_lsdyna_eos_form(type) : find_lsdyna_type(type);
  if (table == nullptr) {
    run::report_input_error(rc.io, " error - illegal material type number" + run::format_integer(type, 8));
    return false;
  }

  material_reader_context ctx{.rc = rc, .material = m, .common_options = read_lsdyna_common_option};
  if (table->reserves_lamina_block) {
    ctx.lamina_block_start = rc.ws.get_ws_array_length(run::ws_slot::lamina_blocks);
    if (!rc.ws.change_ws_array_length(run::ws_slot::lamina_blocks, run::lamina_block_words)) return false;
  }
  read_material_parameters(ctx, *table);

  // The record of the types that fill the extra buffer follows the reader.
  bool appended = true;
  if (table->extra == extra_record::angle_list) {
    appended = run::append_material_extra(rc.ws, std::span<const float>(ctx.extra_buffer).first(static_cast<std::size_t>(ctx.extra_count)));
  } else if (table->extra == extra_record::user_cards) {
    appended = run::append_material_extra(rc.ws, std::span<const float>(ctx.extra_buffer).first(user_card_words));
  }
  if (!appended || rc.io.run_ended) return false;

  // The last keyword the reader left may start the command again.
  const std::string& keyword = rc.settings.current_command_keyword;
  if (run::keyword_is(keyword, "lsdyeos")) {
    kind = definition::eos;
    return true;
  }
  if (kind == definition::eos && run::keyword_is(keyword, "lsdymats")) {
    kind = definition::material;
    return true;
  }
  return false;
}

}  // namespace

const parameter_table* find_lsdyna_type(int32_t type) {
  if (type < 1 || type > highest_type_number) return nullptr;
  for (type_group group : type_groups) {
    if (const parameter_table* t = find_entry(group(), type)) return t;
  }
  return nullptr;
}

const parameter_table* find_lsdyna_eos_form(int32_t form) {
  const std::span<const material_type_entry> forms = lsdyna_eos_forms();
  if (const parameter_table* t = find_entry(forms, form)) return t;
  return find_entry(forms, 1);
}

// lsdymats  m type  keywords ... ;
// lsdyeos   m form  keywords ... ;
//
// Taken while the solver code (state word 17) is not 0; the command sets put
// it to LS-DYNA3D before they offer these words.
bool read_lsdyna_material(run::run_context& rc) {
  if (rc.state.get_state_word(run::state_word::solver_code) == 0) return false;
  const std::string& keyword = rc.settings.current_command_keyword;
  definition kind = definition::material;
  if (run::keyword_is(keyword, "lsdyeos")) {
    kind = definition::eos;
  } else if (!run::keyword_is(keyword, "lsdymats")) {
    return false;
  }
  while (define_one(rc, kind)) {
  }
  return true;
}

}  // namespace hf::solver
