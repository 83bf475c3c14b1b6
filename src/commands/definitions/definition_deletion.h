// Deleting and copying definitions in the second common set: numbered
// surface, 3D curve and 2D curve definitions, one or a list at a time, and a
// list of 3D curves copied under a coordinate transformation (cpcds). The
// records themselves are cleared and copied by the subsystems that own them;
// here the numbers are read, in the order of the calls. (delnset, the
// deletion of a node set, has its command with the node sets.)
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "commands/command_tables.h"
#include "part/transformations/coordinate_transformations.h"

namespace hf::commands {

// Lists of numbers hold at most this many entries.
inline constexpr int max_deletion_list_items = 1000;

// The command transformation: the coordinate transformation that cpcds (and
// the bulk creation commands of the IGES import) read after their numbers
// and hand to the creators, which apply it to everything they make. cpcds
// does not clear it first, so it keeps what the last reading left. The
// matrix and translation are one entry of a transformation sequence
// (coordinate_transformations.h); all zero at program start.
struct command_transformation {
  std::array<float, part::matrix_words_per_transformation> matrix{};
  std::array<float, part::translation_words_per_transformation> translation{};
  std::array<float, part::normal_offset_words> normal_offset{};
};

// The operations of the subsystems that own the definitions, set at start-up.
// The deletions ignore a number outside 1 to their count without a message;
// an unset deletion does nothing, since no definition of its kind can exist
// without its subsystem.
struct definition_deletion_services {
  std::function<void(int32_t n)> delete_surface;   // header and parameters of surface n
  std::function<void(int32_t n)> delete_3d_curve;  // also forgets the current 3D curve when it is n
  std::function<void(int32_t n)> delete_2d_curve;  // also forgets the current 2D curve when it is n
  // The 3D curve command: keyword, the two numbers and the command
  // transformation; returns 0 when the definition was made, else non-zero
  // (its message written). Unset: cpcds refuses itself by name.
  std::function<int32_t(const std::string& keyword, int32_t first, int32_t second, const command_transformation& t)>
      define_3d_curve;
};

// What these commands keep: the services and the command transformation. A
// fresh object is the state of program start; nothing is reset between runs.
struct definition_deletion_state {
  definition_deletion_services services;
  command_transformation transformation;
};

// delsd  n             delsds  n ... ;
// delcd  n             delcds  n ... ;
// delld  n             dellds  n ... ;
//
// Reads the number (" surface number:", " 3D curve number:", " 2D curve
// number:") or the list of at most 1000 numbers and ranges ("surface
// definition number", "3D curve definition number", "2D curve definition
// number") and deletes each in the order given, a number listed twice twice.
// A reader failure (cancelled, an illegal end, too many items) ends the
// command with nothing deleted and taken. Otherwise, also for numbers out of
// range and empty lists, the surface and 3D curve deletions return
// picture_changed and the 2D curve deletions taken.
handled_code definition_deletion_command(command_context& cc, const definition_deletion_state& state,
                                         const std::string& keyword);

// cpcds  curve numbers ;  transformation ;
//
// Reads the list of curves ("curve number", at most 1000), then one
// transformation into the command transformation (not cleared first). A
// failed list, or a transformation that was not completed (cancelled, an
// error reported), ends the command with nothing copied. Then each listed
// curve m in order goes to define_3d_curve("cpcds", 0, m); the first
// non-zero status stops the copies, those made before it stay. Returns
// taken. Without define_3d_curve, after reading its arguments: " error -
// command cpcds    is not available in this version" and an input error.
handled_code copy_3d_curves_command(command_context& cc, definition_deletion_state& state,
                                    const std::string& keyword);

}  // namespace hf::commands
