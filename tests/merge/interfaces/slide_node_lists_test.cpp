// Tests of the sliding-interface node lists: the layout of slot 9 for faces
// and node records by interface kind, the summary, building on demand, and
// agreement with the one-list-at-a-time insertion rule on random records.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "merge/interfaces/slide_node_lists.h"
#include "merge/interfaces/sliding_interfaces.h"
#include "run/scratch/scratch_record_files.h"
#include "run_text_fixture.h"

namespace hf::merge {
namespace {

using testing::text_run;
using nodes = std::vector<int32_t>;

// Interface records are 68 words long and hold the kind as float bits in their first word. Raising
// the count to n also brings any skipped numbers into being: defining 1 and then 3 leaves an
// interface 2 whose kind is not set here.
void define_interface(text_run& run, int32_t n, float kind) {
  ASSERT_TRUE(raise_slide_interface_count(run.rc().ws, n));
  run.rc().ws.array(run::ws_slot::sliding_interfaces)[static_cast<std::size_t>(68 * (n - 1))] = std::bit_cast<int32_t>(kind);
}

// A unit-8 record of a sliding-interface face (side 0 slave, 1 master).
void add_face(text_run& run, int32_t interface, int32_t side, std::array<int32_t, 4> corners) {
  run::shell_record r{};
  std::copy(corners.begin(), corners.end(), r.begin());
  // Material -2 marks the record as an interface face; words 8 and 9 then give the interface and
  // the side.
  r[4] = -2;
  r[7] = interface;
  r[8] = side;
  ASSERT_EQ(run.rc().scratch.shells.append(r), 0);
}

void add_shell(text_run& run, std::array<int32_t, 4> corners) {
  run::shell_record r{};
  std::copy(corners.begin(), corners.end(), r.begin());
  r[4] = 1;
  // The same word that names the interface in a face record is 1 here, and the side word is 0.
  // Only the positive material keeps this shell from being read as a slave face of interface 1.
  r[7] = 1;
  ASSERT_EQ(run.rc().scratch.shells.append(r), 0);
}

// A unit-18 record: node, interface, kind in word 7.
void add_node_record(text_run& run, int32_t node, int32_t interface, int32_t kind) {
  run::boundary_record r{};
  r[0] = node;
  r[1] = interface;
  r[6] = kind;
  ASSERT_EQ(run.rc().scratch.boundary_records.append(r), 0);
}

nodes as_nodes(std::span<const int32_t> s) { return nodes(s.begin(), s.end()); }
nodes slot9(text_run& run) { return as_nodes(run.rc().ws.array(run::ws_slot::slide_segments)); }

TEST(SlideNodeLists, NothingIsBuiltWithoutInterfaces) {
  text_run run;
  add_face(run, 1, 0, {1, 2, 3, 4});
  int32_t built = 0;
  // A face record alone is not enough: with no interface defined the call succeeds, prints nothing
  // and leaves both `built` and slot 9 untouched.
  const std::string text = run.transcript([&] { EXPECT_TRUE(ensure_slide_node_lists(run.rc(), built)); });
  EXPECT_EQ(text, "");
  EXPECT_EQ(built, 0);
  EXPECT_EQ(run.rc().ws.get_ws_array_length(run::ws_slot::slide_segments), 0);
}

TEST(SlideNodeLists, OneSlaveAndOneMasterFace) {
  text_run run;
  define_interface(run, 1, 1.0f);
  add_shell(run, {9, 10, 11, 12});
  add_face(run, 1, 0, {1, 2, 3, 4});
  add_face(run, 1, 1, {5, 6, 7, 8});
  int32_t built = 0;
  const std::string text = run.transcript([&] { EXPECT_TRUE(ensure_slide_node_lists(run.rc(), built)); });
  EXPECT_EQ(built, 1);
  EXPECT_EQ(text,
            " Slide Interface Summary\n"
            " surface=     1 slave nodes=     4 master nodes=     4\n"
            "          slave segments=     1 master segments=     1\n");
  const nodes words = slot9(run);
  ASSERT_EQ(words.size(), 21u);
  // Six words for each interface: slave and master node counts, slave and master face counts, and
  // the positions, counted from 1, where its slave and master nodes begin. A closing row holds the
  // positions one past the end, here 5 and 5. The 21 words are two rows, 4 + 4 nodes and one last
  // word.
  EXPECT_EQ(nodes(words.begin(), words.begin() + 12), (nodes{4, 4, 1, 1, 1, 1, 0, 0, 0, 0, 5, 5}));
  EXPECT_EQ(nodes(words.begin() + 12, words.begin() + 20), (nodes{1, 2, 3, 4, 5, 6, 7, 8}));
  const slide_node_lists_view v = slide_node_lists(run.rc().ws);
  ASSERT_EQ(v.interface_count(), 1);
  // The slave nodes start behind the two rows, at index 6 * 2 = 12, and the master nodes 4 places
  // later.
  EXPECT_EQ(v.starts().slave, 12);
  EXPECT_EQ(v.starts().master, 16);
  EXPECT_EQ(as_nodes(v.slave_nodes(1)), (nodes{1, 2, 3, 4}));
  EXPECT_EQ(as_nodes(v.master_nodes(1)), (nodes{5, 6, 7, 8}));
  EXPECT_TRUE(v.slave_nodes(2).empty());

  // Built once: a second call prints nothing and leaves slot 9 alone.
  run.rc().ws.array(run::ws_slot::slide_segments)[12] = 77;
  EXPECT_EQ(run.transcript([&] { EXPECT_TRUE(ensure_slide_node_lists(run.rc(), built)); }), "");
  // The planted 77 survives only if the lists were not built again.
  EXPECT_EQ(slot9(run)[12], 77);
  // `built` holds the interface count the lists were last built for; setting it to 0 forces a new
  // build, which restores node 1 over the planted value.
  built = 0;
  EXPECT_NE(run.transcript([&] { EXPECT_TRUE(ensure_slide_node_lists(run.rc(), built)); }), "");
  EXPECT_EQ(slot9(run)[12], 1);
}

TEST(SlideNodeLists, SharedNodesAreStoredOnceFollowedByZeros) {
  text_run run;
  define_interface(run, 1, 2.0f);
  add_face(run, 1, 0, {1, 2, 3, 4});
  add_face(run, 1, 0, {2, 5, 6, 3});
  (void)run.transcript([&] { EXPECT_TRUE(build_slide_node_lists(run.rc())); });
  const nodes words = slot9(run);
  // Two faces reserve 8 places, but nodes 2 and 3 are shared, so 6 nodes are stored and 2 places
  // stay zero. The view below returns just the 6.
  EXPECT_EQ(nodes(words.begin() + 12, words.begin() + 20), (nodes{1, 2, 3, 4, 5, 6, 0, 0}));
  const slide_node_lists_view v = slide_node_lists(run.rc().ws);
  EXPECT_EQ(v.slave_face_count(1), 2);
  EXPECT_EQ(as_nodes(v.slave_nodes(1)), (nodes{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(v.master_nodes(1).empty());
}

TEST(SlideNodeLists, NodeBasedAndSlideLineKindsTakeNodeRecords) {
  text_run run;
  define_interface(run, 1, 5.0f);    // discrete nodes: slave side from node records
  // This also creates interface 2, which gets no records and serves as the empty one in the checks
  // below.
  define_interface(run, 3, 15.0f);   // 1-D slide line
  define_interface(run, 4, 100.0f);  // dummy: node based, nothing recorded
  add_face(run, 1, 0, {1, 2, 3, 4});  // slave faces of a node-based kind: ignored
  add_face(run, 1, 1, {5, 6, 7, 8});
  add_face(run, 3, 1, {30, 31, 32, 33});
  add_face(run, 9, 1, {90, 91, 92, 93});  // no such interface
  add_node_record(run, 11, 1, 41);
  add_node_record(run, 12, 1, 41);
  // Node 11 comes a second time and must not be listed twice.
  add_node_record(run, 11, 1, 41);
  add_node_record(run, 13, 1, 43);  // kind 43 belongs to slide lines only
  add_node_record(run, 21, 3, 43);
  add_node_record(run, 22, 3, 44);
  add_node_record(run, 23, 3, 41);  // kind 41 on a slide line: ignored
  // Interface 0 does not exist, so the record must be passed over like the face of interface 9.
  add_node_record(run, 24, 0, 41);
  std::string text;
  int32_t built = 0;
  text = run.transcript([&] { EXPECT_TRUE(ensure_slide_node_lists(run.rc(), built)); });
  const slide_node_lists_view v = slide_node_lists(run.rc().ws);
  ASSERT_EQ(v.interface_count(), 4);
  EXPECT_EQ(as_nodes(v.slave_nodes(1)), (nodes{11, 12}));
  EXPECT_EQ(as_nodes(v.master_nodes(1)), (nodes{5, 6, 7, 8}));
  EXPECT_EQ(v.slave_face_count(1), 0);
  EXPECT_EQ(as_nodes(v.slave_nodes(3)), (nodes{21}));
  // Nodes from faces come first, and node 22 from the kind 44 record follows them.
  EXPECT_EQ(as_nodes(v.master_nodes(3)), (nodes{30, 31, 32, 33, 22}));
  EXPECT_TRUE(v.slave_nodes(2).empty());
  EXPECT_TRUE(v.master_nodes(4).empty());
  // The row of interface 2 starts at word 6 and the next at word 12; words 4 and 5 of a row are
  // its slave and master positions.
  const nodes words = slot9(run);
  // An interface without records keeps an empty range: equal positions.
  EXPECT_EQ(words[6 * 1 + 4], words[6 * 2 + 4]);
  EXPECT_EQ(words[6 * 1 + 5], words[6 * 2 + 5]);
  // The master node count of 5 is four face corners plus one node record; node records add nothing
  // to the segment counts.
  EXPECT_NE(text.find(" surface=     3 slave nodes=     1 master nodes=     5\n"
                      "          slave segments=     0 master segments=     1\n"),
            std::string::npos);
}

TEST(SlideNodeLists, MasterNodesOfASlideLineWithoutSlaveNodesAreKept) {
  text_run run;
  define_interface(run, 1, 15.0f);
  add_node_record(run, 7, 1, 44);
  add_node_record(run, 8, 1, 44);
  (void)run.transcript([&] { EXPECT_TRUE(build_slide_node_lists(run.rc())); });
  // With no slave nodes at all, the master list must still be filled from the kind 44 records.
  EXPECT_EQ(as_nodes(slide_node_lists(run.rc().ws).master_nodes(1)), (nodes{7, 8}));
}

TEST(SlideNodeLists, ARaisedInterfaceCountBuildsTheListsAgain) {
  text_run run;
  define_interface(run, 1, 1.0f);
  add_face(run, 1, 0, {1, 2, 3, 4});
  int32_t built = 0;
  (void)run.transcript([&] { EXPECT_TRUE(ensure_slide_node_lists(run.rc(), built)); });
  // `built` is still 1 from the first call, while the interface count is now 2; this difference
  // brings on the new build.
  define_interface(run, 2, 1.0f);
  add_face(run, 2, 1, {5, 6, 7, 8});
  const std::string text = run.transcript([&] { EXPECT_TRUE(ensure_slide_node_lists(run.rc(), built)); });
  EXPECT_NE(text.find(" surface=     2"), std::string::npos);
  const slide_node_lists_view v = slide_node_lists(run.rc().ws);
  ASSERT_EQ(v.interface_count(), 2);
  EXPECT_EQ(as_nodes(v.master_nodes(2)), (nodes{5, 6, 7, 8}));
  // A damaged slot 9 reads as no lists.
  run.rc().ws.array(run::ws_slot::slide_segments).back() = 5;
  // The last word of slot 9 serves as a check: once it is overwritten, the view reports zero
  // interfaces rather than handing out ranges from a table it can't rely on.
  EXPECT_EQ(slide_node_lists(run.rc().ws).interface_count(), 0);
}

// The lists as the insertion rule builds them, one scan of the list per node.
struct reference_lists {
  std::vector<nodes> slave, master;
};

TEST(SlideNodeLists, AgreesWithTheInsertionRuleOnRandomRecords) {
  text_run run;
  // The fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 random(12345);
  constexpr int32_t interfaces = 6;
  const float kinds[interfaces] = {1, 5, 15, 2, 100, 8};
  for (int32_t k = 1; k <= interfaces; ++k) define_interface(run, k, kinds[k - 1]);
  // One list more than there are interfaces, so that interface k can be used as the index; list 0
  // stays unused.
  reference_lists ref{std::vector<nodes>(interfaces + 1), std::vector<nodes>(interfaces + 1)};
  // Appends a node unless it is zero or already listed, so the list keeps the order of first
  // appearance. Negative nodes are kept like other ones.
  const auto insert = [](nodes& list, int32_t node) {
    if (node == 0) return;
    for (int32_t x : list) {
      if (x == node) return;
    }
    list.push_back(node);
  };
  // The ranges go past the valid values on purpose: zero and negative nodes, interfaces 0 and 7 of
  // six, and side 2, which is neither slave nor master.
  std::uniform_int_distribution<int32_t> pick_node(-2, 60), pick_interface(0, interfaces + 1), pick_side(0, 2);
  for (int i = 0; i < 3000; ++i) {
    const int32_t k = pick_interface(random);
    const int32_t s = pick_side(random);
    std::array<int32_t, 4> c{pick_node(random), pick_node(random), pick_node(random), pick_node(random)};
    add_face(run, k, s, c);
    // The record is already in the file at this point, so the builder has to pass over the unknown
    // interface by itself.
    if (k < 1 || k > interfaces) continue;
    const bool node_based = kinds[k - 1] == 5 || kinds[k - 1] == 8 || kinds[k - 1] == 100;
    // Master faces count for each kind in the table, slave faces only where the slave side is not
    // node based. The slide line, kind 15, therefore takes slave nodes from both faces and node
    // records.
    if (s == 1) {
      for (int32_t n : c) insert(ref.master[static_cast<std::size_t>(k)], n);
    } else if (s == 0 && !node_based) {
      for (int32_t n : c) insert(ref.slave[static_cast<std::size_t>(k)], n);
    }
  }
  // Kind 40 belongs to no list and must be ignored. This loop has to follow the one over the
  // faces, because the expected lists hold face nodes ahead of nodes from node records.
  const int32_t record_kinds[] = {41, 43, 44, 40};
  for (int i = 0; i < 2000; ++i) {
    const int32_t k = pick_interface(random);
    const int32_t n = pick_node(random);
    const int32_t kind = record_kinds[i % 4];
    add_node_record(run, n, k, kind);
    if (k < 1 || k > interfaces) continue;
    const float kk = kinds[k - 1];
    const bool node_based = kk == 5 || kk == 8 || kk == 100;
    if ((kind == 41 && node_based) || (kind == 43 && kk == 15)) insert(ref.slave[static_cast<std::size_t>(k)], n);
    if (kind == 44 && kk == 15) insert(ref.master[static_cast<std::size_t>(k)], n);
  }
  // Takes up the printed summary, which is not checked here, until the test ends.
  run::testing_support::captured_output quiet;
  ASSERT_TRUE(build_slide_node_lists(run.rc()));
  const slide_node_lists_view v = slide_node_lists(run.rc().ws);
  ASSERT_EQ(v.interface_count(), interfaces);
  for (int32_t k = 1; k <= interfaces; ++k) {
    SCOPED_TRACE(k);
    // Whole lists are compared, so the order of the nodes is tested along with which nodes are
    // present.
    EXPECT_EQ(as_nodes(v.slave_nodes(k)), ref.slave[static_cast<std::size_t>(k)]);
    EXPECT_EQ(as_nodes(v.master_nodes(k)), ref.master[static_cast<std::size_t>(k)]);
  }
}

}  // namespace
}  // namespace hf::merge
