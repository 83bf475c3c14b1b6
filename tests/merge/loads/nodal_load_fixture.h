// Test fixture of the nodal load commands: the merged-nodes run with the
// state, services and context of the load commands, a constraint-flag reader
// standing in for the part phase's, and access to the unit-18 records.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../queries/merged_nodes_fixture.h"
#include "merge/loads/boundary_record_passes.h"
#include "merge/loads/nodal_load_commands.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"

namespace hf::merge::testing_support {

// Reads "dx 1 ry 0 ;": an option name, then its flag, up to ";".
inline int read_test_constraint_flags(run::command_io& io, constraint_flags& flags) {
  constexpr std::array<std::string_view, 6> names{"dx", "dy", "dz", "rx", "ry", "rz"};
  for (;;) {
    std::string option;
    if (run::read_keyword(io, " boundary constraint option or ; :", option) != 0) return 1;
    if (run::keyword_is(option, ";")) return 0;
    float real = 0;
    int32_t value = 0;
    if (run::read_number(io, " flag:", real, value) != 0) return 1;
    for (std::size_t d = 0; d < 6; ++d) {
      if (run::keyword_is(option, names[d])) flags[d] = value;
    }
  }
}

class nodal_load_run : public merged_nodes_run {
 public:
  explicit nodal_load_run(std::string_view text, text_input input = text_input::file)
      : merged_nodes_run(text, input),
        expressions_(std::make_unique<expr::expression_state>()),
        ctx_{rc(), *expressions_, loads, services, picture_code, lists_built} {
    services.read_constraint_flags = read_test_constraint_flags;
  }

  nodal_load_context& ctx() { return ctx_; }

  // The next keyword, as the merge loop reads it.
  std::string next_keyword() {
    std::string keyword;
    EXPECT_EQ(run::read_keyword(rc().io, " merge>", keyword), 0);
    return keyword;
  }

  // Reads the command keyword and runs define_nodal_load or edit_nodal_loads.
  nodal_load_status define_next() { return define_nodal_load(ctx_, next_keyword()); }
  // The next keyword, infol, rml or rsl, edits the loads.
  nodal_load_status edit_next() {
    const std::string keyword = next_keyword();
    const nodal_load_edit op = run::keyword_is(keyword, "rml")   ? nodal_load_edit::remove
                               : run::keyword_is(keyword, "rsl") ? nodal_load_edit::restore
                                                                 : nodal_load_edit::list;
    return edit_nodal_loads(ctx_, op);
  }

  void add_record(int32_t node, int32_t identifier, int32_t kind, std::array<float, 4> values = {0, 0, 0, 1}) {
    nodal_load_record r;
    r.set_integer_word(1, node);
    r.set_integer_word(2, identifier);
    for (int w = 3; w <= 6; ++w) r.set_real_word(w, values[static_cast<std::size_t>(w - 3)]);
    r.set_integer_word(7, kind);
    ASSERT_EQ(rc().scratch.boundary_records.append(r.words), run::io_ok);
  }

  std::vector<nodal_load_record> records() {
    std::vector<nodal_load_record> all;
    EXPECT_EQ(for_each_boundary_record(rc(), [&](int32_t, nodal_load_record& r) {
                all.push_back(r);
                return 0;
              }),
              0);
    return all;
  }
  std::vector<int32_t> kinds() {
    std::vector<int32_t> k;
    for (const nodal_load_record& r : records()) k.push_back(r.kind());
    return k;
  }

  nodal_load_services services;
  nodal_load_state loads;
  int32_t picture_code = 5;
  int32_t lists_built = 1;

 private:
  std::unique_ptr<expr::expression_state> expressions_;
  nodal_load_context ctx_;
};

}  // namespace hf::merge::testing_support
