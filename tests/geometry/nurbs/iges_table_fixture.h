// Hand-made IGES tables for the evaluation tests: entities appended with
// their blocks (identity transformation, object number of their kind), and
// the context over them.
#pragma once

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

}  // namespace hf::geometry::testing
