// The TASCflow writer on hand-made super-block records: the files of one
// block, interfaces or their regions between two blocks, and a failed
// write that leaves the targets as they were.
#include "io/cfd/tascflow/tascflow_writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "io/cfd/super_blocks/super_block_records.h"
#include "../../../support/failing_calls_child.h"

namespace hf::io {
namespace {

struct TascflowWriter : ::testing::Test {
  run::run_context rc;
  std::vector<std::string> lines;
  std::vector<int32_t> xw, yw, zw, merged;
  std::filesystem::path folder;

  TascflowWriter() {
    rc.io.windows_enabled = 1;
    rc.io.input_unit = 12;  // as from a command file: errors are counted
    rc.io.hooks.append_console_text = [this](run::command_io&, std::string_view t) {
      std::string s(t);
      s.erase(s.find_last_not_of(' ') + 1);
      lines.push_back(s);
    };
    EXPECT_EQ(rc.io.units.open_scratch(8, run::unit_form::unformatted, run::unit_access::direct, 68), run::io_ok);
    EXPECT_EQ(rc.io.units.open_scratch(9, run::unit_form::unformatted, run::unit_access::direct, 40), run::io_ok);
    folder = std::filesystem::temp_directory_path() /
             ("tascflow_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  ~TascflowWriter() override {
    rc.io.units.close_all();
    std::filesystem::remove_all(folder);
  }
  std::string base() const { return (folder / "b").string(); }
  static std::string read_file(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // A super block of n1 x n2 x n3 nodes whose nodes follow the last one,
  // placed at x0 along x (skewed: y and z lean with i), its cells of the
  // material given.
  void add_block(int n1, int n2, int n3, float x0, int material = 1) {
    ASSERT_EQ(save_super_block_record(rc.io, rc.comments, {1, n1, 1, n2, 1, n3}), 0);
    for (int k = 1; k <= n3; ++k)
      for (int j = 1; j <= n2; ++j)
        for (int i = 1; i <= n1; ++i) {
          const float x = x0 + static_cast<float>(i - 1);
          xw.push_back(std::bit_cast<int32_t>(x));
          yw.push_back(std::bit_cast<int32_t>(static_cast<float>(j) + 0.25f * x));
          zw.push_back(std::bit_cast<int32_t>(static_cast<float>(k) + 0.125f * x));
        }
    for (int c = 0; c < (n1 - 1) * (n2 - 1) * std::max(n3 - 1, 1); ++c) {
      run::element_record e{};
      e[8] = material;
      ASSERT_EQ(rc.scratch.bricks.append(e), 0);
    }
  }
  // A super block of n1 x n2 x n3 nodes, node (i, j, k) at place(i, j, k).
  void add_block_at(int n1, int n2, int n3, const std::function<std::array<float, 3>(int, int, int)>& place) {
    ASSERT_EQ(save_super_block_record(rc.io, rc.comments, {1, n1, 1, n2, 1, n3}), 0);
    for (int k = 1; k <= n3; ++k)
      for (int j = 1; j <= n2; ++j)
        for (int i = 1; i <= n1; ++i) {
          const std::array<float, 3> p = place(i, j, k);
          xw.push_back(std::bit_cast<int32_t>(p[0]));
          yw.push_back(std::bit_cast<int32_t>(p[1]));
          zw.push_back(std::bit_cast<int32_t>(p[2]));
        }
    for (int c = 0; c < (n1 - 1) * (n2 - 1) * std::max(n3 - 1, 1); ++c) {
      ASSERT_EQ(rc.scratch.bricks.append(run::element_record{0, 0, 0, 0, 0, 0, 0, 0, 1, 0}), 0);
    }
  }
  // A skewed block of n x n nodes across, its i planes at the x given,
  // shifted by dy.
  void add_planes(const std::vector<float>& xs, int n = 2, float dy = 0.0f) {
    add_block_at(static_cast<int>(xs.size()), n, n, [&](int i, int j, int k) {
      const float x = xs[static_cast<std::size_t>(i - 1)];
      return std::array<float, 3>{x, static_cast<float>(j) + dy + 0.25f * x, static_cast<float>(k) + 0.125f * x};
    });
  }
  // The tolerance merge: each node joins the first node within the
  // tolerance of it (the merged numbers and their count), and the nodes
  // are handed over as merged, each at its merged node's first node.
  void merge_within(float tolerance) {
    merged.assign(xw.size(), 0);
    int32_t count = 0;
    const std::vector<int32_t> xs = xw, ys = yw, zs = zw;
    std::vector<std::size_t> first_node;
    const auto at = [](const std::vector<int32_t>& w, std::size_t n) { return std::bit_cast<float>(w[n]); };
    for (std::size_t n = 0; n < xw.size(); ++n) {
      for (std::size_t o = 0; o < n && merged[n] == 0; ++o) {
        const float dx = at(xs, n) - at(xs, o), dy = at(ys, n) - at(ys, o), dz = at(zs, n) - at(zs, o);
        if (dx * dx + dy * dy + dz * dz <= tolerance * tolerance) merged[n] = merged[o];
      }
      if (merged[n] == 0) {
        merged[n] = ++count;
        first_node.push_back(n);
      }
      const std::size_t f = first_node[static_cast<std::size_t>(merged[n] - 1)];
      xw[n] = xs[f];
      yw[n] = ys[f];
      zw[n] = zs[f];
    }
    rc.state.set_state_word(run::state_word::merged_node_count, count);
  }
  // The blocks of each interface of the GRD file, in order.
  std::vector<std::pair<int32_t, int32_t>> interfaces() const {
    std::istringstream in(read_file(base() + ".grd"));
    std::string l;
    while (std::getline(in, l) && l != "$$$INT") {
    }
    int32_t count = 0, words = 0;
    in >> count >> words;
    std::vector<int32_t> values;
    for (std::string field; static_cast<int32_t>(values.size()) < 2 * count + words && std::getline(in, field, ',');) {
      values.push_back(std::stoi(field));
    }
    std::vector<std::pair<int32_t, int32_t>> found;
    for (int32_t n = 0; n < count && static_cast<int32_t>(values.size()) == 2 * count + words; ++n) {
      const auto start = static_cast<std::size_t>(2 * count + values[static_cast<std::size_t>(2 * n)] - 1);
      found.emplace_back(values[start + 1], values[start + 7]);
    }
    return found;
  }
  long count_lines(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }
  // A patch record: key (glue > 0, interface < 0, 0 named), sub-grid, range, name.
  void add_patch(int32_t key, int32_t grid, std::array<int32_t, 6> range, std::string_view name = "") {
    const patch_record_kind kind =
        key > 0 ? patch_record_kind::glue : key < 0 ? patch_record_kind::interface : patch_record_kind::named;
    ASSERT_EQ(append_patch_record(rc, {kind, key < 0 ? -key : key, grid, range, std::string(name)}), 0);
  }
  int write(int interface_switch = 0) {
    const cfd_model_nodes nodes{xw, yw, zw, merged};
    return write_tascflow_files(rc, nodes, base(), interface_switch);
  }
  bool grd_has_line(const std::string& line) const {
    std::istringstream in(read_file(base() + ".grd"));
    for (std::string l; std::getline(in, l);) {
      if (l == line) return true;
    }
    return false;
  }

};

TEST_F(TascflowWriter, OneBlockWritesBothFiles) {
  add_block(3, 2, 2, 0.0f);
  EXPECT_EQ(write(), 2);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], " creating TASCFLOW GRD and BCF files");
  EXPECT_EQ(lines[1], (" Writing GRD file to: " + base() + ".grd").substr(0, 80));
  EXPECT_EQ(lines[2], (" Writing BCF file to: " + base() + ".bcf").substr(0, 80));
  EXPECT_EQ(read_file(base() + ".bcf"), "BOB3D_BCF\n0\n");
  EXPECT_TRUE(grd_has_line(" 101 6 100000"));
  EXPECT_EQ(rc.io.messages.error_count, 0);
}

TEST_F(TascflowWriter, SharedFaceIsAnInterfaceOrTwoRegions) {
  add_block(3, 2, 2, 0.0f);
  add_block(3, 2, 2, 2.0f);
  add_patch(1, 1, {3, 3, 1, 2, 1, 2});
  add_patch(1, 2, {1, 1, 1, 2, 1, 2});
  EXPECT_EQ(write(), 2);
  EXPECT_TRUE(grd_has_line("$$$INT"));
  EXPECT_FALSE(grd_has_line("12 INTERFACE1_A     1"));
  EXPECT_EQ(rc.io.messages.error_count, 0);
  EXPECT_EQ(write(1), 2);
  EXPECT_TRUE(grd_has_line("12 INTERFACE1_A     1"));
  EXPECT_TRUE(grd_has_line("12 INTERFACE1_B     1"));
  EXPECT_FALSE(grd_has_line("$$$INT"));
}

TEST_F(TascflowWriter, NamedPatchesOfOneNameMakeOneRegion) {
  add_block(3, 2, 2, 0.0f);
  add_block(3, 2, 2, 2.0f, 2);
  add_patch(0, 1, {1, 1, 1, 2, 1, 2}, "wall");
  add_patch(0, 2, {3, 3, 1, 2, 1, 2}, "wall");
  add_patch(0, 2, {1, 3, 1, 1, 1, 2}, "\x1bI");
  add_patch(7, 1, {1, 3, 1, 1, 1, 2});  // no partner
  EXPECT_EQ(write(), 2);
  EXPECT_TRUE(grd_has_line(" 4 WALL     2"));
  EXPECT_TRUE(grd_has_line("11 UNPAIRED7_1     1"));
  const std::string bcf = read_file(base() + ".bcf");
  EXPECT_NE(bcf.find("GRID2_OBJ"), std::string::npos);
  EXPECT_NE(bcf.find(" [1:3,1:2,1:2]:GRID2"), std::string::npos);
}

// A write that fails half way removes what it wrote: the targets keep
// their old contents, no file is counted and the failure is reported once.
TEST_F(TascflowWriter, FailedWriteLeavesTheTargetsAlone) {
  std::ofstream(base() + ".grd") << "old\n";
  add_block(3, 2, 2, 0.0f);
  add_patch(0, 1, {1, 1, 1, 2, 1, 2}, "two words");
  EXPECT_EQ(write(), 0);
  EXPECT_EQ(read_file(base() + ".grd"), "old\n");
  EXPECT_FALSE(std::filesystem::exists(base() + ".bcf"));
  EXPECT_EQ(rc.io.messages.error_count, 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), " error - originating in TASCLIB"), 1);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename(), "b.grd");  // no new file left beside it
  }
}

