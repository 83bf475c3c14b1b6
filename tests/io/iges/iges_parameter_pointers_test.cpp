// IGES parameter data pointers: a directory entry whose pointer names no
// parameter record of its own refuses the file at the entry's first
// directory line, and the tables stay as they were.
#include "io/iges/iges_file_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "run/run_context.h"

namespace hf::io {
namespace {

// An IGES file of lines (type 110), each entity's parameter record on the
// lines given and its directory entry pointing at the line given.
struct iges_line_entity {
  std::vector<std::string> parameter_lines;
  int pointer;
};

std::string field8(long v) {
  std::string t = std::to_string(v);
  return std::string(t.size() < 8 ? 8 - t.size() : 0, ' ') + t;
}

std::string iges_text(const std::vector<iges_line_entity>& entities) {
  const auto line = [](std::string text, char section, int number) {
    text.resize(72, ' ');
    return text + section + field8(number).substr(1) + "\n";
  };
  std::string s = line("fixture", 'S', 1) + line("1H,,1H;,;", 'G', 1);
  std::string p;
  int d_count = 0, p_count = 0;
  for (std::size_t k = 0; k < entities.size(); ++k) {
    const int de = 2 * static_cast<int>(k) + 1;
    const iges_line_entity& e = entities[k];
    s += line(field8(110) + field8(e.pointer) + field8(0) + field8(0) + field8(0) + field8(0) + field8(0) +
                  field8(0) + "00000000",
              'D', ++d_count);
    s += line(field8(110) + field8(0) + field8(0) + field8(static_cast<long>(e.parameter_lines.size())) + field8(0),
              'D', ++d_count);
    for (const std::string& text : e.parameter_lines) {
      std::string field = text;
      field.resize(64, ' ');
      p += field + " " + field8(de).substr(1) + "P" + field8(++p_count).substr(1) + "\n";
    }
  }
  s += p;
  std::string t = "S      1G      1D" + field8(d_count).substr(1) + "P" + field8(p_count).substr(1);
  return s + line(t, 'T', 1);
}

struct pointer_case {
  const char* name;
  std::vector<iges_line_entity> entities;
  std::vector<std::string> messages;  // in this order in the output
};

TEST(IgesParameterPointers, APointerWithoutARecordOfItsOwnRefusesTheFileAtItsEntry) {
  const std::string line_110 = "110,0.,0.,0.,1.,0.,0.;";
  const pointer_case cases[] = {
      {"past the parameter section", {{{line_110}, 1}, {{line_110}, 99}},
       {" error - PARAMETER DATA POINTER past the parameter section", "       - line 5 of the IGES file",
        "         pointer 99; the parameter section has 2 lines", "       - IGES command aborted"}},
      // The first record takes two lines; the second entry names its second.
      {"inside a record", {{{"110,0.,0.,0.,", "1.,0.,0.;"}, 1}, {{line_110}, 2}},
       {" error - PARAMETER DATA POINTER names no parameter record of its own", "       - line 5 of the IGES file",
        "         pointer 2; the parameter section has 3 lines", "       - IGES command aborted"}},
      // The second of three names the record of the first.
      {"a record an earlier entry took", {{{line_110}, 2}, {{line_110}, 2}, {{line_110}, 3}},
       {" error - PARAMETER DATA POINTER names no parameter record of its own", "       - line 5 of the IGES file",
        "         pointer 2; the parameter section has 3 lines", "       - IGES command aborted"}},
  };
  for (const pointer_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = ::testing::TempDir() + "iges_pointer_XXXXXX";
    const int fd = mkstemp(name.data());
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(name) << iges_text(c.entities);
    run::run_context rc;
    ASSERT_TRUE(rc.ws.allocate(200'000));
    iges_reader_state st;
    iges_read_ranges ranges;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(read_iges_file(rc, st, name, ranges), 1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    std::remove(name.c_str());
    std::size_t at = 0;
    for (const std::string& m : c.messages) {
      const std::size_t found = out.find(m + "\n", at);
      ASSERT_NE(found, std::string::npos) << m << "\n" << out;
      at = found + m.size();
    }
    EXPECT_EQ(st.model.positions.used_directory_words, 0);
    EXPECT_EQ(st.model.positions.used_parameter_words, 0);
  }
}

}  // namespace
}  // namespace hf::io
