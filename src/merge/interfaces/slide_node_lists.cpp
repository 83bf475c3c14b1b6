// Sliding-interface node lists: one read of the interface faces (unit 8) and
// of the interface node records (unit 18) gives every side's raw node
// entries; they are laid out side by side in ws_slot::slide_segments and each list is then
// reduced to its distinct nodes in order of first appearance with a hash set,
// so the build stays linear in the number of entries.
#include "merge/interfaces/slide_node_lists.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "merge/interfaces/sliding_interfaces.h"
#include "merge/merge_state.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::merge {
namespace {

// Header words of an interface, counted from 1.
constexpr int distinct_slave_word = 1;
constexpr int distinct_master_word = 2;
constexpr int slave_face_word = 3;
constexpr int master_face_word = 4;
constexpr int slave_position_word = 5;
constexpr int master_position_word = 6;

// Unit-8 record words of an interface face (from 1).
constexpr int face_kind_word = 5;
constexpr int face_interface_word = 8;
constexpr int face_side_word = 9;
// Unit-18 record words of an interface node record (from 1).
constexpr int record_node_word = 1;
constexpr int record_interface_word = 2;
constexpr int record_kind_word = 7;

enum class side : int32_t { slave = 0, master = 1 };

// One raw node of a side, in the order the records give them.
struct side_entry {
  int32_t interface;
  side which;
  int32_t node;
};

std::size_t header_index(int32_t k, int word) {
  return static_cast<std::size_t>(slide_header_words) * static_cast<std::size_t>(k - 1) +
         static_cast<std::size_t>(word - 1);
}

// The distinct-node filter of one list at a time: open addressing over a
// power-of-two table, entries of older lists told apart by a stamp so the
// table is never cleared.
class distinct_filter {
 public:
  explicit distinct_filter(std::size_t longest_list) {
    std::size_t size = 16;
    while (size < 2 * longest_list) size *= 2;
    nodes_.assign(size, 0);
    stamps_.assign(size, 0);
  }
  void start_list() { ++stamp_; }
  // True the first time the node is offered in the current list.
  bool first_time(int32_t node) {
    const std::size_t mask = nodes_.size() - 1;
    std::size_t i = (static_cast<uint32_t>(node) * 0x9E37'79B1u) & mask;
    while (stamps_[i] == stamp_) {
      if (nodes_[i] == node) return false;
      i = (i + 1) & mask;
    }
    stamps_[i] = stamp_;
    nodes_[i] = node;
    return true;
  }

 private:
  std::vector<int32_t> nodes_;
  std::vector<uint32_t> stamps_;
  uint32_t stamp_ = 0;
};

// Reduces the list to its distinct non-zero nodes in order, zeros after them
// (a zero entry stands for no node); returns how many there are.
int32_t keep_distinct_nodes(std::span<int32_t> list, distinct_filter& filter) {
  filter.start_list();
  std::size_t kept = 0;
  for (const int32_t node : list) {
    if (node != 0 && filter.first_time(node)) list[kept++] = node;
  }
  std::fill(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end(), 0);
  return static_cast<int32_t>(kept);
}

// The faces of unit 8 that belong to a side: master faces always, slave faces
// unless the interface's slave side is a set of nodes.
[[nodiscard]] bool read_face_entries(run::run_context& rc, std::span<const int32_t> kinds,
                                     std::vector<side_entry>& entries) {
  const auto n = static_cast<int32_t>(kinds.size());
  rc.scratch.shells.rewind();
  const int32_t total = rc.scratch.shells.size();
  run::shell_record record{};
  for (int32_t r = 0; r < total; ++r) {
    if (rc.scratch.shells.read_next(record) != 0) return false;
    if (record[face_kind_word - 1] != slide_face_record_kind) continue;
    const int32_t k = record[face_interface_word - 1];
    const int32_t s = record[face_side_word - 1];
    if (k < 1 || k > n) continue;
    const bool counted = s == 1 || (s == 0 && !is_node_based_slide_kind(kinds[static_cast<std::size_t>(k - 1)]));
    if (!counted) continue;
    for (int c = 0; c < 4; ++c) entries.push_back({k, side{s}, record[static_cast<std::size_t>(c)]});
  }
  return true;
}

// The node records of unit 18: nodes of node-based interfaces and the slave
// and master nodes of 1-D slide lines.
[[nodiscard]] bool read_node_entries(run::run_context& rc, std::span<const int32_t> kinds,
                                     std::vector<side_entry>& entries) {
  const bool any = std::any_of(kinds.begin(), kinds.end(), [](int32_t kind) {
    return (kind >= 5 && kind <= 8) || kind == static_cast<int32_t>(slide_kind::slide_line_1d) ||
           kind == static_cast<int32_t>(slide_kind::dummy);
  });
  if (!any) return true;
  const auto n = static_cast<int32_t>(kinds.size());
  rc.scratch.boundary_records.rewind();
  const int32_t total = rc.scratch.boundary_records.size();
  run::boundary_record record{};
  for (int32_t r = 0; r < total; ++r) {
    if (rc.scratch.boundary_records.read_next(record) != 0) return false;
    const int32_t k = record[record_interface_word - 1];
    if (k < 1 || k > n) continue;
    const int32_t kind = kinds[static_cast<std::size_t>(k - 1)];
    const int32_t record_kind = record[record_kind_word - 1];
    const bool slide_line = kind == static_cast<int32_t>(slide_kind::slide_line_1d);
    const int32_t node = record[record_node_word - 1];
    if ((record_kind == slide_node_record_kind && is_node_based_slide_kind(kind)) ||
        (record_kind == slide_line_slave_record_kind && slide_line)) {
      entries.push_back({k, side::slave, node});
    } else if (record_kind == slide_line_master_record_kind && slide_line) {
      entries.push_back({k, side::master, node});
    }
  }
  return true;
}

void write_summary(run::run_context& rc, std::span<const int32_t> header, int32_t n) {
  run::write_message(rc.io, " Slide Interface Summary");
  for (int32_t k = 1; k <= n; ++k) {
    const auto word = [&](int w) { return header[header_index(k, w)]; };
    run::write_message(rc.io, " surface=" + run::format_integer(k, 6) + " slave nodes=" +
                                  run::format_integer(word(distinct_slave_word), 6) + " master nodes=" +
                                  run::format_integer(word(distinct_master_word), 6));
    run::write_message(rc.io, std::string(9, ' ') + " slave segments=" +
                                  run::format_integer(word(slave_face_word), 6) + " master segments=" +
                                  run::format_integer(word(master_face_word), 6));
  }
}

}  // namespace

slide_node_lists_view::slide_node_lists_view(std::span<const int32_t> words, int32_t interface_count)
    : words_(words), count_(interface_count) {
  const int64_t header_length = int64_t{slide_header_words} * (int64_t{count_} + 1);
  starts_.slave = static_cast<int32_t>(header_length);
  starts_.master = static_cast<int32_t>(header_length + header_word(count_ + 1, slave_position_word) - 1);
}

int32_t slide_node_lists_view::header_word(int32_t k, int w) const {
  if (k < 1 || k > count_ + 1) return 0;
  return words_[header_index(k, w)];
}

std::span<const int32_t> slide_node_lists_view::list(int32_t k, int count_word, int position_word,
                                                     int32_t area_start) const {
  if (k < 1 || k > count_) return {};
  const int32_t position = header_word(k, position_word);
  return words_.subspan(static_cast<std::size_t>(area_start) + static_cast<std::size_t>(position - 1),
                        static_cast<std::size_t>(header_word(k, count_word)));
}

std::span<const int32_t> slide_node_lists_view::slave_nodes(int32_t k) const {
  return list(k, distinct_slave_word, slave_position_word, starts_.slave);
}

std::span<const int32_t> slide_node_lists_view::master_nodes(int32_t k) const {
  return list(k, distinct_master_word, master_position_word, starts_.master);
}

slide_node_lists_view slide_node_lists(const run::work_space& ws) {
  // The lists are only read through a layout that is whole: the last word
  // names the interface count, the positions rise within their areas and no
  // count exceeds its range.
  const std::span<const int32_t> words = ws.array(run::ws_slot::slide_segments);
  if (words.empty()) return {};
  const int64_t n = words.back();
  const auto size = static_cast<int64_t>(words.size());
  if (n < 1 || slide_header_words * (n + 1) + 1 > size) return {};
  const int64_t header_length = slide_header_words * (n + 1);
  const auto word = [&](int64_t k, int w) { return int64_t{words[header_index(static_cast<int32_t>(k), w)]}; };
  const int64_t l = word(n + 1, slave_position_word) - 1;
  const int64_t m = word(n + 1, master_position_word) - 1;
  if (l < 0 || m < 0 || header_length + l + m + 1 != size) return {};
  for (int64_t k = 1; k <= n; ++k) {
    const int64_t slave_room = word(k + 1, slave_position_word) - word(k, slave_position_word);
    const int64_t master_room = word(k + 1, master_position_word) - word(k, master_position_word);
    if (word(k, slave_position_word) < 1 || word(k, master_position_word) < 1 || slave_room < 0 ||
        master_room < 0 || word(k, distinct_slave_word) < 0 || word(k, distinct_slave_word) > slave_room ||
        word(k, distinct_master_word) < 0 || word(k, distinct_master_word) > master_room) {
      return {};
    }
  }
  return slide_node_lists_view(words, static_cast<int32_t>(n));
}

bool build_slide_node_lists(run::run_context& rc) {
  const int32_t n = slide_interface_count(rc.ws);
  if (n <= 0) return true;
  std::vector<int32_t> kinds(static_cast<std::size_t>(n));
  for (int32_t k = 1; k <= n; ++k) kinds[static_cast<std::size_t>(k - 1)] = slide_interface_kind(rc.ws, k);

  std::vector<side_entry> entries;
  if (!read_face_entries(rc, kinds, entries)) return false;
  const std::size_t face_entries = entries.size();
  if (!read_node_entries(rc, kinds, entries)) return false;

  // Header: faces and node records counted per side; positions laid out from
  // the capacities (4 words a face, 1 a node record).
  const int64_t header_length = int64_t{slide_header_words} * (int64_t{n} + 1);
  std::vector<int64_t> header(static_cast<std::size_t>(header_length), 0);
  const auto at = [&](int32_t k, int w) -> int64_t& { return header[header_index(k, w)]; };
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const side_entry& s = entries[e];
    const bool slave = s.which == side::slave;
    if (e < face_entries) {
      if (e % 4 == 0) ++at(s.interface, slave ? slave_face_word : master_face_word);
    } else {
      ++at(s.interface, slave ? distinct_slave_word : distinct_master_word);
    }
  }
  at(1, slave_position_word) = 1;
  at(1, master_position_word) = 1;
  for (int32_t k = 1; k <= n; ++k) {
    at(k + 1, slave_position_word) =
        at(k, slave_position_word) + 4 * at(k, slave_face_word) + at(k, distinct_slave_word);
    at(k + 1, master_position_word) =
        at(k, master_position_word) + 4 * at(k, master_face_word) + at(k, distinct_master_word);
    at(k, distinct_slave_word) = 0;
    at(k, distinct_master_word) = 0;
  }
  const int64_t l = at(n + 1, slave_position_word) - 1;
  const int64_t m = at(n + 1, master_position_word) - 1;
  const int64_t length = header_length + l + m + 1;
  if (length > run::max_work_space_words) return false;
  if (!rc.ws.resize_ws_array(run::ws_slot::slide_segments, length)) return false;

