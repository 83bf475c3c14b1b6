// The picture file writer: paths and their strokes, texts, failures, the
// creation date; and the clipped segment on its way into the file.
#include "graphics/postscript/postscript_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "graphics/picture/picture_frame.h"
#include "run/command_io.h"
#include "run/settings/common_settings.h"
#include "run/units/unit_files.h"

namespace hf::graphics {
namespace {

// An open picture body on a scratch file.
struct body_file {
  graphics_state g;
  body_file() {
    g.postscript.file = std::tmpfile();
    g.postscript.preview.width = g.postscript.preview.height = 64;
    g.postscript.preview.words_per_row = 2;
  }
  ~body_file() {
    if (g.postscript.file != nullptr) std::fclose(g.postscript.file);
  }
  std::vector<std::string> lines() {
    std::FILE* f = g.postscript.file;
    std::fflush(f);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
};

TEST(PostscriptWriter, PathsJoinAndStrokeInPieces) {
  body_file b;
  postscript_file_state& ps = b.g.postscript;
  for (int i = 0; i < 300; ++i) {
    postscript_moveto(ps, 0.001f * i, 0.5f);
    postscript_lineto(ps, 0.001f * (i + 1), 0.5f);
  }
  const auto lines = b.lines();
  int strokes = 0, moves = 0;
  for (const auto& l : lines) {
    strokes += l == "stroke" ? 1 : 0;
    moves += l.ends_with(" m") ? 1 : 0;
  }
  EXPECT_EQ(strokes, 2);
  EXPECT_EQ(moves, 3);
  EXPECT_EQ(lines[0], "   18.00   396.00 m");
  EXPECT_EQ(lines[106], "stroke");  // after the 105th line-to
  EXPECT_EQ(lines[107], lines[105].substr(0, 17) + " m");
}

TEST(PostscriptWriter, WrittenLinesAndTextsForgetTheCurrentPoint) {
  body_file b;
  postscript_file_state& ps = b.g.postscript;
  postscript_moveto(ps, 0.1f, 0.1f);
  postscript_lineto(ps, 0.2f, 0.2f);
  write_postscript_line(ps, "stroke   ");
  postscript_moveto(ps, 0.2f, 0.2f);  // must move again: the stroke ended the path
  postscript_lineto(ps, 0.3f, 0.3f);
  write_postscript_text(ps, "t", 0.3f, 0.3f);
  postscript_moveto(ps, 0.3f, 0.3f);
  write_postscript_line(ps, "     ");
  const std::vector<std::string> expected{"   75.60   165.60 m", "  133.20   223.20 l", "stroke",
                                          "  133.20   223.20 m", "  190.80   280.80 l",
                                          "  190.80   280.80 m (t) show", "  190.80   280.80 m"};
  EXPECT_EQ(b.lines(), expected);
}

TEST(PostscriptWriter, ShowLinesEscapeAndCut) {
  EXPECT_EQ(postscript_show_line("a(b)c\\d", 18, 108), "   18.00   108.00 m (a\\(b\\)c\\\\d) show");
  const std::string long_text(200, ')');
  const std::string line = postscript_show_line(long_text, 18, 108);
  EXPECT_LE(line.size(), 128u);
  EXPECT_TRUE(line.ends_with("\\)) show"));  // cut between escape pairs
  EXPECT_EQ((line.size() - std::string("   18.00   108.00 m () show").size()) % 2, 0u);
}

TEST(PostscriptWriter, FirstFailedWriteClosesAndReportsOnce) {
  graphics_state g;
  g.postscript.file = std::fopen("/dev/full", "w");
  ASSERT_NE(g.postscript.file, nullptr);
  std::setvbuf(g.postscript.file, nullptr, _IONBF, 0);
  g.postscript.file_name = "full001";
  std::vector<std::pair<std::string, int>> reports;
  g.postscript.on_write_failure = [&](const std::string& name, int error) { reports.emplace_back(name, error); };
  for (int i = 0; i < 5; ++i) {
    postscript_moveto(g.postscript, 0.1f * i, 0.1f);
    postscript_lineto(g.postscript, 0.2f, 0.2f);
  }
  write_postscript_trailer(g.postscript);
  EXPECT_EQ(g.postscript.file, nullptr);
  // With the write's own error, not the close's nor the removal's.
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, int>>{{"full001", ENOSPC}}));
}

// A picture whose file fails, at a write or at the close, leaves no file
// under its name (a full disk would leave it cut or empty) nor a hidden one;
// the failure is reported once, with its error and the message that gives
// its reason.
TEST(PostscriptWriter, APictureThatCannotBeWrittenLeavesNoFile) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("hf_ps_failed_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const bool at_close : {false, true}) {
    SCOPED_TRACE(at_close ? "the close fails" : "a write fails");
    const std::string name = (dir / "pic001").string();
    graphics_state g;
    ASSERT_EQ(run::create_named_when_whole(name, g.postscript.pending), run::io_ok);
    const int fd = g.postscript.pending.fd;
    // Read-only, a stream refuses the first write; on /dev/full a buffered
    // stream takes the writes and fails when it is flushed at the close.
    g.postscript.file = at_close ? std::fopen("/dev/full", "w") : ::fdopen(fd, "r");
    ASSERT_NE(g.postscript.file, nullptr);
    if (!at_close) std::setvbuf(g.postscript.file, nullptr, _IONBF, 0);
    g.postscript.file_name = name;
    std::vector<std::pair<std::string, int>> reports;
    g.postscript.on_write_failure = [&](const std::string& file, int error) { reports.emplace_back(file, error); };
    postscript_moveto(g.postscript, 0.1f, 0.1f);
    postscript_lineto(g.postscript, 0.2f, 0.2f);
    run::command_io io;
    run::common_settings settings;
    picture_context pc{g, io, settings, {}, 5};
    end_picture(pc);
    EXPECT_EQ(g.postscript.file, nullptr);
    EXPECT_TRUE(g.postscript.write_failed);
    EXPECT_EQ(reports, (std::vector<std::pair<std::string, int>>{{name, at_close ? ENOSPC : EBADF}}));
    if (at_close) ::close(fd);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
  }
  std::filesystem::remove_all(dir);
}