// A flush, sync or close of the new .bcf that fails (a full disk, a network
// file system): the write is a failure, said once with the file and the
// reason, and both old files stay, the new .grd not put in place beside the
// old .bcf. The flush and the sync come while the file is unnamed, so their
// runs give new files a name from the start to aim the failure at.
TEST_F(TascflowWriter, AFailedFlushSyncOrCloseOfTheBcfLeavesBothOldFiles) {
  if (!failing_calls::in_child()) {
    const std::string full = std::to_string(ENOSPC);
    const std::pair<const char*, bool> cases[] = {{"fflush", true}, {"fsync", true}, {"fclose", false}};
    for (const auto& [call, named] : cases) {
      SCOPED_TRACE(call);
      if (named) {
        EXPECT_EQ(failing_calls::run_child(call, "b.bcf", {{"HF_FAIL_ERRNO", full.c_str()}, {"HF_NO_UNNAMED_FILES", "1"}}),
                  "");
      } else {
        EXPECT_EQ(failing_calls::run_child(call, "b.bcf"), "");
      }
    }
    return;
  }
  std::ofstream(base() + ".grd") << "old grd\n";
  std::ofstream(base() + ".bcf") << "old bcf\n";
  add_block(3, 2, 2, 0.0f);
  EXPECT_EQ(write(), 0);
  EXPECT_EQ(read_file(base() + ".grd"), "old grd\n");
  EXPECT_EQ(read_file(base() + ".bcf"), "old bcf\n");
  EXPECT_EQ(rc.io.messages.error_count, 1);
  const char* given = std::getenv("HF_FAIL_ERRNO");
  const std::string reason = given != nullptr ? "No space left on device" : "Input/output error";
  const std::string said = " Could not close file: " + base() + ".bcf: " + reason;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), said.substr(0, 80)), 1)
      << ::testing::PrintToString(lines);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
}

