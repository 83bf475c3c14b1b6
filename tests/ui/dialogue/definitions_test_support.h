// Small definition files for the tests of the definition parser, the
// matching and the table build: written to a temporary folder, read
// through the one definition reader, removed afterwards.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

#include "definition_folder.h"
#include "ui/dialogue/definition_files.h"
#include "ui/dialogue/definitions/definition_tree.h"

namespace hf::ui::test_support {

// One definition file in a temporary folder of its own.
class temp_definition_file {
 public:
  explicit temp_definition_file(std::string_view text, std::string_view name = "defs.data1")
      : path_(folder_.file(name)) {
    std::ofstream(path_, std::ios::binary) << text;
  }
  const std::string& path() const { return path_; }

 private:
  definition_folder folder_;
  std::string path_;
};

// The chain of items from node as text: name, kind, title in parentheses,
// then prompts "<p|p>" with matched values "=v", or choices "[words]desc"
// (state "*" when non-zero) with their suboption chains in braces.
inline std::string dump_definition_chain(definition_tree& t, int32_t node) {
  std::string out;
  for (int32_t n = node; n != 0; n = t.item_next(n)) {
    if (!out.empty()) out += ' ';
    out += std::string(t.text_at(t.item_name(n))) + ":" + std::to_string(t.item_kind_word(n));
    if (t.item_title(n) != 0) out += "(" + std::string(t.text_at(t.item_title(n))) + ")";
    if (definition_tree::is_field(t.kind_of(n))) {
      out += '<';
      for (int32_t p = t.item_child(n); p != 0; p = t.prompt_next(p)) {
        out += std::string(t.text_at(t.prompt_text(p)));
        if (t.prompt_value(p) != 0) out += "=" + std::string(t.text_at(t.prompt_value(p)));
        out += '|';
      }
      out += '>';
    } else if (definition_tree::is_list(t.kind_of(n))) {
      for (int32_t c = t.item_child(n); c != 0; c = t.choice_next(c)) {
        out += (t.choice_state(c) != 0 ? "*[" : "[") + std::string(t.text_at(t.choice_words(c))) + "]" +
               std::string(t.text_at(t.choice_description(c)));
        if (t.choice_suboptions(c) != 0) out += "{" + dump_definition_chain(t, t.choice_suboptions(c)) + "}";
      }
    }
  }
  return out;
}

}  // namespace hf::ui::test_support
