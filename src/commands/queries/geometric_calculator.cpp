// Geometric calculator: points and vectors are read as 32-bit reals and the
// arithmetic is done in double precision; distances and angles are printed
// in the 12-column real field, products in the 13-column exponent form.
#include "commands/queries/geometric_calculator.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "commands/command_context.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::commands {
namespace {

// The prompts of one point or vector, x first.
using component_prompts = std::array<std::string_view, 3>;

// Entry i of a prompt row belongs to component i of the vector that read_vector fills, so the
// order within a row decides which typed number becomes x, y or z.
constexpr component_prompts first_point = {" x-coordinate of first point:", " y-coordinate of first point:",
                                           " z-coordinate of first point:"};
constexpr component_prompts second_point = {" x-coordinate of second point:", " y-coordinate of second point:",
                                            " z-coordinate of second point:"};
constexpr component_prompts third_point = {" x-coordinate of third point:", " y-coordinate of third point:",
                                           " z-coordinate of third point:"};
constexpr component_prompts first_vector = {" x-component of first vector:", " y-component of first vector:",
                                            " z-component of first vector:"};
constexpr component_prompts second_vector = {" x-component of second vector:", " y-component of second vector:",
                                             " z-component of second vector:"};

// Reads three reals; false when a reader failed (it reported).
bool read_vector(run::command_io& io, const component_prompts& prompts, calculator_vector& v) {
  for (std::size_t i = 0; i < 3; ++i) {
    float value = 0.0f;
    // A failure at a later component leaves the earlier ones already stored in v, so callers must
    // drop the whole vector when this returns false.
    if (!run::read_real_value(io, prompts[i], value)) return false;
    // Widening adds no digits: 0.1 is read as the nearest 32-bit value and enters the arithmetic
    // as about 0.1000000015.
    v[i] = static_cast<double>(value);
  }
  return true;
}

// Gives the direction from b to a. The angle command relies on this order by passing its vertex as
// b both times.
calculator_vector difference(const calculator_vector& a, const calculator_vector& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double dot(const calculator_vector& a, const calculator_vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

calculator_vector scaled(const calculator_vector& a, double f) { return {a[0] * f, a[1] * f, a[2] * f}; }

// One digit before the point and five after it, right-aligned in 13
// columns: 1 is "  1.00000E+00".
std::string exponent_field(double value) {
  // A finite double takes at most 13 characters in this format, as in -1.00000E+100, so the
  // columns hold and the buffer has room to spare.
  char text[32];
  std::snprintf(text, sizeof text, "%13.5E", value);
  return text;
}

std::string vector_fields(const calculator_vector& v) {
  return exponent_field(v[0]) + " " + exponent_field(v[1]) + " " + exponent_field(v[2]);
}

}  // namespace

// Scales both vectors to unit length first, so their dot product is the cosine itself. A zero
// vector would turn into NaN here, pass both limit tests below and come out as a NaN angle, which
// is why the caller checks the lengths beforehand.
float angle_between_degrees(const calculator_vector& u, const calculator_vector& w, float degrees_to_radians) {
  const calculator_vector a = scaled(u, 1.0 / std::sqrt(dot(u, u)));
  const calculator_vector b = scaled(w, 1.0 / std::sqrt(dot(w, w)));
  const double c = dot(a, b);
  // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN, so the
  // limits are tested before it is called. Testing in single precision also widens them a little:
  // a cosine within about 3e-8 of 1 rounds to 1, so angles below roughly 0.014 degrees are
  // returned as 0.
  const float c32 = static_cast<float>(c);
  if (c32 <= -1.0f) return 180.0f;
  if (c32 >= 1.0f) return 0.0f;
  // For u = (1,0,0) and w = (0,1,0) the cosine is 0, the arccosine about 1.5708, and dividing by
  // about 0.0174533 radians per degree gives 90.
  return static_cast<float>(std::acos(c) / static_cast<double>(degrees_to_radians));
}

handled_code distance_command(command_context& cc, const std::string&) {
  run::command_io& io = cc.run.io;
  calculator_vector p1{};
  calculator_vector p2{};
  // The second point is not prompted for when the first one failed, since the || stops at the
  // first failure.
  if (!read_vector(io, first_point, p1) || !read_vector(io, second_point, p2)) return handled_code::taken;
  const calculator_vector d = difference(p1, p2);
  // The sign of the difference drops out in the squares: (0,0,0) and (3,4,0) give d = (-3,-4,0), s
  // = 25 and a distance of 5.
  const double s = dot(d, d);
  const float distance = static_cast<float>(s > 0.0 ? std::sqrt(s) : 0.0);
  run::write_message(io, " distance = " + run::format_real_field(distance));
  return handled_code::taken;
}

handled_code subtended_angle_command(command_context& cc, const std::string&) {
  run::command_io& io = cc.run.io;
  calculator_vector p1{};
  calculator_vector p2{};
  calculator_vector p3{};
  if (!read_vector(io, first_point, p1) || !read_vector(io, second_point, p2) || !read_vector(io, third_point, p3)) {
    return handled_code::taken;
  }
  // Both directions must start at the second point, the vertex. With P1 = (1,0,0), P2 at the
  // origin and P3 = (0,2,0) they are (1,0,0) and (0,2,0), and the angle is 90.
  const calculator_vector u = difference(p1, p2);
  const calculator_vector w = difference(p3, p2);
  // Keeps zero lengths away from the divisions in angle_between_degrees. The squares are formed in
  // double precision, where even the smallest 32-bit difference does not underflow to zero, so
  // distinct points are not mistaken for coincident ones.
  if (dot(u, u) <= 0.0 || dot(w, w) <= 0.0) {
    run::write_message(io, " warning - cannot measure angle");
    return handled_code::taken;
  }
  const float angle = angle_between_degrees(u, w, cc.run.constants.degrees_to_radians);
  run::write_message(io, " angle = " + run::format_real_field(angle));
  return handled_code::taken;
}

handled_code dot_product_command(command_context& cc, const std::string&) {
  run::command_io& io = cc.run.io;
  calculator_vector a{};
  calculator_vector b{};
  if (!read_vector(io, first_vector, a) || !read_vector(io, second_vector, b)) return handled_code::taken;
  run::write_message(io, " dot product = " + exponent_field(dot(a, b)));
  return handled_code::taken;
}

handled_code cross_product_command(command_context& cc, const std::string&) {
  run::command_io& io = cc.run.io;
  calculator_vector a{};
  calculator_vector b{};
  if (!read_vector(io, first_vector, a) || !read_vector(io, second_vector, b)) return handled_code::taken;
  // The order of the vectors matters: (1,0,0) and (0,1,0) give (0,0,1), and swapping them gives
  // (0,0,-1).
  const calculator_vector c = {a[1] * b[2] - b[1] * a[2], a[2] * b[0] - b[2] * a[0], a[0] * b[1] - b[0] * a[1]};
  run::write_message(io, " (x,y,z)= " + vector_fields(c));
  const double length_squared = dot(c, c);
  // Parallel vectors, or a zero one, have no normal direction, and scaling would divide by zero.
  // The product of two 32-bit values is exact in double precision, so exactly parallel input gives
  // a true zero here. For (2,0,0) and (0,3,0) the product is (0,0,6), the squared length 36 and
  // the unit vector (0,0,1).
  if (length_squared > 0.0) {
    run::write_message(io, " normalized (x,y,z)= " + vector_fields(scaled(c, 1.0 / std::sqrt(length_squared))));
  }
  return handled_code::taken;
}

}  // namespace hf::commands