// A write onto a full disk (a file that is /dev/full) says why it failed:
// the .grd in the middle of its records, the short .bcf at its flush.
TEST_F(TascflowWriter, AFullDiskSaysWhy) {
  const std::pair<const char*, const char*> cases[] = {{".grd", " Could not write file: "},
                                                       {".bcf", " Could not close file: "}};
  add_block(12, 12, 12, 0.0f);
  for (const auto& [suffix, said] : cases) {
    SCOPED_TRACE(suffix);
    lines.clear();
    rc.io.messages.error_count = 0;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink("/dev/full", base() + suffix);
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(rc.io.messages.error_count, 1);
    std::string line = (said + base() + suffix + ": No space left on device").substr(0, 80);
    line.erase(line.find_last_not_of(' ') + 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << ::testing::PrintToString(lines);
    EXPECT_TRUE(std::filesystem::is_symlink(base() + suffix));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  }
}

// A base name that is a folder ("sl/", "sl/.") is refused as a grid file
// over a folder is, instead of writing the hidden files sl/.grd and sl/.bcf.
TEST_F(TascflowWriter, AFolderAsTheBaseNameIsRefused) {
  add_block(3, 2, 2, 0.0f);
  const cfd_model_nodes nodes{xw, yw, zw, {}};
  for (const char* suffix : {"/", "/."}) {
    SCOPED_TRACE(suffix);
    lines.clear();
    rc.io.messages.error_count = 0;
    const std::string base_name = folder.string() + suffix;
    EXPECT_EQ(write_tascflow_files(rc, nodes, base_name, 0), 0);
    std::string said = (" error - cannot write grid file " + base_name).substr(0, 80);
    said.erase(said.find_last_not_of(' ') + 1);
    EXPECT_EQ(lines, (std::vector<std::string>{said, "   Is a directory"}));
    EXPECT_EQ(rc.io.messages.error_count, 1);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
  }
}

// A base name that names one stream (a device, a FIFO, a descriptor, by
// a link or not) cannot take the pair: refused, nothing made beside it.
TEST_F(TascflowWriter, ABaseNameNamingAStreamIsRefused) {
  add_block(3, 2, 2, 0.0f);
  const cfd_model_nodes nodes{xw, yw, zw, {}};
  const std::string fifo = (folder / "fifo").string(), link = (folder / "to-null").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0);
  for (const std::string& base_name : {std::string("/dev/stdout"), std::string("/dev/fd/1"),
                                       std::string("/proc/self/fd/1"), std::string("/dev/null"), fifo, link}) {
    SCOPED_TRACE(base_name);
    lines.clear();
    rc.io.messages.error_count = 0;
    // What the machine holds beside a device is its own: the call must only
    // leave it as it found it.
    const bool grd_was_there = std::filesystem::exists(base_name + ".grd");
    const bool bcf_was_there = std::filesystem::exists(base_name + ".bcf");
    EXPECT_EQ(write_tascflow_files(rc, nodes, base_name, 0), 0);
    const std::string said = (" error - cannot write grid file " + base_name).substr(0, 80);
    EXPECT_EQ(lines, (std::vector<std::string>{said,
                                               "   it names a device or a descriptor: the GRD and BCF files cannot go",
                                               "   into one stream; give the base name of two files"}));
    EXPECT_EQ(rc.io.messages.error_count, 1);
    EXPECT_EQ(std::filesystem::exists(base_name + ".grd"), grd_was_there);
    EXPECT_EQ(std::filesystem::exists(base_name + ".bcf"), bcf_was_there);
  }
  // In the test's own folder nothing was made beside the FIFO and the link.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
}

