// The case tables of the LS-DYNA3D type tests. A type case runs the material
// command on one material and reads the words back, with the errors, the
// warnings and the lines the run writes; a heading case defines a type alone
// and reads its heading and header word 7.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "../material_run_fixture.h"

namespace hf::solver::testing_support {

struct word_value {
  int word = 0;  // 0 ends the list
  float value = 0;
};

struct type_case {
  std::string_view what;
  std::string_view text;  // what follows "lsdymats"
  text_input input = text_input::file;
  int definitions = 1;                         // times the command is offered
  std::array<word_value, 16> words{};          // property words expected
  int32_t warnings = 0;
  std::array<std::string_view, 2> messages{};  // lines the run must write, each whole
  int32_t type_word = -1;                      // header word 7 expected; -1: not checked
};

inline void check_type_cases(std::span<const type_case> cases, int32_t material) {
  for (const type_case& c : cases) {
    SCOPED_TRACE(c.what);
    material_run r(c.text, c.input);
    std::string output;
    std::string all;
    for (int d = 0; d < c.definitions; ++d) {
      EXPECT_TRUE(r.offer_captured("lsdymats", output));
      all += output;
    }
    for (const word_value& w : c.words) {
      if (w.word == 0) break;
      EXPECT_FLOAT_EQ(r.real(material, w.word), w.value) << "word " << w.word;
    }
    if (c.type_word != -1) {
      EXPECT_EQ(r.header(material, 7), c.type_word);
    }
    EXPECT_EQ(r.errors(), 0);
    EXPECT_EQ(r.warnings(), c.warnings);
    for (std::string_view line : c.messages) {
      if (!line.empty()) {
        EXPECT_NE(all.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << all;
      }
    }
  }
}

struct type_heading {
  int32_t type;
  std::string_view heading;
};

// Each type defined with no keywords: its heading, the type in header word 7.
inline void check_type_headings(std::span<const type_heading> cases, int32_t material) {
  for (const type_heading& c : cases) {
    SCOPED_TRACE(c.type);
    material_run r(std::to_string(material) + " " + std::to_string(c.type) + " ;");
    EXPECT_TRUE(r.offer("lsdymats"));
    EXPECT_EQ(r.heading(material), padded_heading(c.heading));
    EXPECT_EQ(r.header(material, 7), c.type);
    EXPECT_EQ(r.errors(), 0);
  }
}

}  // namespace hf::solver::testing_support
