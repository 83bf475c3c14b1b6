// Region records of the GRD file (TWREGN): checks of the label and the
// subregions, then the records of both forms; and the region text and the
// label tokenizer.
#include "io/tasclib/region_records.h"

#include <algorithm>

#include "io/tasclib/grd_records.h"
#include "io/tasclib/library_internals.h"
#include "io/tasclib/tasclib.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::io::tasclib {

namespace {

bool starts_with_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
std::string quoted(std::string_view label) { return "\"" + trimmed(label) + "\"."; }

// Makes its checks before the first record is written, so a refused region adds nothing to the GRD
// file. Each subregion takes seven numbers of lim: two limits each for I, J and K, then the block
// index. The result is 0 or a code whose lines are set for TGPERR.
int32_t twregn(tasclib& t, std::string_view label, std::span<const int32_t> lim, int32_t nsub) {
  if (!check_library_state(t, "INIT")) return 31001;
  if (!t.grd.open) return set_failure(t, 31002, {"Node coordinates not yet written to GRD file."});
  int col = 1;
  std::string token;
  next_label_token(label, col, token);
  // col is one past the last character taken, so col - 1 short of the label's length means a
  // character no label may hold: "WALL 1" stops at the blank with col 5, and 4 is less than 6.
  if (token.empty() || col - 1 < run::trimmed_length(label)) {
    return set_failure(t, 31003, {"Input parameter error.", "Illegal region label " + quoted(label)});
  }
  if (nsub < 1 || lim.size() < static_cast<std::size_t>(nsub) * 7) {
    return set_failure(t, 31003, {"Input parameter error.", "Illegal number of subregions = " + std::to_string(nsub),
                                  "for definition of region " + quoted(label)});
  }
  const int32_t count = registry_block_count(t);
  // A grid without registered blocks counts as one, so index 1 is accepted for it.
  const int32_t blocks = std::max(count, 1);
  struct subregion {
    std::array<int32_t, 6> limits;
    std::string block_label;
  };
  std::vector<subregion> subs;
  for (int32_t s = 0; s < nsub; ++s) {
    const int32_t* v = &lim[static_cast<std::size_t>(7 * s)];
    // Limits may come in either order: 9 and 3 are stored as 3 and 9, so the bounds test needs
    // only the lower against 1 and the upper against the size.
    subregion sr{{std::min(v[0], v[1]), std::max(v[0], v[1]), std::min(v[2], v[3]), std::max(v[2], v[3]),
                  std::min(v[4], v[5]), std::max(v[4], v[5])},
                 ""};
    const int32_t b = v[6];
    if (b < 0 || b > blocks) {
      return set_failure(t, 31003, {"Input parameter error.", "Illegal subgrid block index = " + std::to_string(b),
                                    "Must lie between 1 and " + std::to_string(blocks),
                                    "Used in subregion " + std::to_string(s + 1) + " of region " + quoted(label)});
    }
    std::string block_label;
    subgrid_record r{};
    // Index 0, and either index of a single grid, uses the record with the blank label and leaves
    // the subregion's label empty; one of several blocks is found by its label.
    if (count > 1 && b > 0) {
      if (get_subgrid_label(t, b, block_label) != 0) {
        return set_failure(t, 31000, {"Unable to find subgrid number " + std::to_string(b)});
      }
      if (GRDREG_fetch(t, block_label, r) != 0) {
        return set_failure(t, 31000, {"Internal error in TWREGN for subgrid " + std::to_string(b),
                                      "Could not retrieve subgrid information."});
      }
      sr.block_label = trimmed(block_label);
    } else if (GRDREG_fetch(t, "", r) != 0) {
      return set_failure(t, 31000, {"Internal error in TWREGN for subgrid " + std::to_string(b),
                                    "Could not retrieve subgrid information."});
    }
    // The record holds five numbers per direction: the size first, then the four that global_index
    // uses.
    const std::array<int32_t, 3> n{r[0], r[5], r[10]};
    for (std::size_t d = 0; d < 3; ++d) {
      if (sr.limits[2 * d] < 1 || sr.limits[2 * d + 1] > n[d]) {
        const auto& l = sr.limits;
        return set_failure(t, 31003,
                           {"Input parameter error.",
                            "Illegal subregion: " + region_text("", l[0], l[1], l[2], l[3], l[4], l[5]),
                            "Subregion limits out of bounds - subgrid block dimensions are: " + std::to_string(n[0]) +
                                "x" + std::to_string(n[1]) + "x" + std::to_string(n[2]),
                            "for subregion " + std::to_string(s + 1) + " of region " + quoted(label)});
      }
    }
    subs.push_back(std::move(sr));
  }

  record_writer w(t.io->units, t.grd.unit, t.grd.form == 1);
  std::string name = trimmed(label);
  // The file gets the name in capitals, while the messages quote the label as given.
  run::uppercase_letters(name);
  w.integers({regions_code, 0, 1});
  w.integers({1, 1, nsub + 1});
  if (w.formatted()) {
    w.line(fortran_integer(static_cast<int64_t>(name.size()), 2) + " " + name + fortran_integer(nsub, 6));
  } else {
    w.record(record_writer::bytes{}.integer(static_cast<int32_t>(name.size())).text(name).integer(nsub));
  }
  for (const subregion& sr : subs) {
    // A negative word announces a further record with the block's label: "BLK2" gives -4 and that
    // record, an empty label gives 0 and none.
    const int32_t label_word = -static_cast<int32_t>(sr.block_label.size());
    if (w.formatted()) {
      std::string text;
      for (const int32_t v : sr.limits) text += fortran_integer(v, 6);
      w.line(text + fortran_integer(label_word, 6) + " " + run::pad_right("A", 8));
      if (label_word < 0) w.line(sr.block_label);
    } else {
      record_writer::bytes b;
      for (const int32_t v : sr.limits) b.integer(v);
      w.record(b.integer(label_word).text(run::pad_right("A", 8)));
      if (label_word < 0) w.record(record_writer::bytes{}.text(sr.block_label));
    }
  }
  w.integers({0, 0, 0});
  // Asked once for the records above, not after each.
  if (w.status() != 0) {
    return set_failure(t, 31004, {"Unable to write region information to GRD file.", write_failure_line(t, "GRD")});
  }
  return 0;
}

}  // namespace