// After a tolerance merge the blocks meet where they share merged nodes:
// only faces that lie node on node are paired, each face once, and what
// no interface joins is told once for each pair of parts.
const std::string unjoined_1_3 = " warning - parts 1 and 3 share merged nodes that no interface joins:";

// A block folded flat between two others: its first face is joined to the
// block before it and its last to the block after it, not every face of the
// three to every other, nor its two faces to each other.
TEST_F(TascflowWriter, OfThreeFacesLaidOnOneAnotherNeighboursAreJoined) {
  add_planes({0.0f, 1.0f, 2.0f});
  add_planes({2.0f, 2.0005f});
  add_planes({2.0005f, 3.0f});
  merge_within(0.001f);
  EXPECT_EQ(write(), 2);
  EXPECT_EQ(interfaces(), (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {2, 3}}));
  EXPECT_EQ(rc.io.messages.warning_count, 0) << ::testing::PrintToString(lines);
}

// A contact that a glue record holds already is not added again: one
// interface, not the record's and the merge's.
TEST_F(TascflowWriter, AContactHeldByAGlueRecordIsNotAddedAgain) {
  add_planes({0.0f, 1.0f, 2.0f});
  add_planes({2.0f, 3.0f});
  add_patch(1, 1, {3, 3, 1, 2, 1, 2});
  add_patch(1, 2, {1, 1, 1, 2, 1, 2});
  merge_within(0.001f);
  EXPECT_EQ(write(), 2);
  EXPECT_EQ(interfaces(), (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
}

// A glue record whose faces the merge has collapsed to a line is no
// interface: its sides are left unpaired.
TEST_F(TascflowWriter, AGlueRecordOfCollapsedFacesIsLeftUnpaired) {
  add_block_at(3, 2, 2, [](int i, int, int k) {
    return std::array<float, 3>{static_cast<float>(i), 0.0f, static_cast<float>(k) + 0.25f * static_cast<float>(i)};
  });
  add_block_at(2, 2, 2, [](int i, int, int k) {
    return std::array<float, 3>{static_cast<float>(i + 2), 0.0f, static_cast<float>(k) + 0.25f * static_cast<float>(i + 2)};
  });
  add_patch(1, 1, {3, 3, 1, 2, 1, 2});
  add_patch(1, 2, {1, 1, 1, 2, 1, 2});
  merge_within(0.001f);
  EXPECT_EQ(write(), 2);
  EXPECT_EQ(interfaces(), (std::vector<std::pair<int32_t, int32_t>>{}));
  EXPECT_TRUE(grd_has_line("11 UNPAIRED1_1     1"));
  EXPECT_TRUE(grd_has_line("11 UNPAIRED1_2     1"));
}

// Without a merge, a glue record whose faces have a cell with two corners
// on one point (an edge on an axis) is left unpaired and told; the same
// faces skewed apart there are an interface.
struct TascflowGlueRecord : TascflowWriter {
  void write_pair(bool on_axis) {
    const auto place = [on_axis](int x0) {
      return [on_axis, x0](int i, int j, int k) {
        const float x = static_cast<float>(i + x0);
        const float y = on_axis && k == 1 ? 0.0f : static_cast<float>(j) + 0.25f * x;
        return std::array<float, 3>{x, y, static_cast<float>(k) + 0.125f * x};
      };
    };
    add_block_at(3, 2, 2, place(0));
    add_block_at(2, 2, 2, place(2));
    add_patch(1, 1, {3, 3, 1, 2, 1, 2});
    add_patch(1, 2, {1, 1, 1, 2, 1, 2});
    EXPECT_EQ(write(), 2);
  }
};
TEST_F(TascflowGlueRecord, OfFacesCollapsedAsWrittenIsLeftUnpairedAndTold) {
  write_pair(true);
  EXPECT_EQ(interfaces(), (std::vector<std::pair<int32_t, int32_t>>{}));
  EXPECT_EQ(count_lines(" warning - parts 1 and 2 meet in faces that no interface joins:"), 1)
      << ::testing::PrintToString(lines);
  EXPECT_EQ(count_lines("   points of a face coincide as the file holds them (two corners of a cell):"), 1);
  EXPECT_EQ(count_lines("   the TASCflow file holds the blocks unjoined there"), 1);
  EXPECT_TRUE(grd_has_line("11 UNPAIRED1_1     1"));
}
TEST_F(TascflowGlueRecord, OfFacesApartIsAnInterface) {
  write_pair(false);
  EXPECT_EQ(interfaces(), (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
  EXPECT_EQ(rc.io.messages.warning_count, 0) << ::testing::PrintToString(lines);
}

// A glue record on block 1's high i face (ni nodes along i) and block 2's
// low one (2), both 3 x 2 across, the nodes of block b at place(b, i, j,
// k), whose corners the file holds as one point far off: no interface, and
// the remedy told is to move the model near the origin.
struct TascflowFarOffGlueRecord : TascflowWriter {
  void expect_told_to_move_model(int ni, const std::function<std::array<float, 3>(int, int, int, int)>& place) {
    add_block_at(ni, 3, 2, [&](int i, int j, int k) { return place(1, i, j, k); });
    add_block_at(2, 3, 2, [&](int i, int j, int k) { return place(2, i, j, k); });
    add_patch(1, 1, {ni, ni, 1, 3, 1, 2});
    add_patch(1, 2, {1, 1, 1, 3, 1, 2});
    EXPECT_EQ(write(), 2);
    EXPECT_EQ(interfaces(), (std::vector<std::pair<int32_t, int32_t>>{}));
    EXPECT_EQ(count_lines("   so far from the origin two corners are one point: move model near origin"), 1)
        << ::testing::PrintToString(lines);
  }
};

// The same record 1e7 off in y, its faces' cells 0.25 across j there, where
// the 32-bit reals hold 1: its corners are one point far off, and the model
// moved to the origin would hold them apart.
TEST_F(TascflowFarOffGlueRecord, CollapsedByTheRealsIsToldToMoveTheModel) {
  expect_told_to_move_model(3, [](int b, int i, int j, int k) {
    return std::array<float, 3>{static_cast<float>(i + (b == 1 ? 0 : 2)), 1e7f + 0.25f * static_cast<float>(j),
                                static_cast<float>(k)};
  });
}

// Judged in the GRD file's eight digits: the faces' first cell is 0.0625
// across j at y = 1e6, where eight digits print its two sides alike
// (1.0000001E+06); the model, 240000 across x, moved to the origin would
// print them apart in eight digits (its resolution 0.01 there) but not in
// seven (0.1), so the remedy is to move the model, not its corners.
TEST_F(TascflowFarOffGlueRecord, PrintedAlikeIsToldToMoveTheModelInTheFilesOwnDigits) {
  expect_told_to_move_model(2, [](int b, int i, int j, int k) {
    constexpr std::array<float, 3> y{1000000.0625f, 1000000.125f, 1000001.0f};
    const std::array<float, 2> x = b == 1 ? std::array{-240000.0f, 0.0f} : std::array{0.0f, 1.0f};
    return std::array<float, 3>{x[static_cast<std::size_t>(i - 1)], y[static_cast<std::size_t>(j - 1)],
                                static_cast<float>(k - 1)};
  });
}

// Recorded faces are taken for one within a thousandth of the face's
// largest diagonal, as under cfx4. Block 2 lies a share of that diagonal
// off block 1's face, its first layer of cells 0.003 thick: 0.05 % off
// (0.0007) the two sides are one face, an interface; 0.5 % off (0.007) is
// farther than that layer is thick, so that an interface would pair nodes
// across more than a cell (and cfx4, which copies one side onto the other,
// would turn those cells inside out): left unpaired, as under cfx4.
struct TascflowRecordedFaces : TascflowWriter {
  void write_apart(float share) {
    // The faces' corners lie 1.038 x apart along x (y and z lean with x),
    // and their largest diagonal is 1.414 long.
    const float x0 = 2.0f + share * 1.4142f / 1.0383f;
    add_planes({0.0f, 1.0f, 2.0f});
    add_planes({x0, x0 + 0.003f, 3.0f});
    add_patch(1, 1, {3, 3, 1, 2, 1, 2});
    add_patch(1, 2, {1, 1, 1, 2, 1, 2});
    EXPECT_EQ(write(), 2);
  }
};
TEST_F(TascflowRecordedFaces, ATwentiethOfAPercentApartAreAnInterface) {
  write_apart(0.0005f);
  EXPECT_EQ(interfaces(), (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
}
TEST_F(TascflowRecordedFaces, HalfAPercentApartAreLeftUnpaired) {
  write_apart(0.005f);
  EXPECT_EQ(interfaces(), (std::vector<std::pair<int32_t, int32_t>>{}));
  EXPECT_TRUE(grd_has_line("11 UNPAIRED1_1     1"));
  EXPECT_TRUE(grd_has_line("11 UNPAIRED1_2     1"));
}

// The thin planes of a block laid by the merge onto the face it is joined
// by are joined with it: nothing is unjoined.
TEST_F(TascflowWriter, PlanesFlattenedOntoTheJoinedFaceAreJoined) {
  add_planes({0.0f, 1.0f, 2.0f});
  add_planes({2.0009f, 2.0004f, 2.0f, 3.0f});
  merge_within(0.001f);
  EXPECT_EQ(write(), 2);
  EXPECT_EQ(interfaces(), (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
  EXPECT_EQ(rc.io.messages.warning_count, 0) << ::testing::PrintToString(lines);
}

// A block touching the first along an edge only is unjoined there: told
// once, though the writer runs again for more workspace after counting the
// interface of the other two.
TEST_F(TascflowWriter, MergedNodesNoInterfaceJoinsAreToldOnce) {
  add_planes({0.0f, 1.0f, 2.0f}, 6);
  add_planes({2.0f, 3.0f}, 6);
  add_planes({-1.0f, 0.0f}, 6, 5.0f);  // its edge x = 0, j = 1 on the first block's x = 0, j = 6
  merge_within(0.001f);
  EXPECT_EQ(write(), 2);
  EXPECT_EQ(interfaces(), (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
  EXPECT_EQ(count_lines("... Getting More INTEGER Workspace for TASCLIB"), 1) << ::testing::PrintToString(lines);
  EXPECT_EQ(count_lines(unjoined_1_3), 1) << ::testing::PrintToString(lines);
  EXPECT_EQ(count_lines("   the TASCflow file holds the blocks unjoined there"), 1);
  EXPECT_EQ(rc.io.messages.warning_count, 1);
}

TEST_F(TascflowWriter, FlatBlocksAreRefusedOnce) {
  add_block(3, 2, 1, 0.0f);
  add_block(3, 2, 1, 2.0f);
  EXPECT_EQ(write(), 0);
  EXPECT_EQ(rc.io.messages.error_count, 1);
  EXPECT_EQ(lines, (std::vector<std::string>{" creating TASCFLOW GRD and BCF files", " error - originating in TASCLIB",
                                             " TASCflow Database Interface Error  3 in routine TWGDIM.",
                                             " Invalid grid dimensions for subgrid block #1.",
                                             " Dimensions given: 3 x2 x1"}));
  EXPECT_FALSE(std::filesystem::exists(base() + ".grd"));
  EXPECT_FALSE(std::filesystem::exists(base() + ".bcf"));
}

}  // namespace
}  // namespace hf::io
