// Fixture of the picture table tests: a merge command run whose picture hooks
// keep the view and lighting words in memory and record every lighting setter
// call, as the picture layer would receive them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "../commands/merge_command_fixture.h"
#include "merge/merge_context.h"
#include "merge/picture_hooks.h"
#include "merge/picture_table/picture_parameters.h"

namespace hf::merge::picture_table_testing {

struct lighting_call {
  lighting_setter setter;
  std::array<float, 3> values;
  int32_t number;
  bool operator==(const lighting_call&) const = default;
};

class picture_table_run {
 public:
  explicit picture_table_run(std::string_view text, hf::testing_support::text_input input = hf::testing_support::text_input::file)
      : run(text, input) {
    pictures.get_view_words = [this] { return view; };
    pictures.set_view_words = [this](const picture_view_words& w) { view = w; };
    pictures.get_lighting = [this] { return lighting; };
    pictures.set_lighting = [this](lighting_setter s, const std::array<float, 3>& v, int32_t n) {
      calls.push_back({s, v, n});
    };
    hooks.pictures = &pictures;
  }

  // The context with the picture hooks (null_hooks: without them).
  merge_context ctx(bool null_hooks = false) {
    merge_context& c = run.ctx();
    return merge_context{c.rc, c.phase, c.faces, c.display, null_hooks ? bare_hooks : hooks};
  }
  std::string next() { return run.next_keyword(); }

  testing_support::merge_command_run run;
  picture_view_words view;
  picture_lighting_words lighting;
  std::vector<lighting_call> calls;
  merge_picture_hooks pictures;
  merge_hooks hooks;
  merge_hooks bare_hooks;
};

}  // namespace hf::merge::picture_table_testing
