// Point files: the four layouts chosen by the first line, the refused first
// lines, a short file, and the writer's lines read back.
#include "ui/point_sets/point_files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>
#include <vector>

#include "pick_test_fixture.h"
#include "run/work_space/work_space.h"
#include "ui/point_sets/point_set_store.h"
#include "../../support/file_size_limit.h"

namespace hf::ui {
namespace {

namespace pb = geometry::point_bits;

class PointFiles : public test_support::PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    // Short and relative, in the working directory: a point file name has at
    // most 80 characters, which a long scratch path (TMPDIR) would outgrow.
    dir_ = "hf_point_files_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir_);
    ASSERT_TRUE(empty_point_set_on_open(ws()));
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    PickTest::TearDown();
  }
  run::work_space& ws() { return cc_->run.ws; }
  geometry::point_set_record set() { return point_set_view(ws()); }
  std::string file(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path) << text;
    return path;
  }
  std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The panel's load: grow by the line count, read, shrink to what was read.
  int32_t load(const std::string& path) {
    const int32_t lines = count_point_file_lines(path);
    const int32_t n = set().point_count();
    EXPECT_TRUE(change_point_count(ws(), lines));
    const int32_t read = read_point_file(pc_, set(), n, lines, path);
    EXPECT_TRUE(change_point_count(ws(), read - lines));
    return read;
  }
  // The panel's save of the first count points: the write's status.
  int32_t save(int32_t count, std::string_view name) {
    return write_point_file(cc_->run.io.units, set(), count, name).status;
  }
  int32_t flag(int32_t i) {
    int32_t f = 0;
    for (int32_t b = 0; b < 4; ++b) f |= set().bit(pb::on_boundary_1 + b, i) ? 1 << b : 0;
    return f;
  }
  std::filesystem::path dir_;
};

struct point_file_layout_case {
  const char* first_line;
  point_file_layout layout;
};
constexpr point_file_layout_case point_file_layout_cases[] = {
    {"1 2 3", point_file_layout::xyz},
    {"   ", point_file_layout::xyz},
    {"", point_file_layout::xyz},
    {"  1.5  -2 3e1   4.0  ", point_file_layout::xyz_weight},
    {"1 2 3 12", point_file_layout::xyz_flag},
    {"1 2 3 4.0 12", point_file_layout::xyz_weight_flag},
    {"1", point_file_layout::refused},
    {"1 2", point_file_layout::refused},
    {"1 2 3 4 5 6", point_file_layout::refused},
    {"1,2,3", point_file_layout::refused},  // commas only: one field
    {"1\t2\t3", point_file_layout::xyz},
};

TEST_F(PointFiles, TheFirstLineChoosesTheLayout) {
  for (const auto& c : point_file_layout_cases) {
    SCOPED_TRACE(c.first_line);
    EXPECT_EQ(point_file_layout_of(c.first_line), c.layout);
  }
  // Only the first 80 characters count.
  EXPECT_EQ(point_file_layout_of(std::string(78, ' ') + "1 2 3 4 5 6"), point_file_layout::refused);
  EXPECT_EQ(point_file_layout_of("1 2 3" + std::string(80, ' ') + "4 5"), point_file_layout::xyz);
}

struct point_file_load_case {
  const char* name;
  const char* text;
  int32_t points;
  std::vector<int32_t> flags;
};

