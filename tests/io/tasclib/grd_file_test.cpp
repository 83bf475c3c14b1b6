// GRD and BCF files as the library writes them: the one-block example in
// both forms, two blocks with their subgrid table, padding and interface,
// regions and block-off.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "io/tasclib/interface_lists.h"
#include "io/tasclib/region_records.h"
#include "tasclib_fixture.h"

namespace hf::io::tasclib {
namespace {

// Drives the library in the order a run needs: init, files registered, number of blocks,
// dimensions, then coordinates. The set-up helpers stop there with the files still open, so a test
// can add interfaces, regions or block-off before it closes them and compares the text or bytes on
// disk. Calls report through the shared ierr, and their messages are read back through lines and
// shown().
struct GrdFile : tasclib_fixture {
  int32_t ierr = 0;
  // One block of n1 x n2 x n3 nodes: files registered, dimensioned, X Y Z given.
  void one_block(const char* form, int n1, int n2, int n3) {
    init();
    TGFILE(t, "GRD", path("b.grd"), form, ierr);
    TGFILE(t, "BCF", path("b.bcf"), "f", ierr);
    TWNGBL(t, 1, ierr);
    TWGDIM(t, n1, n2, n3, "MAIN", 1, ierr);
    // The field name is built from the axis number, so a = 0, 1, 2 gives "X", "Y", "Z".
    for (int a = 0; a < 3; ++a) TWSSCL(t, std::string(1, static_cast<char>('X' + a)), coordinates(a, n1, n2, n3), 1, ierr);
    // ASSERT_EQ needs a function that returns void, so the helpers leave their results in t and
    // ierr. A failure here returns from the helper only.
    ASSERT_EQ(ierr, 0);
  }
  // Two blocks of 3 x 2 x 2 sharing the face I = 3 of the first and I = 1
  // of the second (the second shifted by 2 in x).
  void two_blocks() {
    init();
    TGFILE(t, "GRD", path("b.grd"), "f", ierr);
    TGFILE(t, "BCF", path("b.bcf"), "f", ierr);
    TWNGBL(t, 2, ierr);
    TWGDIM(t, 3, 2, 2, "MAIN", 1, ierr);
    // The second block gets an empty name, and the library then writes it as GRID2 in the subgrid
    // table, which the table test expects.
    TWGDIM(t, 3, 2, 2, "", 2, ierr);
    for (int b = 1; b <= 2; ++b)
      for (int a = 0; a < 3; ++a)
        TWSSCL(t, std::string(1, static_cast<char>('X' + a)), coordinates(a, 3, 2, 2, b == 2 ? 2.0f : 0.0f), b, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // Two blocks of 3 x 2 x 2 stacked along K: face K = 2 of the first is
  // face K = 1 of the second.
  void stacked_blocks() {
    init();
    TGFILE(t, "GRD", path("b.grd"), "f", ierr);
    TWNGBL(t, 2, ierr);
    TWGDIM(t, 3, 2, 2, "MAIN", 1, ierr);
    TWGDIM(t, 3, 2, 2, "", 2, ierr);
    for (int b = 1; b <= 2; ++b) {
      std::array<std::vector<float>, 3> v;
      for (int k = 1; k <= 2; ++k)
        for (int j = 1; j <= 2; ++j)
          for (int i = 1; i <= 3; ++i) {
            v[0].push_back(static_cast<float>(i) + 0.25f * static_cast<float>(j));
            v[1].push_back(static_cast<float>(j) + 0.5f * static_cast<float>(i));
            // The term k + b - 1 makes the faces meet: K = 2 of block 1 and K = 1 of block 2 both
            // give 2 + 0.125 i. Changing it on one side would break the interface test that
            // expects no warning.
            v[2].push_back(static_cast<float>(k + b - 1) + 0.125f * static_cast<float>(i));
          }
      for (int a = 0; a < 3; ++a) TWSSCL(t, std::string(1, static_cast<char>('X' + a)), v[static_cast<std::size_t>(a)], b, ierr);
    }
    ASSERT_EQ(ierr, 0);
  }
  // Tests that read the GRD file back call this first. Those that read the BCF file call
  // close_grid_pair before they do so.
  void close() {
    TGCLOS(t, ierr);
    ASSERT_EQ(ierr, 0);
  }
};

// Empty lines are kept, but a final newline adds no empty entry: "a\n\nb\n" gives "a", "", "b".
// The tests count lines from both ends of the file and rely on this. Without a final newline, find
// returns npos and substr takes the rest of the text.
std::vector<std::string> split_lines(const std::string& s) {
  std::vector<std::string> out;
  std::size_t p = 0;
  while (p < s.size()) {
    const std::size_t e = s.find('\n', p);
    out.push_back(s.substr(p, e - p));
    p = e == std::string::npos ? s.size() : e + 1;
  }
  return out;
}

TEST_F(GrdFile, OneFormattedBlockIsTheFormatsExample) {
  one_block("f", 3, 2, 2);
  close();
  const std::vector<std::string> l = split_lines(read_file(path("b.grd")));
  // Two leading lines, then five for each axis: a header, the bounds, and the 12 values written
  // five to a line as 5 + 5 + 2. The headers of X, Y and Z therefore stand at 2, 7 and 12.
  ASSERT_EQ(l.size(), 2u + 3 * 5);
  EXPECT_EQ(l[0], std::string("F DUD Universal file") + std::string(60, ' '));
  EXPECT_EQ(l[1], "     1");
  EXPECT_EQ(l[2], " 101 6 100000");
  EXPECT_EQ(l[3], " 1 3 1 2 1 2");
  EXPECT_EQ(l[4], " 1.2500000E+00  2.2500000E+00  3.2500000E+00  1.5000000E+00  2.5000000E+00 ");
  EXPECT_EQ(l[6], " 2.5000000E+00  3.5000000E+00 ");
  EXPECT_EQ(l[7], " 102 6 100000");
  EXPECT_EQ(l[12], " 103 6 100000");
  // Only the first 80 characters of the message are compared, because the path of the test
  // directory may make the whole text longer than a shown line.
  EXPECT_EQ(shown(), std::vector<std::string>{(" Writing GRD file to: " + path("b.grd")).substr(0, 80)});
}

TEST_F(GrdFile, OneUnformattedBlockFramesEveryRecord) {
  one_block("u", 3, 2, 2);
  close();
  const std::string bytes = read_file(path("b.grd"));
  // 80-character title, then the integer record 1.
  ASSERT_GE(bytes.size(), 96u);
  // Each record stands between two four-byte copies of its length, low byte first; 0x50 is the 80
  // of the title. The explicit length 4 is needed because the literal holds zero bytes, at which a
  // plain C string would end.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x50\0\0\0", 4));
  EXPECT_EQ(bytes.substr(4, 20), "U DUD Universal file");
  EXPECT_EQ(bytes.substr(84, 4), std::string("\x50\0\0\0", 4));
  EXPECT_EQ(bytes.substr(88, 12), std::string("\x04\0\0\0\x01\0\0\0\x04\0\0\0", 12));
  // X: header, bounds, then one record of the 12 values.
  const std::size_t data = 100 + (8 + 12) + (8 + 24);
  EXPECT_EQ(bytes.substr(data, 4), std::string("\x30\0\0\0", 4));
  float first = 0;
  std::memcpy(&first, bytes.data() + data + 4, 4);
  EXPECT_EQ(first, 1.25f);
  // Each axis takes 20 + 32 + 56 bytes, the 56 being 12 floats and two length marks, so the file
  // has 100 + 3 * 108 = 424 bytes.
  EXPECT_EQ(bytes.size(), 100 + 3 * (20 + 32 + 56));
}

// What the independent reader (grd_reader.py, run as a script) makes of a
// GRD file: every list of numbers that follows "key": in its JSON, in order.
std::vector<std::vector<double>> reader_lists(const std::string& json, const std::string& key) {
  // A plain text search, not a JSON parser: it needs exactly one space between the colon and the
  // bracket, and it ends a list at the next closing bracket, so nested lists would be cut short.
  std::vector<std::vector<double>> lists;
  const std::string mark = "\"" + key + "\": [";
  for (std::size_t at = json.find(mark); at != std::string::npos; at = json.find(mark, at)) {
    at += mark.size();
    const std::size_t end = json.find(']', at);
    std::vector<double> list;
    for (std::size_t p = at; p < end;) {
      char* next = nullptr;
      const double v = std::strtod(json.c_str() + p, &next);
      // strtod leaves next at its start when it finds no number, as on a comma. Stepping one
      // character on keeps the loop from standing still.
      if (next == json.c_str() + p) {
        ++p;
        continue;
      }
      list.push_back(v);
      p = static_cast<std::size_t>(next - json.c_str());
    }
    lists.push_back(list);
    at = end;
  }
  return lists;
}

std::string run_grd_reader(const std::string& file) {
  // HF_GRD_READER has to be a string literal, since it is joined to its neighbours at compile
  // time. Standard error is merged into the output so that a failing script shows its message in
  // the test log.
  const std::string command = "/usr/bin/python3 '" HF_GRD_READER "' '" + file + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  // The pipe is read to its end before pclose, which waits for the script and returns its exit
  // status. If the pipe cannot be opened, the empty result fails the caller's first search.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << out;
  return out;
}

// Blocks of n1 x n2 x n3 nodes, all three different, in one unformatted
// file read by the independent reader: each node's X, Y and Z are found
// where the block's subgrid record places it in the global arrays, and no
// place holds two nodes.
TEST_F(GrdFile, UnformattedBlocksOfUnequalDimensionsKeepEveryCoordinate) {
  const std::vector<std::array<int, 3>> layouts[] = {{{4, 3, 2}}, {{4, 3, 2}, {2, 5, 3}, {3, 2, 4}}};
  for (const std::vector<std::array<int, 3>>& dims : layouts) {
    SCOPED_TRACE(dims.size());
    init(100'000, 100'000);
    TGFILE(t, "GRD", path("u.grd"), "u", ierr);
    TGFILE(t, "BCF", path("u.bcf"), "f", ierr);
    const auto n = static_cast<int32_t>(dims.size());
    TWNGBL(t, n, ierr);
    for (int32_t b = 1; b <= n; ++b) {
      const std::array<int, 3>& d = dims[static_cast<std::size_t>(b - 1)];
      TWGDIM(t, d[0], d[1], d[2], b == 1 ? "MAIN" : "", b, ierr);
    }
    for (int32_t b = 1; b <= n; ++b) {
      const std::array<int, 3>& d = dims[static_cast<std::size_t>(b - 1)];
      for (int a = 0; a < 3; ++a) {
        // The shift of 10 per block keeps the X ranges of the blocks apart, so a node written into
        // another block's place shows up as a wrong value.
        TWSSCL(t, std::string(1, static_cast<char>('X' + a)), coordinates(a, d[0], d[1], d[2], 10.0f * b), b, ierr);
      }
    }
    ASSERT_EQ(ierr, 0);
    close();
    const std::string json = run_grd_reader(path("u.grd"));
    ASSERT_NE(json.find("\"formatted\": false"), std::string::npos) << json;
    const std::vector<std::vector<double>> bounds = reader_lists(json, "bounds"), values = reader_lists(json, "values");
    ASSERT_EQ(bounds.size(), 3u) << json;
    ASSERT_EQ(values.size(), 3u) << json;
    ASSERT_EQ(bounds[0].size(), 6u);
    // The bounds are pairs of lower and upper limit for I, J and K, so the entries 1, 3 and 5 are
    // the global sizes.
    const std::array<int32_t, 3> size{static_cast<int32_t>(bounds[0][1]), static_cast<int32_t>(bounds[0][3]),
                                      static_cast<int32_t>(bounds[0][5])};
    std::vector<std::array<int32_t, 15>> records;
    for (const std::vector<double>& r : reader_lists(json, "record")) {
      ASSERT_EQ(r.size(), 15u);
      std::array<int32_t, 15> rec{};
      for (std::size_t w = 0; w < 15; ++w) rec[w] = static_cast<int32_t>(r[w]);
      records.push_back(rec);
    }
    if (n == 1) {
      EXPECT_EQ(bounds[0], (std::vector<double>{1, 4, 1, 3, 1, 2}));
      // With one block the local and global indices agree, so an identity record is put in by
      // hand: offset 0 and factor 1 on the block's own axis. The loop below can then check both
      // layouts alike.
      records = {{size[0], 0, 1, 0, 0, size[1], 0, 0, 1, 0, size[2], 0, 0, 0, 1}};
    }
    ASSERT_EQ(records.size(), dims.size());
    // One flag for each place of the global arrays. Places still false at the end are not checked,
    // since padding between blocks belongs to no node.
    std::vector<bool> taken(static_cast<std::size_t>(size[0]) * size[1] * size[2], false);
    for (int32_t b = 1; b <= n; ++b) {
      const std::array<int, 3>& d = dims[static_cast<std::size_t>(b - 1)];
      const std::array<int32_t, 15>& r = records[static_cast<std::size_t>(b - 1)];
      ASSERT_EQ((std::array<int32_t, 3>{r[0], r[5], r[10]}), (std::array<int32_t, 3>{d[0], d[1], d[2]}));
      std::array<std::vector<float>, 3> given;
      for (int a = 0; a < 3; ++a) given[static_cast<std::size_t>(a)] = coordinates(a, d[0], d[1], d[2], 10.0f * b);
      std::size_t p = 0;
      for (int kl = 1; kl <= d[2]; ++kl)
        for (int jl = 1; jl <= d[1]; ++jl)
          for (int il = 1; il <= d[0]; ++il, ++p) {
            std::array<int32_t, 3> gi{};
            for (std::size_t a = 0; a < 3; ++a) {
              // Each axis has five words: the local size, an offset, and the factors of il, jl and
              // kl. A row 3 3 1 0 0 puts il = 1 at global index 3 + 1 = 4.
              gi[a] = r[5 * a + 1] + r[5 * a + 2] * il + r[5 * a + 3] * jl + r[5 * a + 4] * kl;
              ASSERT_TRUE(gi[a] >= 1 && gi[a] <= size[a]) << "block " << b << " node " << il << " " << jl << " " << kl;
            }
            const std::size_t at = static_cast<std::size_t>((gi[0] - 1) + size[0] * ((gi[1] - 1) + size[1] * (gi[2] - 1)));
            ASSERT_FALSE(taken[at]) << "block " << b << " node " << il << " " << jl << " " << kl;
            taken[at] = true;
            for (std::size_t a = 0; a < 3; ++a) {
              // The comparison is exact because the unformatted file holds the floats themselves,
              // not rounded digits. The call to at() throws if the list read is shorter than the
              // bounds promise.
              ASSERT_EQ(static_cast<float>(values[a].at(at)), given[a][p])
                  << "axis " << a << " of block " << b << " node " << il << " " << jl << " " << kl;
            }
          }
    }
  }
}

TEST_F(GrdFile, TwoBlocksWriteTableAndPaddingBeforeTheCoordinates) {
  two_blocks();
  // No node is flagged here, so the block-off found in the BCF file below comes from the padding
  // alone.
  std::vector<int32_t> flags(12, 0);
  TWBLOF(t, flags, 1, ierr);
  TWBLOF(t, flags, 2, ierr);
  ASSERT_EQ(ierr, 0);
  close();
  ASSERT_TRUE(close_grid_pair(t));
  const std::vector<std::string> l = split_lines(read_file(path("b.grd")));
  const std::vector<std::string> head(l.begin() + 2, l.begin() + 19);
  // In the row " 2 0 8" the 8 counts the lines that follow for two blocks, a name and three axis
  // rows each. The offset 3 starts GRID2 at global I = 4, which leaves the cell between nodes 3
  // and 4 to neither block.
  EXPECT_EQ(head, (std::vector<std::string>{" 107 0 1", " 2 0 8", " 4 MAIN", "     3     0     1     0     0",
                                             "     2     0     0     1     0", "     2     0     0     0     1",
                                             " 5 GRID2", "     3     3     1     0     0",
                                             "     2     0     0     1     0", "     2     0     0     0     1",
                                             " 108 0 1", " 4", "$$$TFE", " 1", "       1,       3,       3,",
                                             "$$$END", " 101 6 100000"}));
  // The padding cell I = 3 is embedded block-off of the BCF file.
  EXPECT_EQ(split_lines(read_file(path("b.bcf"))),
            (std::vector<std::string>{"BOB3D_BCF", "0", "$$$OBJ", "    1     7",
                                      "EMBEDD_BLOCK_OFF                            1     1     1 ",
                                      "    3    1    1    3    1    1    0.000     0.000     0.000     0.000     0.000 "}));
}

TEST_F(GrdFile, OneInterfaceOfThreeByTwoNodes) {
  stacked_blocks();
  // The sizes fit one interface: 12 is 3 x 2 nodes on each of two faces, and 4 is 2 x 1 cells on
  // each.
  allocate_interface_arrays(t, 1, 12, 4, ierr);
  lines.clear();
  // The six limits are lower and upper I, J and K. The direction with equal limits is the one the
  // face is normal to, here K = 2 against K = 1.
  TWINT1(t, {1, 3, 1, 2, 2, 2}, 1, {1, 3, 1, 2, 1, 1}, 2, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(lines.empty());  // the faces coincide: no warning
  TWINTF(t, ierr);
  ASSERT_EQ(ierr, 0);
  close();
  const std::vector<std::string> l = split_lines(read_file(path("b.grd")));
  // The interface section: 23 records for one interface of 3 x 2 nodes.
  std::size_t at = 0;
  // The last matching header is kept, and at stays 0 if there is none. The 23 records run from at
  // + 2 to at + 24, both included.
  for (std::size_t p = 2; p < l.size(); ++p) {
    if (l[p] == " 108 0 1") at = p;
  }
  ASSERT_GT(at, 0u);
  EXPECT_EQ(l[at + 1], " 23");
  EXPECT_EQ(l[at + 2], "$$$INT");
  EXPECT_EQ(l[at + 3], " 1 78");
  EXPECT_EQ(l[at + 15], "$$$FAC");
  EXPECT_EQ(l[at + 16], " 1 24");
  EXPECT_EQ(l[at + 21], "$$$ICT");
  EXPECT_EQ(l[at + 22], " 1 0");
  EXPECT_EQ(l[at + 24], "$$$END");
  // The first node entry: both faces' node (1, 1) at their own K.
  EXPECT_EQ(l[at + 4], "       1,       6,");
  EXPECT_EQ(l[at + 5], "       2,       1,       1,       1,       2,       0,       0,       2,");
  EXPECT_EQ(l[at + 6].substr(0, 45), "       1,       1,       1,       0,       0,");
}

// Each stored interface used to add a parameter: the table bounded the
// number of interfaces of a run. One stands for all of them now.
TEST_F(GrdFile, InterfacesShareOneListLengthParameter) {
  stacked_blocks();
  allocate_interface_arrays(t, 3, 36, 12, ierr);
  for (int n = 0; n < 3; ++n) TWINT1(t, {1, 3, 1, 2, 2, 2}, 1, {1, 3, 1, 2, 1, 1}, 2, ierr);
  ASSERT_EQ(ierr, 0);
  // Three interfaces are stored, yet one temporary parameter exists; TWINTF then has to remove it.
  EXPECT_EQ(t.parameters.temporary.size(), 1u);
  TWINTF(t, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(t.parameters.temporary.empty());
}

TEST_F(GrdFile, InterfaceFacesMustMatchInNodeCounts) {
  init();
  TGFILE(t, "GRD", path("b.grd"), "f", ierr);
  TWNGBL(t, 2, ierr);
  TWGDIM(t, 5, 3, 4, "", 1, ierr);
  TWGDIM(t, 5, 5, 3, "", 2, ierr);
  for (int b = 1; b <= 2; ++b)
    for (int a = 0; a < 3; ++a)
      TWSSCL(t, std::string(1, static_cast<char>('X' + a)), coordinates(a, 5, b == 1 ? 3 : 5, b == 1 ? 4 : 3), b, ierr);
  ASSERT_EQ(ierr, 0);
  allocate_interface_arrays(t, 2, 30, 16, ierr);
  lines.clear();
  // Both faces lie on block 1: K = 4 with 5 x 3 nodes and J = 1 with 5 x 4. No ordering of the
  // axes makes these counts agree.
  TWINT1(t, {1, 5, 1, 3, 4, 4}, 1, {1, 5, 1, 1, 1, 4}, 1, ierr);  // 5 x 3 against 5 x 4
  EXPECT_EQ(ierr, 30804);
  EXPECT_EQ(shown()[3], " First  interface: [1:5,1:3,4]  has dimensions5x3");
  lines.clear();
  // The call refused before does not stop this one. Swapping the two face axes turns 3 x 5 into 5
  // x 3, so the counts match.
  TWINT1(t, {1, 5, 1, 3, 4, 4}, 1, {1, 3, 1, 5, 3, 3}, 2, ierr);  // 5 x 3 against 3 x 5: orderings 5-8
  EXPECT_EQ(ierr, 0);
}

TEST_F(GrdFile, RegionsCheckTheirLabelAndOrderTheirLimits) {
  one_block("f", 8, 4, 4);
  const std::array<int32_t, 7> sub{7, 2, 1, 4, 3, 3, 1};
  TWREGN(t, "two words", sub, 1, ierr);
  EXPECT_EQ(ierr, 31003);
  EXPECT_EQ(shown().back(), " Illegal region label \"two words\".");
  TWREGN(t, "a", sub, 1, ierr);
  EXPECT_EQ(ierr, 0);
  TWREGN(t, "Inlet_2", sub, 1, ierr);
  EXPECT_EQ(ierr, 0);
  const std::array<int32_t, 7> outside{1, 9, 1, 4, 3, 3, 1};
  TWREGN(t, "x", outside, 1, ierr);
  EXPECT_EQ(ierr, 31003);
  close();
  const std::vector<std::string> l = split_lines(read_file(path("b.grd")));
  const std::vector<std::string> tail(l.end() - 5, l.end());
  EXPECT_EQ(tail, (std::vector<std::string>{" 105 0 1", " 1 1 2", " 7 INLET_2     1",
                                            "     2     7     1     4     3     3     0 A       ", " 0 0 0"}));
  // A direction whose limits are equal is written as a single number, here J as 3.
  EXPECT_EQ(region_text("B2", 1, 5, 3, 3, 1, 4), "[1:5,3,1:4]:B2");
}

TEST_F(GrdFile, BlockOffMergesRunsIntoBoxes) {
  one_block("f", 4, 4, 4);
  std::vector<int32_t> flags(64, 0);
  for (int k = 1; k <= 4; ++k)
    for (int j = 1; j <= 4; ++j)
      for (int i = 2; i <= 3; ++i) flags[static_cast<std::size_t>(i - 1 + 4 * (j - 1) + 16 * (k - 1))] = 1;
  TWBLOF(t, flags, 1, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_TRUE(close_grid_pair(t));
  EXPECT_EQ(split_lines(read_file(path("b.bcf"))),
            (std::vector<std::string>{"BOB3D_BCF", "0", "$$$BRS", "$$$BOY", "    1",
                                      "BLOCK_OFF                                    1",
                                      "  0.0000000E+00   0.0000000E+00   0.0000000E+00   0.0000000E+00   0.0000000E+00 ",
                                      "    1", " [2:4,1:5,1:5]", "$$$BRE", "$$$OBJ", "    1     7",
                                      "BLOCK_OFF                                   1     1     1 ",
                                      "    2    1    1    3    4    4    0.000     0.000     0.000     0.000     0.000 "}));
}

TEST_F(GrdFile, BlockOffRefusesBadFlagsAndFlatGrids) {
  one_block("f", 4, 4, 4);
  std::vector<int32_t> flags(64, 0);
  flags[1] = 1;
  flags[3] = 1;  // two runs on one line
  // Entry 21 is 1 + 4 * 1 + 16 * 1, the node (2,2,2) that the message names. A flag may be 0 or 1,
  // so the 2 is refused.
  flags[21] = 2;
  lines.clear();
  TWBLOF(t, flags, 1, ierr);
  EXPECT_EQ(ierr, 30505);
  EXPECT_EQ(shown()[2], " Input error: bad IBO value at [2,2,2]");
  flags[21] = 0;
  // The refused call leaves the block open for another try with the corrected flags. Nodes 2 and 4
  // of the first line are not neighbours, so they give two boxes.
  TWBLOF(t, flags, 1, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_TRUE(close_grid_pair(t));
  const std::vector<std::string> l = split_lines(read_file(path("b.bcf")));
  EXPECT_EQ(std::vector<std::string>(l.begin() + 7, l.begin() + 10),
            (std::vector<std::string>{"    2", " [2:3,1:2,1:2]", " [4:5,1:2,1:2]"}));
  // Setting up again starts a new case with one node along K. The flags are all 0, so it is the
  // shape of the grid that is refused, not a flag.
  one_block("f", 4, 4, 1);
  TWBLOF(t, std::vector<int32_t>(16, 0), 1, ierr);
  EXPECT_EQ(ierr, 30505);
  EXPECT_EQ(shown().back(), " Cannot write block-off for a 2-D problem.");
}

TEST_F(GrdFile, FieldsGoByNameAndBlockOnce) {
  init();
  TGFILE(t, "GRD", path("b.grd"), "f", ierr);
  TWNGBL(t, 2, ierr);
  TWGDIM(t, 3, 2, 2, "", 1, ierr);
  TWGDIM(t, 3, 2, 2, "", 2, ierr);
  TWSSCL(t, "x", coordinates(0, 3, 2, 2), 1, ierr);
  ASSERT_EQ(ierr, 0);
  // The first call used the lower-case "x"; this one must find the same field, so names are
  // compared without regard to case.
  TWSSCL(t, "X", coordinates(0, 3, 2, 2), 1, ierr);
  EXPECT_EQ(ierr, 30608);
  EXPECT_EQ(shown().back(), " Scalar field \"X\" already defined on subgrid block #1");
  // After this fresh start no file is registered. PRESSURE is not a coordinate and goes to the RSO
  // file, so the call fails for want of that file.
  init();
  TWNGBL(t, 1, ierr);
  TWGDIM(t, 3, 2, 2, "", 1, ierr);
  TWSSCL(t, "PRESSURE", coordinates(0, 3, 2, 2), 1, ierr);
  EXPECT_EQ(ierr, 30602);
  EXPECT_EQ(shown().back(), " Unable to find information for RSO file.");
}

TEST(RealToText, WritesFixedOrExponentForm) {
  // The cases fix seven significant digits (1234.5678 becomes 1234.568), at least one digit after
  // the point, and an exponent without leading zeros or a plus sign.
  const std::pair<float, std::string_view> cases[] = {
      {0.0f, "0.0"}, {5.0f, "5.0"}, {-2.25f, "-2.25"}, {1234.5678f, "1234.568"}, {0.00025f, "2.5E-4"},
      {3.0e9f, "3.0E9"},
  };
  for (const auto& [x, want] : cases) {
    SCOPED_TRACE(want);
    EXPECT_EQ(real_to_text(x), want);
  }
}

}  // namespace
}  // namespace hf::io::tasclib
