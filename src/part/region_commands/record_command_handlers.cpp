// The block-loop handlers of the constraint and nodal load commands: each
// parses its command and marks the part changed when a record was stored.
#include "part/region_commands/record_command_handlers.h"

#include "part/region_commands/beam_line_commands.h"
#include "part/region_commands/boundary_constraint_commands.h"
#include "part/region_commands/cfd_region_commands.h"
#include "part/region_commands/face_load_commands.h"
#include "part/region_commands/joint_commands.h"
#include "part/region_commands/mass_spring_commands.h"
#include "part/region_commands/named_region_commands.h"
#include "part/region_commands/node_record_commands.h"
#include "part/region_commands/nodal_load_commands.h"
#include "run/messages/messages.h"

namespace hf::part::block_commands {
namespace {

part_command_answer changed_on_success(part_loop_context& ctx, int32_t status) {
    if (status == 0) {
        ctx.state.index_picture_state = 1;
        ctx.state.mesh_stale_flag = 1;
        ctx.state.elm_selection_count = 0;
    }
    return part_command_answer::taken;
}

nodal_load_command_context load_context(part_loop_context& ctx) {
    return {ctx.rc, lists_of(ctx), ctx.state.material_services, ctx.state.face_conditions.plane_kind_name};
}

}  // namespace

// b | bi | lb | lbi  region  [system]  options ;
part_command_answer b_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
    return changed_on_success(ctx, parse_b_command(lists_of(ctx), ctx.rc.io, keyword));
}

// fc | fd | ... | te  region  values   (and the i-forms with a progression)
part_command_answer nodal_load_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
    nodal_load_command_context lc = load_context(ctx);
    return changed_on_success(ctx, parse_nodal_load_command(lc, keyword));
}

// spdp  region  spring  m scale | s  options ;
part_command_answer spdp_command(part_loop_context& ctx, const std::string&, int32_t) {
    nodal_load_command_context lc = load_context(ctx);
    return changed_on_success(ctx, parse_spdp_command(lc));
}

// ll  edge  curve  fx fy fz  first second
part_command_answer ll_command(part_loop_context& ctx, const std::string&, int32_t) {
    nodal_load_command_context lc = load_context(ctx);
    return changed_on_success(ctx, parse_ll_command(lc));
}

// ndl | ndli  face  curve amplitude
part_command_answer ndl_command(part_loop_context& ctx, const std::string&, int32_t form) {
    face_load_command_context fc{ctx.rc, lists_of(ctx), ctx.state.services.orientation_point,
                                 ctx.state.material_services};
    return changed_on_success(ctx, parse_ndl_command(fc, form));
}

// npb  region
part_command_answer npb_command(part_loop_context& ctx, const std::string&, int32_t) {
    return changed_on_success(ctx, parse_npb_command(lists_of(ctx), ctx.rc.io));
}

// sc  region  i|j|k
part_command_answer sc_command(part_loop_context& ctx, const std::string&, int32_t) {
    return changed_on_success(ctx, parse_sc_command(lists_of(ctx), ctx.rc.io));
}

// supblk  region
part_command_answer supblk_command(part_loop_context& ctx, const std::string&, int32_t) {
    return changed_on_success(ctx, parse_supblk_command(lists_of(ctx), ctx.rc.io));
}

// namreg | namregi  region  name
part_command_answer namreg_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
    return changed_on_success(ctx, parse_namreg_command(lists_of(ctx), ctx.rc.io, keyword));
}

// flowint | flowinti  region  type  [side]  name
part_command_answer flowint_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
    return changed_on_success(ctx, parse_flowint_command(lists_of(ctx), ctx.rc.io, keyword));
}

// ibm | jbm | kbm  region  #beams #beams  material  orientation  [options]  section
// (ibmi, jbmi, kbmi with a progression)
part_command_answer beam_line_command(part_loop_context& ctx, const std::string& keyword, int32_t form) {
    return changed_on_success(
        ctx, parse_beam_line_command(ctx.rc, lists_of(ctx), ctx.state.face_conditions, keyword, form));
}

// pm  region  mass  [options] ;     npm  number x y z mass  [options] ;
part_command_answer point_mass_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
    return changed_on_success(ctx, parse_point_mass_command(lists_of(ctx), ctx.rc.io, keyword));
}

// spring  number  [options] ;
part_command_answer spring_command(part_loop_context& ctx, const std::string&, int32_t) {
    return changed_on_success(ctx, parse_spring_command(lists_of(ctx), ctx.rc.io));
}

// fvv | fvvc | fvvs | vacc | vaccc | vaccs  region  curve  four formulas
// (the i-forms with a progression); refused without the run's expression services
part_command_answer fvv_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
    if (ctx.expressions == nullptr) {
        run::refuse_not_available(ctx.rc.io, keyword);
        return part_command_answer::taken;
    }
    const std::string_view word = std::string_view(keyword).substr(0, keyword.find(' '));
    const bool progression = word.size() > 3 && word.back() == 'i';
    const expression_command_context ec{lists_of(ctx), ctx.rc, *ctx.expressions, ctx.state.expression_commands};
    return changed_on_success(ctx, parse_fvv_command(ec, keyword, progression));
}

// setsor | setsori  region  variable coefficient source;  inizone | inizonei  region  variable array
part_command_answer setsor_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
    return changed_on_success(ctx, parse_setsor_command(lists_of(ctx), ctx.rc.io, keyword));
}

// reg | regi  faces  face boundary-type;  por | pori  region  porosity ["name"] type [values]
part_command_answer por_command(part_loop_context& ctx, const std::string& keyword, int32_t) {
    return changed_on_success(ctx, parse_por_command(lists_of(ctx), ctx.rc.io, ctx.rc.comments, keyword));
}

// jt  joint local-node  options ;
part_command_answer jt_command(part_loop_context& ctx, const std::string&, int32_t) {
    return changed_on_success(ctx, parse_jt_command(lists_of(ctx), ctx.rc.io, ctx.state.records.joints));
}

}  // namespace hf::part::block_commands