  const std::span<int32_t> words = rc.ws.array(run::ws_slot::slide_segments);
  std::transform(header.begin(), header.end(), words.begin(), [](int64_t w) { return static_cast<int32_t>(w); });
  std::fill(words.begin() + header_length, words.end(), 0);
  words.back() = n;

  // Every raw entry goes to the next free word of its list's range (the
  // ranges hold exactly the raw entries), then each list keeps its distinct
  // nodes.
  const int64_t slave_start = header_length;
  const int64_t master_start = header_length + l;
  std::vector<int64_t> fill(2 * static_cast<std::size_t>(n), 0);
  for (const side_entry& s : entries) {
    const bool slave = s.which == side::slave;
    int64_t& used = fill[2 * static_cast<std::size_t>(s.interface - 1) + (slave ? 0 : 1)];
    const int64_t first = slave ? slave_start + at(s.interface, slave_position_word) - 1
                                : master_start + at(s.interface, master_position_word) - 1;
    words[static_cast<std::size_t>(first + used++)] = s.node;
  }
  int64_t longest = 0;
  for (int32_t k = 1; k <= n; ++k) {
    longest = std::max({longest, at(k + 1, slave_position_word) - at(k, slave_position_word),
                        at(k + 1, master_position_word) - at(k, master_position_word)});
  }
  distinct_filter filter(static_cast<std::size_t>(longest));
  for (int32_t k = 1; k <= n; ++k) {
    const auto range = [&](int64_t start, int w) {
      return words.subspan(static_cast<std::size_t>(start + at(k, w) - 1),
                           static_cast<std::size_t>(at(k + 1, w) - at(k, w)));
    };
    words[header_index(k, distinct_slave_word)] = keep_distinct_nodes(range(slave_start, slave_position_word), filter);
    words[header_index(k, distinct_master_word)] =
        keep_distinct_nodes(range(master_start, master_position_word), filter);
  }
  write_summary(rc, words, n);
  return true;
}

bool ensure_slide_node_lists(run::run_context& rc, int32_t& built) {
  const int32_t n = slide_interface_count(rc.ws);
  if (n == 0) return true;
  // Lists built for fewer interfaces (a sid raised the count since) no longer
  // match the records: they are built again.
  if (built != 0 && slide_node_lists(rc.ws).interface_count() == n) return true;
  if (!build_slide_node_lists(rc)) return false;
  built = 1;
  return true;
}

bool ensure_slide_node_lists(merge_context& mc) {
  return ensure_slide_node_lists(mc.rc, mc.phase.slide_node_lists_built);
}

}  // namespace hf::merge