TEST_F(PointFiles, LoadsEachLayout) {
  const point_file_load_case cases[] = {
      {"integer flag", "0.1 0.2 0.3 3\n1.5,2.5,3.5 3\n-1 -2 -3 3\n", 3, {3, 3, 3}},
      {"weight ignored", "0.1 0.2 0.3 4.0\n1 2 3 7.\n", 2, {0, 0}},
      {"weight and flag", "0.5 0.5 0.5 1.0 12\n1 1 1 0.0 1\n", 2, {12, 1}},
      {"coordinates only", "0 0 0\n1 0 0\n1 1 0\n0 0 0\n", 4, {0, 0, 0, 0}},
      {"short file", "1 2 3 1\n\n\n", 1, {1}},
      {"extra values ignored", "1 2 3\n4 5 6 7 8\n", 2, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(empty_point_set_on_open(ws()));
    const int before = beeps_;
    EXPECT_EQ(load(file("load.dat", c.text)), c.points);
    EXPECT_EQ(beeps_, before);
    ASSERT_EQ(set().point_count(), c.points);
    for (int32_t i = 1; i <= c.points; ++i) {
      EXPECT_EQ(flag(i), c.flags[static_cast<size_t>(i - 1)]) << "point " << i;
      EXPECT_FALSE(set().bit(pb::in_surface, i));
    }
  }
  // Blank lines hold no point and are not counted, so the set is not grown
  // for them; a blank first line selects three coordinates.
  ASSERT_TRUE(empty_point_set_on_open(ws()));
  const std::string blanks = file("blanks.dat", "\n1 2 3 4\n \n\t\r\n" + std::string(1000, '\n') + "4 5 6\n");
  EXPECT_EQ(count_point_file_lines(blanks), 2);
  EXPECT_EQ(load(blanks), 2);
  EXPECT_EQ(set().coordinate(0, 2), 4.0f);
  ASSERT_TRUE(empty_point_set_on_open(ws()));
  EXPECT_EQ(load(file("load.dat", "0.5 0.5 0.5 1.0 12\n1.5e-3 -2d2 7 0 1\n")), 2);
  EXPECT_EQ(set().coordinate(0, 1), 0.5f);
  EXPECT_EQ(set().coordinate(0, 2), 1.5e-3f);
  EXPECT_EQ(set().coordinate(1, 2), -200.0f);
}

TEST_F(PointFiles, RefusedFilesReadNoPointAndBeep) {
  const char* texts[] = {
      "1 2\n3 4\n",           // two fields
      "1\n2\n3\n",            // one field
      "1 2 3 4 5 6\n",        // six fields
      "1,2,3\n4,5,6\n",       // commas only
      "1 2 3\n4 five 6\n",    // a value that is not a number
      "1 2 3 1\n4 5 6 2.5\n", // a flag that is not an integer
      "1 2 3\n4 5\n",         // too few values
      "1 2 3\n1e39 0 0\n",    // beyond the range of a real
  };
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    ASSERT_TRUE(empty_point_set_on_open(ws()));
    const int before = beeps_;
    EXPECT_EQ(load(file("bad.dat", t)), 0);
    EXPECT_EQ(beeps_, before + 1);
    EXPECT_EQ(set().point_count(), 0);
  }
  // A missing file, a directory and an empty name: no line, no point.
  EXPECT_EQ(count_point_file_lines((dir_ / "none.dat").string()), 0);
  EXPECT_EQ(count_point_file_lines(dir_.string()), 0);
  EXPECT_EQ(count_point_file_lines("   "), 0);
  ASSERT_TRUE(change_point_count(ws(), 2));
  EXPECT_EQ(read_point_file(pc_, set(), 0, 2, dir_.string()), 0);
}

TEST_F(PointFiles, WrittenPointsReadBackWithTheirBoundariesButNotTheSurface) {
  const std::vector<std::array<float, 3>> p{
      {0.1f, -2.75f, 3.0e-7f}, {123456.7f, 0.0f, -1.0e9f}, {0.3333333f, 1.0f, 2.0f}, {5, 6, 7}};
  const int32_t flags[] = {9, 0, 6, 15};
  const bool surface[] = {true, true, true, false};
  ASSERT_TRUE(change_point_count(ws(), 4));
  for (int32_t i = 1; i <= 4; ++i) {
    for (int a = 0; a < 3; ++a) set().set_coordinate(a, i, p[static_cast<size_t>(i - 1)][static_cast<size_t>(a)]);
    for (int32_t b = 0; b < 4; ++b) set().set_bit(pb::on_boundary_1 + b, i, (flags[i - 1] >> b & 1) != 0);
    set().set_bit(pb::in_surface, i, surface[i - 1]);
  }
  const std::string path = (dir_ / "out.dat").string();
  file("out.dat", "old content that the writer replaces\n");
  ASSERT_EQ(save(4, "  " + path + "   "), point_file_write_status::written);
  const std::string text = slurp(path);
  std::istringstream lines(text);
  std::string line;
  int32_t count = 0;
  while (std::getline(lines, line)) {
    ++count;
    SCOPED_TRACE(line);
    ASSERT_EQ(line.size(), 3u * 16 + 12);
    for (int f = 0; f < 3; ++f) EXPECT_NE(line.substr(static_cast<size_t>(16 * f), 16).find('.'), std::string::npos);
    EXPECT_EQ(line.substr(48).find('.'), std::string::npos);
  }
  EXPECT_EQ(count, 3);

  ASSERT_TRUE(empty_point_set_on_open(ws()));
  ASSERT_EQ(load(path), 3);
  for (int32_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(set().coordinate(a, i), p[static_cast<size_t>(i - 1)][static_cast<size_t>(a)]);
    EXPECT_EQ(flag(i), flags[i - 1]);
    EXPECT_FALSE(set().bit(pb::in_surface, i));
  }
  // Without surface points the file is written empty.
  ASSERT_EQ(save(3, path), point_file_write_status::written);
  EXPECT_EQ(slurp(path), "");
}

