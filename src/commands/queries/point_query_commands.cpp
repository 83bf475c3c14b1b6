// Point queries: every real they print is in exponent form with one digit
// before the decimal point (d.dddddE+xx), right-aligned in its columns.
#include "commands/queries/point_query_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <span>
#include <string_view>

#include "commands/command_context.h"
#include "merge/queries/point_readers.h"
#include "run/input/input_line.h"
#include "run/input/list_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"

namespace hf::commands {
namespace {

// value with `decimals` digits after the point, right-aligned in `width`
// columns.
std::string exponent_field(float value, int width, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%*.*E", width, decimals, static_cast<double>(value));
  return text;
}

std::string point_fields(const std::array<float, 3>& p, int width, int decimals) {
  return exponent_field(p[0], width, decimals) + " " + exponent_field(p[1], width, decimals) + " " +
         exponent_field(p[2], width, decimals);
}

// Reads " x-coordinate:", " y-coordinate:", " z-coordinate:"; false when a
// reader failed (it reported).
bool read_point(run::command_io& io, std::array<float, 3>& p) {
  return run::read_real_value(io, " x-coordinate:", p[0]) && run::read_real_value(io, " y-coordinate:", p[1]) &&
         run::read_real_value(io, " z-coordinate:", p[2]);
}

// Whether the point lies on every surface it reached: each distance below
// unreachable_surface_distance is within the solvers' scale of the point,
// 1e-4 of its |x| + |y| + |z| (of the start when that is larger), and never
// under the small-gap tolerance, so that a point near the origin is not held
// to the rounding of the surfaces' own coordinates.
bool is_on_reached_surfaces(const std::array<float, 3>& start, const std::array<float, 3>& p,
                            std::span<const float> distances, float small_gap) {
  const auto size = [](const std::array<float, 3>& q) { return std::fabs(q[0]) + std::fabs(q[1]) + std::fabs(q[2]); };
  const float tolerance = std::max(1.0e-4f * std::max(size(start), size(p)), small_gap);
  return std::all_of(distances.begin(), distances.end(),
                     [tolerance](float d) { return d >= unreachable_surface_distance || d <= tolerance; });
}

merge::point_source_tables point_tables(const surface_services& s) {
  return {.surface_count = s.surface_count ? s.surface_count() : 0,
          .curve3d_count = s.curve3d_count ? s.curve3d_count() : 0};
}

}  // namespace

handled_code locate_command(command_context& cc, const surface_services& services, const std::string&) {
  run::command_io& io = cc.run.io;
  run::mark_picture_word(io);
  std::array<float, 3> p{};
  if (merge::read_point_identifier(io, cc.run.ws, point_tables(services), p[0], p[1], p[2]) != 0) {
    return handled_code::taken;
  }
  run::write_message(io, " coordinate=" + point_fields(p, 12, 5));
  return handled_code::taken;
}

handled_code project_command(command_context& cc, const surface_services& services, const std::string& keyword) {
  run::command_io& io = cc.run.io;
  if (!services.project_to_surface_intersection) return refuse_unavailable_command(io, keyword);
  std::array<float, 3> p{};
  if (!read_point(io, p)) return handled_code::taken;
  std::array<int32_t, max_projection_surfaces> surfaces{};
  int32_t count = 0;
  // The list reader refuses a ninth surface with its own message.
  if (run::read_integer_list(io, "defined surface number", surfaces, count) != run::list_ok) {
    return handled_code::taken;
  }
  if (count < 1) {
    run::write_message(io, " error - no surface to project to");
    run::report_input_error(io);
    return handled_code::taken;
  }
  const auto n = static_cast<std::size_t>(count);
  std::array<float, max_projection_surfaces> distances{};
  distances.fill(unreachable_surface_distance);
  const std::array<float, 3> start = p;
  if (!services.project_to_surface_intersection(p, std::span<const int32_t>(surfaces.data(), n),
                                                std::span<float>(distances.data(), n))) {
    return handled_code::taken;
  }
  run::state_table& state = cc.run.state;
  state.set_state_real(run::state_word::projected_x, p[0]);
  state.set_state_real(run::state_word::projected_y, p[1]);
  state.set_state_real(run::state_word::projected_z, p[2]);
  run::write_message(io, " (x,y,z)= " + point_fields(p, 13, 5));
  run::write_message(io, " Table Of Distances To Surfaces");
  for (std::size_t i = 0; i < n; ++i) {
    const std::string position = std::to_string(i + 1);
    if (distances[i] < unreachable_surface_distance) {
      run::write_message(io, " distance to surface " + position + " is " + exponent_field(distances[i], 13, 5));
    } else {
      run::write_message(io, " cannot project to surface " + position);
    }
  }
  // Surfaces that never meet leave the point where the search stopped.
  if (!is_on_reached_surfaces(start, p, std::span<const float>(distances.data(), n),
                              cc.model_settings.small_gap_tolerance)) {
    run::write_message(io, " warning - no common point of the listed surfaces was found");
    run::write_message(io, "   (x,y,z) is where the search stopped: the surfaces may not meet");
  }
  return handled_code::taken;
}

handled_code projection_frame_command(command_context& cc, const surface_services& services,
                                      const std::string& keyword) {
  run::command_io& io = cc.run.io;
  if (!services.evaluate_surface_point) return refuse_unavailable_command(io, keyword);
  surface_point_frame frame;
  int32_t surface = 0;
  if (!read_point(io, frame.point) || !run::read_integer_value(io, " surface number:", surface)) {
    return handled_code::taken;
  }
  if (services.evaluate_surface_point(surface, frame) != 0) return handled_code::taken;
  struct line {
    std::string_view label;
    const std::array<float, 3>& values;
  };
  const line lines[] = {{"point ", frame.point},
                        {"u-derv", frame.u_derivative},
                        {"v-derv", frame.v_derivative},
                        {"normal", frame.normal}};
  for (const line& l : lines) {
    std::string text = " ";
    text.append(l.label).append(" ").append(point_fields(l.values, 13, 6));
    run::write_message(io, text);
  }
  return handled_code::taken;
}

}  // namespace hf::commands
