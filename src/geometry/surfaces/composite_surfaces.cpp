// Composite surfaces (sds): a flat list of other surface definitions. Named
// composites are replaced by their members, repeats are dropped and numbers
// without a definition are left out with a warning. The lists of all
// composites follow one another in ws_slot::composite_surface_members.
#include <algorithm>
#include <utility>
#include <vector>

#include "geometry/surfaces/surface_definition.h"
#include "run/input/list_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::geometry {
namespace {

// Length of the buffer for the numbers given in the input. The expanded member list is a separate
// vector, so named composites can make it longer than this.
constexpr std::size_t max_listed_surfaces = 10000;

// The stored members of composite s (numbers as they were appended).
std::vector<int32_t> members_of(run::work_space& ws, int32_t s) {
  surface_parameter_view p;
  if (!surface_parameters_of(ws, s, p)) return {};
  const int64_t first = whole_number(p.real(composite_word::first_member));
  const int64_t count = whole_number(p.real(composite_word::member_count));
  const std::span<const int32_t> list = std::as_const(ws).array(run::ws_slot::composite_surface_members);
  // The stored range counts from 0 and must lie wholly inside the shared list: first 5 with count
  // 3 needs at least 8 elements. Otherwise the composite yields no members, and the caller gives
  // no warning for it.
  if (first < 0 || count <= 0 || first + count > static_cast<int64_t>(list.size())) return {};
  return {list.begin() + first, list.begin() + first + count};
}

}  // namespace

void read_sd_sds(surface_reader_context& ctx, surface_reader_call& call) {
  // Set beforehand so that the early return after a failed list read reports it.
  call.status = reader_status::input_ended;
  std::vector<int32_t> listed(max_listed_surfaces);
  int32_t count = 0;
  if (run::read_integer_list(ctx.io, "surface definition number", listed, count) != run::list_ok) return;
  const int32_t surfaces = call.surface_count;
  std::vector<int32_t> members;
  std::vector<bool> taken(static_cast<std::size_t>(std::max(surfaces, 0)) + 1, false);
  // Keeps the first occurrence, so members stay in input order. The number indexes taken directly,
  // so callers must have checked that it lies in 1 .. surfaces. With 7 a composite of 3 and 5, the
  // input 3, 7, 3 gives 3, 5.
  const auto add = [&members, &taken](int32_t m) {
    if (taken[static_cast<std::size_t>(m)]) return;
    taken[static_cast<std::size_t>(m)] = true;
    members.push_back(m);
  };
  for (int32_t i = 0; i < count; ++i) {
    const int32_t s = listed[static_cast<std::size_t>(i)];
    const surface_type type = s >= 1 && s <= surfaces ? type_of_surface(ctx.ws, s) : surface_type::none;
    if (static_cast<int32_t>(type) <= 0) {
      run::write_message(ctx.io, " warning - non-existent surface " + run::format_integer(s, 6) +
                                     " referenced in SDS option");
      continue;
    }
    if (type != surface_type::composite) {
      add(s);
      continue;
    }
    // One level of expansion is enough, because a composite's own list was already flattened when
    // it was stored. Members that no longer have a definition are skipped silently here.
    for (const int32_t m : members_of(ctx.ws, s)) {
      if (m >= 1 && m <= surfaces && static_cast<int32_t>(type_of_surface(ctx.ws, m)) > 0) add(m);
    }
  }
  if (members.empty()) {
    refuse_surface(ctx, call, " error - null composite surface", reader_status::invalid_input);
    return;
  }
  // The old length is the offset of the new members, so it must be read before the array grows.
  // With 12 elements held and 3 members, first is 12 and elements 12 .. 14 are filled.
  const int32_t first = ctx.ws.get_ws_array_length(run::ws_slot::composite_surface_members);
  if (!ctx.ws.change_ws_array_length(run::ws_slot::composite_surface_members, static_cast<int64_t>(members.size()))) {
    call.status = reader_status::invalid_input;  // the work space reported it
    return;
  }
  // Taken only after the growth, which may move the storage.
  const std::span<int32_t> list = ctx.ws.array(run::ws_slot::composite_surface_members);
  std::copy(members.begin(), members.end(), list.begin() + first);
  ctx.current.word(composite_word::first_member) = static_cast<float>(first);
  ctx.current.word(composite_word::member_count) = static_cast<float>(members.size());
  if (call.display_flag != 0) {
    for (const int32_t m : members) {
      // Only members whose display flag is 0 take the composite's; one set earlier is kept.
      surface_header_view h;
      if (surface_header_of(ctx.ws, m, h) && h.display_flag() == 0) h.words[1] = call.display_flag;
    }
  }
  ctx.current.set_type(surface_type::composite);
  call.status = reader_status::complete;
}

}  // namespace hf::geometry