TEST_F(PointFiles, TheWriterTakesTheNameAsAPlainPath) {
  ASSERT_TRUE(change_point_count(ws(), 1));
  set().set_bit(pb::in_surface, 1, true);
  EXPECT_EQ(save(1, ""), point_file_write_status::written);  // nothing to do
  EXPECT_EQ(save(1, dir_.string()), point_file_write_status::open_failed);
  EXPECT_EQ(save(1, (dir_ / "no_dir" / "x.dat").string()), point_file_write_status::open_failed);
  // No expansion: "$HOME" and "~" are names like any other.
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  EXPECT_EQ(save(1, "$HOME"), point_file_write_status::written);
  EXPECT_EQ(save(1, "~"), point_file_write_status::written);
  EXPECT_TRUE(std::filesystem::is_regular_file(cwd / dir_ / "$HOME"));
  EXPECT_TRUE(std::filesystem::is_regular_file(cwd / dir_ / "~"));
  std::filesystem::current_path(cwd);
}

TEST_F(PointFiles, NamesThatCouldMisleadAreRefused) {
  ASSERT_TRUE(change_point_count(ws(), 1));
  set().set_bit(pb::in_surface, 1, true);
  // A pipe would block the program: neither read nor written.
  const std::string fifo = (dir_ / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(count_point_file_lines(fifo), 0);
  EXPECT_EQ(read_point_file(pc_, set(), 0, 1, fifo), 0);
  EXPECT_EQ(save(1, fifo), point_file_write_status::open_failed);
  // A name beyond 80 characters is not cut to another file's name.
  const std::string shorter = (dir_ / "p").string();
  const std::string longer = shorter + std::string(81 - shorter.size(), 'q');
  EXPECT_EQ(point_file_name(longer), "");
  EXPECT_EQ(point_file_name(" " + shorter + std::string(100, ' ')), shorter);
  EXPECT_EQ(save(1, longer), point_file_write_status::open_failed);
  EXPECT_FALSE(std::filesystem::exists(longer.substr(0, 80)));
  EXPECT_EQ(save(1, std::string_view(shorter.c_str(), shorter.size() + 1)),
            point_file_write_status::open_failed);  // a NUL in the name
  // A huge first line: the layout comes from its first 80 characters.
  EXPECT_EQ(load(file("wide.dat", "1 2 3" + std::string(100'000, ' ') + "4 5 6\n")), 1);
}

// A save that fails leaves the file it would replace whole, and no new file
// beside it; the reason names the file and the cause.
TEST_F(PointFiles, AFailedSaveKeepsTheOldFileAndSaysWhy) {
  ASSERT_TRUE(change_point_count(ws(), 40));
  for (int32_t i = 1; i <= 40; ++i) {
    for (int a = 0; a < 3; ++a) set().set_coordinate(a, i, 0.1f * static_cast<float>(i + a));
    set().set_bit(pb::in_surface, i, true);
  }
  const std::string old_text = "1.0 2.0 3.0\n";
  const std::string path = file("kept.dat", old_text);
  point_file_write w;
  {
    const hf::test::file_size_limit limit(100);  // less than the 40 lines of 60 bytes
    w = write_point_file(cc_->run.io.units, set(), 40, path);
  }
  EXPECT_EQ(w.status, point_file_write_status::write_failed);
  EXPECT_EQ(w.reason, path + ": " + std::strerror(EFBIG));
  EXPECT_EQ(slurp(path), old_text);
  {
    const hf::test::file_size_limit limit(0);  // no byte at all, as under "ulimit -f 0"
    w = write_point_file(cc_->run.io.units, set(), 40, path);
  }
  EXPECT_EQ(w.status, point_file_write_status::write_failed);
  EXPECT_EQ(slurp(path), old_text);
  // A file the run reads is never replaced.
  ASSERT_EQ(cc_->run.io.units.open_input(60, path), run::io_ok);
  (void)cc_->run.io.units.close(60, run::close_disposition::keep);
  w = write_point_file(cc_->run.io.units, set(), 40, path);
  EXPECT_EQ(w.status, point_file_write_status::open_failed);
  EXPECT_NE(w.reason.find(path), std::string::npos) << w.reason;
  EXPECT_EQ(slurp(path), old_text);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator{}), 1);
}

}  // namespace
}  // namespace hf::ui
