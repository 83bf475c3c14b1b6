// Glue and patch records of super blocks: the four writers and the common
// writer of named patches.
#include "io/cfd/super_blocks/super_block_patches.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "part/region_commands/region_name_words.h"
#include "run/messages/messages.h"

namespace hf::io {
namespace {

// Turns regions of a part into patch records on the blocks that hold them. The list-driven writers
// walk a region list, and each visit reads the record the walk stands on from the shared
// current_region. Faces that no single block holds, typed regions and inlet or outlet faces all
// end in write_named_patch, which clips the region to each block. Block tests compare reduced
// indices; only the range that goes into a record is converted to local full indices. Sub-grid
// numbers are first_sub_grid plus the position in the table, and the first failed append ends a
// writer with its status.
constexpr int32_t outlet_face_type = -19;
constexpr int32_t inlet_face_type = -20;

reduced_box current_box(const part::region_list_context& lists) {
  reduced_box b{};
  std::copy_n(lists.space.current_region.begin(), b.size(), b.begin());
  return b;
}

// The region's local range in block n (reduced bounds of a sub-box of it).
local_range local_range_of(const super_block_patch_context& ctx, std::size_t n, const reduced_box& piece) {
  const part::part_index_space& space = ctx.lists.space;
  // Block and piece are both expanded to full bounds first, because the local range is counted,
  // and j mirrored, in full indices.
  return local_range_in_block(full_box_of(space, ctx.table.boxes[n]), ctx.table.flagged[n], full_box_of(space, piece));
}

// Walks list l with every record counted; the threshold is restored after.
template <typename Visit>
int walk_every_record(const super_block_patch_context& ctx, part::region_list l, Visit&& visit) {
  // This is a reference into the shared lists, so the zero set here is seen by the walk and has to
  // be put back before returning; write_inlet_outlet_patches relies on the caller's threshold.
  int32_t& threshold = ctx.lists.lists.region_skip_threshold;
  const int32_t saved = threshold;
  threshold = 0;
  int status = 0;
  (void)part::walk_region_list(ctx.lists, l, [&] {
    // The walk takes only a go-on flag, so the status is kept outside the lambda. It stays 0 for
    // an empty list and otherwise ends as that of the first failing visit.
    status = visit();
    return status == 0;
  });
  threshold = saved;
  return status;
}

std::string broken_interface_line(const reduced_box& face) {
  std::string text = "           ignoring interface for ";
  char field[16];
  // The box is stored as three lows, then three highs; this order prints them as pairs per axis. A
  // box (1, 2, 3, 4, 5, 6) comes out as 1 4 2 5 3 6.
  for (std::size_t a : {0u, 3u, 1u, 4u, 2u, 5u}) {
    std::snprintf(field, sizeof field, " %3d", static_cast<int>(face[a]));
    text += field;
  }
  return text;
}

// A flowint face given one side that no block of the part lies on: said
// with the face as typed (reduced indices) and the side rule.
void warn_of_sideless_patch(run::command_io& io, std::string_view name, const reduced_box& region) {
  // Only side codes 1 and 2 can get here, since a code 3 patch is written on every block it meets.
  // The caller has also checked that the name has three characters, which the substr(3) below
  // needs.
  const char sign = name[2] == 1 ? '-' : '+';
  std::string text = std::string(" warning - side ") + sign + " of flowint face";
  char field[16];
  for (int32_t index : region) {
    std::snprintf(field, sizeof field, " %3d", static_cast<int>(index));
    text += field;
  }
  run::write_message(io, text + " is on no block");
  run::write_message(io, "   the patch " + std::string(name.substr(3)) + " is not written:");
  run::write_message(io, "   + puts a face on the block on its higher-index side, - on the lower one;");
  run::write_message(io, "   a face on the outside of the part has one side: name it without + or -");
}

}  // namespace

int write_super_block_glues(const super_block_patch_context& ctx, const std::vector<super_block_glue>& glues) {
  for (const super_block_glue& g : glues) {
    // Both records of a pair carry the same number, which is what ties the two sides together.
    // With the counter at 4, two shared faces give records numbered 5, 5, 6, 6.
    const int32_t number = ++ctx.rc.comments.super_block_glue_count;
    if (const int s = append_patch_record(ctx.rc, {patch_record_kind::glue, number, g.sub_grid_a, g.range_a, {}}); s != 0) {
      return s;
    }
    if (const int s = append_patch_record(ctx.rc, {patch_record_kind::glue, number, g.sub_grid_b, g.range_b, {}}); s != 0) {
      return s;
    }
  }
  return 0;
}

int write_interface_patches(const super_block_patch_context& ctx) {
  return walk_every_record(ctx, part::region_list::block_interfaces, [&]() -> int {
    const reduced_box face = current_box(ctx.lists);
    const int32_t interface = ctx.lists.space.current_region[6];
    // A box that is not a face is passed over with status 0, so the walk goes on to the next
    // record.
    if (box_dimension(face) != 2) return 0;
    bool held = false;
    for (std::size_t n = 0; n < ctx.table.boxes.size(); ++n) {
      const reduced_box& b = ctx.table.boxes[n];
      bool inside = true;
      // The face must lie within the block on all three axes. Bounds are inclusive, so a face on
      // the boundary between two blocks is inside both and gets a record for each.
      for (std::size_t a = 0; a < 3; ++a) inside = inside && b[a] <= face[a] && face[a + 3] <= b[a + 3];
      if (!inside) continue;
      held = true;
      const patch_record p{patch_record_kind::interface, interface, ctx.first_sub_grid + static_cast<int32_t>(n),
                           local_range_of(ctx, n, face), {}};
      if (const int s = append_patch_record(ctx.rc, p); s != 0) return s;
    }
    if (held) return 0;
    run::command_io& io = ctx.rc.io;
    run::write_message(io, " warning - interface region broken across sub-grids");
    run::write_message(io, broken_interface_line(face));
    char number[16];
    std::snprintf(number, sizeof number, "%7d", static_cast<int>(interface));
    std::string name = std::string("NO_ATTACH") + number;
    // The number was printed right-justified in seven columns; dropping the blanks turns interface
    // 12 into NO_ATTACH12.
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    run::write_message(io, "           creating named region " + name + " instead");
    return write_named_patch(ctx, name, face);
  });
}

int write_named_region_patches(const super_block_patch_context& ctx) {
  return walk_every_record(ctx, part::region_list::named_regions, [&]() -> int {
    const reduced_box region = current_box(ctx.lists);
    const auto& f = ctx.lists.space.current_region;
    const std::array<int32_t, patch_name_words> words{f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13]};
    return write_named_patch(ctx, part::unpack_name_words(words), region);
  });
}

