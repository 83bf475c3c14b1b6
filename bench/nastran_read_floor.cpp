// The floor of run_nastran_read.sh: a plain loop over the cards of a
// small-field NASTRAN deck, as a process of its own: the file read into
// memory, every line between "BEGIN BULK" and "ENDDATA" split into its ten
// eight-column fields, each data field (2 to 9) with a digit converted with
// std::from_chars (a float when it holds a ".", else an integer). No model
// is built. Prints the card count and a checksum so that nothing is
// optimised away.
//
//   nastran_read_floor DECK
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The text of columns first..first+7 (from 0) of a line, blanks trimmed.
std::string_view field_of(std::string_view line, std::size_t first) {
  if (first >= line.size()) return {};
  std::string_view f = line.substr(first, 8);
  while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
  while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: nastran_read_floor DECK\n");
    return 2;
  }
  std::FILE* f = std::fopen(argv[1], "rb");
  if (f == nullptr) {
    std::fprintf(stderr, "nastran_read_floor: cannot open %s\n", argv[1]);
    return 2;
  }
  // One read of the whole file into a buffer of its size.
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  std::vector<char> text(static_cast<std::size_t>(size > 0 ? size : 0));
  text.resize(std::fread(text.data(), 1, text.size(), f));
  std::fclose(f);
  const std::string_view deck(text.data(), text.size());

  double sum = 0.0;
  int64_t cards = 0;
  bool in_bulk = false;
  for (std::size_t at = 0; at < deck.size();) {
    std::size_t end = deck.find('\n', at);
    if (end == std::string_view::npos) end = deck.size();
    const std::string_view line = deck.substr(at, end - at);
    at = end + 1;
    if (!in_bulk) {
      in_bulk = line.starts_with("BEGIN BULK");
      continue;
    }
    if (line.starts_with("ENDDATA")) break;
    if (line.empty() || line[0] == '$') continue;
    ++cards;
    sum += static_cast<double>(field_of(line, 0).size() + field_of(line, 72).size());
    for (std::size_t c = 8; c < 72; c += 8) {
      const std::string_view t = field_of(line, c);
      if (t.empty()) continue;
      const char* first = t.data();
      if (*first == '+') ++first;
      if (t.find('.') != std::string_view::npos) {
        float v = 0.0f;
        std::from_chars(first, t.data() + t.size(), v);
        sum += v;
      } else {
        int32_t v = 0;
        std::from_chars(first, t.data() + t.size(), v);
        sum += v;
      }
    }
  }
  std::printf("%lld cards, checksum %.6g\n", static_cast<long long>(cards), sum);
  return 0;
}