// Point lines round as printf's "%8.2f" does: ties to even on the exact
// binary value (multiples of 1/1024 put many page points on a tie, such as
// 1.125), negative and off-page points, and values wider than the field.
TEST(PostscriptWriter, PointLinesRoundAsPrintf) {
  body_file b;
  postscript_file_state& ps = b.g.postscript;
  std::vector<std::string> expected;
  const auto add = [&](float x, float y) {
    postscript_lineto(ps, x, y);
    char text[128];
    std::snprintf(text, sizeof text, "%8.2f %8.2f l", static_cast<double>(x * 576.0f + 18.0f),
                  static_cast<double>(y * 576.0f + 108.0f));
    expected.emplace_back(text);
  };
  for (int i = -3000; i <= 3000; ++i) add(static_cast<float>(i) / 1024.0f, 0.37f - static_cast<float>(i) * 1e-4f);
  for (int i = 0; i < 2000; ++i) add(std::ldexp(1.0f + static_cast<float>(i) * 0.000377f, i % 60 - 40), -0.1f);
  add(-0.03125f, -0.1875f);
  add(-0.03125174f, -0.18750174f);  // just below zero: "-0.00"
  add(1e30f, -1e30f);
  EXPECT_EQ(b.lines(), expected);
}

// A segment written at once is the move and the line-to written apart, byte
// for byte (joined moves and strokes included), and its numbers print as
// "%8.2f" across the field widths and the wide values.
TEST(PostscriptWriter, SegmentsWriteAsMoveAndLineTo) {
  body_file apart, joined;
  std::vector<std::string> expected;
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  float x = 0.5f, y = 0.5f;
  for (int i = 0; i < 20000; ++i) {
    const float scale = i % 7 == 0 ? std::ldexp(1.0f, i % 40) : 1.0f;
    const bool joined_on = i % 3 != 0;
    const float x1 = joined_on ? x : (next() - 0.3f) * scale, y1 = joined_on ? y : (next() - 0.3f) * scale;
    x = (next() - 0.3f) * scale;
    y = (next() - 0.3f) * scale;
    postscript_moveto(apart.g.postscript, x1, y1);
    postscript_lineto(apart.g.postscript, x, y);
    postscript_segment(joined.g.postscript, x1, y1, x, y);
    char text[128];
    std::snprintf(text, sizeof text, "%8.2f %8.2f l", static_cast<double>(x * 576.0f + 18.0f),
                  static_cast<double>(y * 576.0f + 108.0f));
    expected.emplace_back(text);
  }
  const std::vector<std::string> lines = joined.lines();
  EXPECT_EQ(lines, apart.lines());
  EXPECT_EQ(joined.g.postscript.postscript_bytes, apart.g.postscript.postscript_bytes);
  std::vector<std::string> line_tos;
  for (const auto& l : lines) {
    if (l.ends_with(" l")) line_tos.push_back(l);
  }
  EXPECT_EQ(line_tos, expected);
}