int write_inlet_outlet_patches(const super_block_patch_context& ctx) {
  int status = 0;
  (void)part::walk_region_list(ctx.lists, part::region_list::face_conditions, [&] {
    const int32_t type = ctx.lists.space.current_region[12];
    // Returning true here skips the record but keeps the walk going; false is kept for a failed
    // write.
    if (type != outlet_face_type && type != inlet_face_type) return true;
    // Two characters are too few for a side code, so write_named_patch puts this patch on every
    // block it meets.
    const std::string name{typed_patch_escape, type == outlet_face_type ? 'O' : 'I'};
    status = write_named_patch(ctx, name, current_box(ctx.lists));
    return status == 0;
  });
  return status;
}

int write_named_patch(const super_block_patch_context& ctx, std::string_view name, const reduced_box& region) {
  const int32_t d = box_dimension(region);
  if (d < 2) return 0;
  // A side code counts only behind the escape character; in an ordinary name the third character
  // is just a letter and must not be read or overwritten as a code.
  const bool has_side = name.size() >= 3 && name[0] == typed_patch_escape && name[2] >= 1 && name[2] <= 3;
  bool met = false, written = false;
  for (std::size_t n = 0; n < ctx.table.boxes.size(); ++n) {
    const reduced_box& b = ctx.table.boxes[n];
    reduced_box piece{};
    bool apart = false;
    for (std::size_t a = 0; a < 3; ++a) {
      // The piece is the overlap of region and block: i 1 to 5 against a block with i 3 to 7
      // leaves 3 to 5. A high bound below its low one means they do not meet.
      piece[a] = std::max(region[a], b[a]);
      piece[a + 3] = std::min(region[a + 3], b[a + 3]);
      apart = apart || piece[a + 3] < piece[a];
    }
    // A face that touches a block only along an edge leaves a piece of dimension 1, and is not a
    // patch of that block.
    if (apart || box_dimension(piece) != d) continue;
    met = true;
    const local_range range = local_range_of(ctx, n, piece);
    bool at_low = false, at_high = false;
    for (std::size_t a = 0; a < 3; ++a) {
      // Only an axis on which the piece has no extent tells which side of the block it lies on. A
      // solid piece leaves both flags false, while a block flat on that axis sets both.
      if (piece[a] != piece[a + 3]) continue;
      at_low = at_low || piece[a] == b[a];
      at_high = at_high || piece[a] == b[a + 3];
    }
    int32_t side = has_side ? name[2] : 0;
    // Take blocks i 1 to 3 and 3 to 5 with a face at i = 3. It is at the high end of the first and
    // the low end of the second, so side 1 keeps only the first block and side 2 only the second.
    if (side == 1 && at_low) continue;
    if (side == 2 && at_high) continue;
    written = true;
    // Both sides are wanted, but a block at the end of its range has only one: 2 at its low end, 1
    // at its high end. A face inside the block stays 3 and is written twice below.
    if (side == 3) side = at_low ? 2 : (at_high ? 1 : 3);
    // A flagged block is mirrored in j, so on a face of constant j the low and high sides change
    // places: 3 - side swaps 1 and 2. Faces of constant i or k keep their side.
    if (ctx.table.flagged[n] && range[2] == range[3] && (side == 1 || side == 2)) side = 3 - side;
    const int32_t sub_grid = ctx.first_sub_grid + static_cast<int32_t>(n);
    std::string text(name.substr(0, max_patch_name_length));
    // Code 0 writes the name unchanged and -1 ends the list after one record. Codes 1 and 2
    // replace the third character, so the records carry a resolved side and not the typed 3.
    for (int32_t code : side == 3 ? std::array<int32_t, 2>{1, 2} : std::array<int32_t, 2>{side, -1}) {
      if (code < 0) break;
      if (code > 0) text[2] = static_cast<char>(code);
      if (const int s = append_patch_record(ctx.rc, {patch_record_kind::named, 0, sub_grid, range, text}); s != 0) {
        return s;
      }
    }
  }
  // A region that meets no block in a piece of its own dimension stays silent; the warning is for
  // one that met blocks which the side rule then all refused. It does not fail the run.
  if (has_side && met && !written) warn_of_sideless_patch(ctx.rc.io, name, region);
  return 0;
}

}  // namespace hf::io