// Equal limits print once: 1, 5, 3, 3, 2, 9 with label INLET gives [1:5,3,2:9]:INLET. A blank
// label adds no colon.
std::string region_text(std::string_view label, int32_t i1, int32_t i2, int32_t j1, int32_t j2, int32_t k1,
                        int32_t k2) {
  auto range = [](int32_t lo, int32_t hi) {
    return lo == hi ? std::to_string(lo) : std::to_string(lo) + ":" + std::to_string(hi);
  };
  std::string text = "[" + range(i1, i2) + "," + range(j1, j2) + "," + range(k1, k2) + "]";
  if (run::trimmed_length(label) > 0) text += ":" + trimmed(label);
  return text.substr(0, 256);
}

// col counts from 1 both ways: it comes in as the place to start and goes out as the first
// character not taken, so calls can be chained. Values below 1 start at 1, and a start beyond the
// text gives an empty token.
void next_token(std::string_view text, int& col, std::string& token, const token_options& options,
                std::string_view extra, std::size_t max_length, bool& too_long) {
  token.clear();
  too_long = false;
  std::size_t p = static_cast<std::size_t>(std::max(col, 1) - 1);
  if (options.skip_blanks) {
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  }
  for (; p < text.size(); ++p) {
    const char c = text[p];
    const bool taken = (options.letters && starts_with_letter(c)) || (options.digits && is_digit_char(c)) ||
                       (options.extra && extra.find(c) != std::string_view::npos) ||
                       (options.any_other && c != ' ' && !starts_with_letter(c) && !is_digit_char(c));
    if (!taken) break;
    // Characters past max_length are still consumed, only not stored, so col ends behind the whole
    // run.
    if (token.size() < max_length) {
      token += c;
    } else {
      too_long = true;
    }
  }
  col = static_cast<int>(p) + 1;
}

// The too_long flag is not passed on; a longer label comes back cut to 256 characters.
void next_label_token(std::string_view text, int& col, std::string& token) {
  bool too_long = false;
  next_token(text, col, token, {true, true, true, true, false}, "_", 256, too_long);
}

void TWREGN(tasclib& t, std::string_view label, std::span<const int32_t> lim, int32_t nsub, int32_t& ierr) {
  // The checks return early in many places; wrapping them gives one call of TGPERR for all.
  ierr = twregn(t, label, lim, nsub);
  TGPERR(t, 0, ierr);
}

}  // namespace hf::io::tasclib
