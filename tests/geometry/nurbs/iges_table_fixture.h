// Hand-made IGES tables for the evaluation tests: entities appended with
// their blocks (identity transformation, object number of their kind), and
// the context over them.
#pragma once

#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "geometry/nurbs/iges_entity_access.h"

namespace hf::geometry::testing {

class iges_table_fixture {
 public:
  iges_table_fixture() : parameters_(2, 0) {}

  // Appends an entity of the type with its parameter words from word 28 on;
  // returns its entity index. The object number is the entity's number in the
  // list it is put on (list 0: none).
  int32_t add(int32_t type, const std::vector<int32_t>& parameters, std::vector<int32_t>* list = nullptr,
              int32_t form = 0) {
    const int32_t position = static_cast<int32_t>(parameters_.size()) - 2 + 1;  // element position + 2 - 1
    std::vector<int32_t> block(27, 0);
    block[1] = type;
    if (list) {
      list->push_back(static_cast<int32_t>(directory_.size() / 14) + 1);
      block[2] = static_cast<int32_t>(list->size());
    }
    const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::memcpy(&block[3], identity, sizeof identity);
    block.insert(block.end(), parameters.begin(), parameters.end());
    if (block.size() % 2) block.push_back(0);
    block[0] = static_cast<int32_t>(block.size());
    // Block of relative position r begins at element r + 2 (index r + 1).
    const int32_t r = static_cast<int32_t>(parameters_.size()) - 1;
    (void)position;
    parameters_.insert(parameters_.end(), block.begin(), block.end());
    std::vector<int32_t> entry(14, 0);
    entry[0] = type;
    entry[1] = r;
    entry[8] = form;
    directory_.insert(directory_.end(), entry.begin(), entry.end());
    return static_cast<int32_t>(directory_.size() / 14);
  }

  iges_evaluation_context context() {
    iges_evaluation_context ctx;
    ctx.tables.directory = directory_;
    ctx.tables.parameters = parameters_;
    ctx.tables.directory_length = static_cast<int32_t>(directory_.size());
    ctx.tables.nurbs_list = nurbs;
    ctx.tables.surface_list = surfaces;
    ctx.tables.plane_list = planes;
    ctx.tables.curve_list = curves;
    ctx.selection = &selection;
    ctx.report_missing = [this](std::string_view m) { messages.emplace_back(m); };
    return ctx;
  }

  iges_block block(int32_t k) { return context().tables.entity_block(k); }

  std::vector<int32_t> nurbs, surfaces, planes, curves;
  iges_selection_state selection;
  std::vector<std::string> messages;

 private:
  std::vector<int32_t> directory_;
  std::vector<int32_t> parameters_;
};

// Parameter words of doubles (two words each) and integers.
class words {
 public:
  words& i(int32_t v) {
    w_.push_back(v);
    return *this;
  }
  words& d(double v) {
    int32_t two[2];
    std::memcpy(two, &v, sizeof v);
    w_.push_back(two[0]);
    w_.push_back(two[1]);
    return *this;
  }
  words& ds(std::initializer_list<double> vs) {
    for (double v : vs) d(v);
    return *this;
  }
  operator const std::vector<int32_t>&() const { return w_; }

 private:
  std::vector<int32_t> w_;
};

// A polynomial B-spline curve in the plane z = 0 over [v0, v1], on the curve
// list; returns its entity index.
inline int32_t add_plane_bspline(iges_table_fixture& f, int32_t order, const std::vector<double>& knots,
                                 const std::vector<std::array<double, 2>>& points, double v0, double v1) {
  words w;
  w.i(static_cast<int32_t>(points.size())).i(order).i(1).i(0);
  for (double k : knots) w.d(k);
  for (std::size_t i = 0; i < points.size(); ++i) w.d(1.0);
  for (const auto& p : points) w.ds({p[0], p[1], 0});
  w.ds({v0, v1}).ds({0, 0, 1});
  return f.add(iges_bspline_curve, w, &f.curves);
}

// A composite of the member entities with the given weights, on the curve
// list; returns its entity index.
inline int32_t add_composite(iges_table_fixture& f, const std::vector<int32_t>& members,
                             const std::vector<double>& weights) {
  const int32_t n = static_cast<int32_t>(members.size());
  words w;
  w.i(n);
  for (int32_t m : members) w.i(m);
  for (int32_t pad = (30 + 2 * (n / 2)) - (29 + n); pad > 0; --pad) w.i(0);
  for (double x : weights) w.d(x);
  return f.add(iges_composite_curve, w, &f.curves);
}

inline constexpr std::array<float, 9> identity_rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};

// A line entity from its six coordinates.
inline int32_t add_line(iges_table_fixture& f, std::array<double, 6> e, std::vector<int32_t>* list) {
  words w;
  for (double v : e) w.d(v);
  return f.add(iges_line, w, list);
}

}  // namespace hf::geometry::testing
