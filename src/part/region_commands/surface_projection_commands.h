// Surface projection commands: sf and sfi tie a region (every region of an
// index progression) to one surface, ssf and ssfi to a stored surface of
// type 21 or 61 with a second record that tags the region's faces, and ms
// ties each index layer of a region to a surface of a stack. The end of the
// part then moves the regions' nodes onto their surfaces.
//
// Record of region list 8 (and of list 19 for ssf, ssfi): 29 fields.
//   FIELD  CONTENT
//   1-6    the region (reduced indices)
//    7     surface type code
//   8-27   the 20 parameter words of the surface (reals)
//   28     the surface definition number for "sd", ssf and ssfi; else 0
//   29     not set
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "geometry/surfaces/surface_definition.h"
#include "part/index_space/region_lists.h"
#include "run/command_io.h"

namespace hf::part {

inline constexpr int surface_command_record_fields = 29;

// What the commands need from the surface definitions of the layer above.
// Unset: every surface read ends as an abandoned read.
struct surface_command_services {
    // Reads the data of an inline surface with the type reader (define flag
    // 0: no surface is defined). current comes in with the words to keep
    // and leaves with the reader's words.
    std::function<geometry::reader_status(geometry::surface_reader reader, int32_t kind, const std::string& keyword,
                                          geometry::current_surface_record& current)>
        read_inline_surface;
    // select_surface_for_projection: reads the number when n is 0.
    std::function<geometry::reader_status(int32_t& n, geometry::current_surface_record& current)> select_surface;
};

// sf   imin jmin kmin imax jmax kmax  type data
// sfi  i-progression j-progression k-progression  type data
//
// Returns 0 when stored; the reader's status when the region read failed;
// 1 for a block (" error - selection cannot be projected to a surface");
// 2 when the type keyword could not be read; 3 for an unknown type;
// otherwise the surface reader's status. i_flag 1 selects sfi.
[[nodiscard]] int32_t parse_sf_command(region_list_context ctx, run::command_io& io,
                                       const surface_command_services& services, int32_t i_flag);

// ssf   imin jmin kmin imax jmax kmax  n
// ssfi  i-progression j-progression k-progression  n
//
// The surface must be of type 21 or 61 (" error - illegal surface type for
// SSF or SSFI command"). One history entry covers the records of list 8
// and list 19. Returns 0 when stored, non-zero otherwise.
[[nodiscard]] int32_t parse_ssf_command(region_list_context ctx, run::command_io& io,
                                        const surface_command_services& services, int32_t i_flag);

// ms  imin jmin kmin imax jmax kmax  direction  surface of each layer
//
// One surface for each index plane across the direction (i, j, k or 1, 2,
// 3), each stored with its own history entry. A layer names a surface type,
// or a modifier (ppx, ppy, ppz, cnsp, cncy, pon, pox, poy, poz) after which
// the later layers read only their value. Returns 2 for a point region
// (refused without the input-error report), 1 when nothing was stored, 0
// when the last layer was read by a surface reader and 3 when it was given
// by a modifier value or its keyword matched nothing.
[[nodiscard]] int32_t parse_ms_command(region_list_context ctx, run::command_io& io,
                                       const surface_command_services& services);

// sd n face  imin jmin kmin imax jmax kmax (part phase only)
//
// Records a face of the part as surface n in region list 25 (fields 1-6 the
// face, 7 the surface number, 8 zero); the end of the part builds the
// surface from the face's nodes.
void define_face_surface(region_list_context ctx, run::command_io& io, int32_t n);

}  // namespace hf::part