// Nothing that is not a finite number reaches the file: a path breaks at
// such a point and starts again with a move at the next good one; texts
// and unclipped segments there are left out; a picture point too large for
// a finite page point is treated alike.
TEST(PostscriptWriter, PointsThatAreNotFiniteAreNeverWritten) {
  const float nan = std::nanf("");
  body_file b;
  postscript_file_state& ps = b.g.postscript;
  postscript_moveto(ps, 0.0f, 0.0f);
  postscript_lineto(ps, nan, 0.5f);
  postscript_lineto(ps, 0.5f, 0.5f);
  postscript_lineto(ps, 1.0f, 0.5f);
  postscript_moveto(ps, 1.0e37f, 0.0f);
  postscript_lineto(ps, 0.5f, 0.0f);
  postscript_segment(ps, 0.5f, std::numeric_limits<float>::infinity(), 0.0f, 0.0f);
  write_postscript_text(ps, "lost", nan, 0.5f);
  draw_viewport_segment(b.g, 0.25f, nan, 0.5f, 0.5f);
  draw_text_at(b.g, 0.5f, std::numeric_limits<float>::infinity(), "lost", 0);
  const std::vector<std::string> expected{"   18.00   108.00 m", "  306.00   396.00 m", "  594.00   396.00 l",
                                          "  306.00   108.00 m"};
  EXPECT_EQ(b.lines(), expected);
}

TEST(PostscriptWriter, CreationDates) {
  EXPECT_EQ(format_creation_date(2026, 1, 5, 0, 5, 3), "January 5, 2026 00:05:03");
  EXPECT_EQ(format_creation_date(2026, 9, 30, 23, 59, 59), "September 30, 2026 23:59:59");
  EXPECT_EQ(format_creation_date(2026, 13, 1, 0, 0, 0), "");
}

struct clip_case {
  float x1, y1, x2, y2;
  std::vector<std::string> lines;  // empty: not drawn
};

TEST(ClippedSegment, ClipsToTheBoxLowerEndFirst) {
  const clip_case cases[] = {
      {0.0f, 0.5f, 1.0f, 0.5f, {"   20.88   396.00 m", "  591.12   396.00 l"}},
      {0.001f, 0.1f, 0.004f, 0.9f, {}},                // in the strip left of the box
      {0.5f, 0.9f, 0.5f, 0.1f, {"  306.00   165.60 m", "  306.00   626.40 l"}},
      {-1.0f, 2.0f, 0.5f, 1.5f, {}},                   // above the box once clipped in u
      {0.3f, 0.3f, 0.3f, 0.3f, {"  190.80   280.80 m", "  190.80   280.80 l"}},
      // A point that is not a finite number passes every comparison of the
      // clip: it is left out, never written as "nan".
      {std::nanf(""), std::nanf(""), 0.5f, 0.5f, {}},
      {0.5f, 0.5f, 0.5f, -std::numeric_limits<float>::infinity(), {}},
      {std::numeric_limits<float>::infinity(), 0.5f, 0.5f, 0.5f, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x1);
    body_file b;
    draw_clipped_segment(b.g, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(b.lines(), c.lines);
  }
}

}  // namespace
}  // namespace hf::graphics
