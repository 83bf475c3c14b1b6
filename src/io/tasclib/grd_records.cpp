// GRD file records of both forms, the section writers and the variable
// catalogue.
#include "io/tasclib/grd_records.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>

#include "io/tasclib/library_internals.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::io::tasclib {

namespace {

// Shape 0 hides a slot from the search by name, while the search by code still finds it.
struct catalogue_slot {
  int32_t code;
  std::string_view name;
  int shape;  // 0: no shape, not in the name directory
};

// The codes have gaps, so a code is not an index into this table and both searches run through it
// from the start.
constexpr catalogue_slot catalogue[] = {
    {1, "U", 1},           {2, "V", 1},          {3, "W", 1},           {4, "P", 1},
    {5, "T", 1},           {6, "DENSITY", 1},    {7, "TKE", 1},         {8, "EPSILON", 1},
    {9, "VISC_TURBULENT", 1}, {10, "UIP", 1},    {11, "VIP", 1},        {12, "UNIP", 1},
    {13, "RHOIP", 1},      {14, "PACU", 1},      {15, "PACV", 1},       {16, "PACW", 1},
    {17, "PACP", 1},       {18, "PACT", 1},      {19, "UMC", 1},        {20, "VMC", 1},
    {21, "WMC", 1},        {22, "T_CORRECTED", 1}, {23, "MACH", 1},     {24, "XYPSI", 1},
    {25, "PSI", 1},        {26, "POFF", 1},      {27, "TOFF", 1},       {28, "PTOTAL", 1},
    {29, "TTOTAL", 1},     {30, "PSIREL", 1},    {31, "S11", 1},        {32, "S22", 1},
    {33, "S33", 1},        {34, "S12", 1},       {35, "S13", 1},        {36, "S23", 1},
    {37, "", 1},           {38, "QMNEW", 1},     {40, "TRANSIENT", 0},  {41, "BCINFO", 0},
    {43, "ENERGY", 1},     {44, "ENTHALPY", 1},  {50, "USER-PHI", 0},   {51, "USER-PHI-1D", 0},
    {52, "CONSERVATIVE FLD", 0}, {60, "TBNODE", 1}, {61, "ACNODE", 1},  {62, "QCONFX", 1},
    {63, "QRADFX", 1},     {64, "TPCH", 1},      {65, "ACPCH", 1},      {66, "IBCMAP", 1},
    {67, "QSOL", 1},       {68, "ACT1", 1},      {69, "ACT2", 1},       {70, "QRAD", 1},
    {71, "QCON", 1},       {72, "QCPCH", 1},     {80, "DBL_PRES", 0},   {92, "PAR_SOURCES", 1},
    {93, "TR4", 1},        {101, "X", 1},        {102, "Y", 1},         {103, "Z", 1},
    {104, "QVOL", 1},      {105, "REGIONS", 0},  {106, "PARAMETERS", 0}, {107, "SUBGRID TOPOLOGY", 0},
    {108, "INTERFACE TOPOL.", 0},
};

// Lowest byte first whatever the host's byte order: 1 becomes 01 00 00 00.
void put_le32(std::vector<unsigned char>& out, uint32_t v) {
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<unsigned char>((v >> (8 * b)) & 0xffu));
}

// The lines of integers with (8(I8,',')). One line buffer serves them all:
// the interface lists run to millions of words.
void write_integer_lines(record_writer& w, std::span<const int32_t> words) {
  std::string text;
  // Eight words a line, the last line shorter: 19 words make lines of 8, 8 and 3. The loop stops
  // at the first write error.
  for (std::size_t p = 0; p < words.size() && w.status() == 0; p += 8) {
    text.clear();
    for (std::size_t q = p; q < std::min(words.size(), p + 8); ++q) {
      append_integer_field(text, words[q], 8);
      text += ',';
    }
    w.line(text);
  }
}

// An empty list produces no record in either form. The record count in write_topology_section
// relies on this.
void write_integer_block(record_writer& w, std::span<const int32_t> words) {
  if (w.formatted()) {
    write_integer_lines(w, words);
  } else if (!words.empty()) {
    w.integers(words);
  }
}

}  // namespace

record_writer::bytes& record_writer::bytes::integer(int32_t v) {
  put_le32(data, static_cast<uint32_t>(v));
  return *this;
}

record_writer::bytes& record_writer::bytes::real(float v) {
  put_le32(data, std::bit_cast<uint32_t>(v));
  return *this;
}

record_writer::bytes& record_writer::bytes::text(std::string_view s) {
  data.insert(data.end(), s.begin(), s.end());
  return *this;
}

// One call makes one record: a line with a blank before each number, or four bytes per number in
// the unformatted form.
void record_writer::integers(std::span<const int32_t> values) {
  if (formatted_) {
    std::string text;
    for (const int32_t v : values) text += " " + std::to_string(v);
    line(text);
    return;
  }
  bytes b;
  for (const int32_t v : values) b.integer(v);
  record(b);
}

void record_writer::line(std::string_view text) {
  // The first error sticks and later output is dropped, so callers may write a whole section and
  // test the status once at its end.
  if (status_ != 0) return;
  status_ = units_.write_line(unit_, text);
}

void record_writer::record(const bytes& b) {
  if (status_ != 0) return;
  std::vector<unsigned char> framed;
  framed.reserve(b.data.size() + 8);
  // The byte length stands before and after the data, as in Fortran sequential unformatted
  // records. Two integers make 8 bytes of data and 16 in the file.
  put_le32(framed, static_cast<uint32_t>(b.data.size()));
  framed.insert(framed.end(), b.data.begin(), b.data.end());
  put_le32(framed, static_cast<uint32_t>(b.data.size()));
  status_ = units_.write_bytes(unit_, std::as_bytes(std::span(framed)));
}

std::string format_scientific(float x, int width, int decimals) {
  std::string field;
  append_scientific(field, x, width, decimals);
  return field;
}

void append_integer_field(std::string& line, int64_t v, int width) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  const int n = static_cast<int>(end - digits);
  // A number wider than its field is not cut or starred: it gets one blank and all its digits, so
  // the line grows. In width 8, 42 takes six blanks, while a number of nine digits takes ten
  // characters.
  line.append(static_cast<std::size_t>(n > width ? 1 : width - n), ' ');
  line.append(digits, end);
}

std::string fortran_integer(int64_t v, int width) {
  std::string field;
  append_integer_field(field, v, width);
  return field;
}

void append_scientific(std::string& line, float x, int width, int decimals) {
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%*.*E", width, decimals, static_cast<double>(x));
  // A number that does not fit becomes a row of stars, as in Fortran, which keeps the columns
  // aligned. Width 10 with 3 decimals turns 1.5 into one blank and 1.500E+00.
  if (n > width) {
    line.append(static_cast<std::size_t>(width), '*');
  } else {
    line.append(buf, static_cast<std::size_t>(n));
  }
}

std::string format_fixed(float x, int width, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(x));
  std::string s(buf);
  // Same overflow rule as in append_scientific: stars instead of a longer field.
  if (static_cast<int>(s.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

// Both names are padded before comparing, so trailing blanks do not matter, but case does; the
// field routines pass upper case. 0 means not found.
int32_t catalogue_code(std::string_view name) {
  const std::string key = run::pad_right(name, 16);
  for (const catalogue_slot& s : catalogue) {
    // A slot of shape 0 is passed over: "REGIONS" returns 0 although code 105 is in the table.
    if (s.shape != 0 && run::pad_right(s.name, 16) == key) return s.code;
  }
  return 0;
}

std::string_view catalogue_name(int32_t code) {
  for (const catalogue_slot& s : catalogue) {
    if (s.code == code) return s.name;
  }
  return "";
}

// The first letter of the title, F or U, tells the form of the file. Write errors show up in the
// writer's status, tested at the end.
int write_grd_header(record_writer& w) {
  if (w.formatted()) {
    w.line(run::pad_right("F DUD Universal file", 80));
    w.line(fortran_integer(1, 6));
  } else {
    w.record(record_writer::bytes{}.text(run::pad_right("U DUD Universal file", 80)));
    w.integers({1});
  }
  return w.status() == 0 ? 0 : 1;
}

int write_subgrid_table(tasclib& t, record_writer& w, std::string_view ftype) {
  const int32_t n = registry_block_count(t);
  // The same three words that open a field in RFOUT: code, rank 0 (so no bounds follow) and record
  // length 1.
  w.integers({subgrid_topology_code, 0, 1});
  // The last word announces the records to come. A formatted block takes a name line and three
  // lines of five integers, an unformatted one two records: three blocks give 12 or 6.
  w.integers({n, 0, w.formatted() ? 4 * n : 2 * n});
  int32_t written = 0;
  for (int32_t b = 1; b <= n; ++b) {
    std::string label;
    subgrid_record r{};
    // A block that cannot be looked up is left out although the count above includes it; the
    // comparison after the loop reports this.
    if (get_subgrid_label(t, b, label) != 0 || GRDREG_fetch(t, label, r) != 0) continue;
    const std::string name = trimmed(label);
    if (w.formatted()) {
      w.line(fortran_integer(static_cast<int64_t>(name.size()), 2) + " " + name);
      for (std::size_t p = 0; p < r.size(); p += 5) {
        std::string text;
        for (std::size_t q = p; q < p + 5; ++q) text += fortran_integer(r[q], 6);
        w.line(text);
      }
    } else {
      w.record(record_writer::bytes{}.integer(static_cast<int32_t>(name.size())).text(name));
      w.integers(std::span<const int32_t>(r));
    }
    ++written;
  }
  // Tested before the count, because blocks are counted as written even when the writer has
  // dropped their output.
  if (w.status() != 0) {
    write_to_message_units(t, " WARNING: Error detected while writing topology to " + std::string(ftype) + " file.");
    return 1;
  }
  if (written < n) {
    write_to_message_units(t, " INTERNAL ERROR: Consistency check failed, writing topology to " + std::string(ftype) +
                                  " file.");
    write_to_message_units(t, run::pad_right("   Count of subgrids to be written:", 39) + run::format_integer(n, 5));
    write_to_message_units(t, run::pad_right("   Number actually written:", 39) + run::format_integer(written, 5));
    write_to_message_units(t, " Reading the " + std::string(ftype) + " file may fail.");
    write_to_message_units(t, "  Please consult an DUD representative.");
    return 1;
  }
  if (is_parameter_true(t.parameters, "DEBUG")) {
    write_to_message_units(t, " Number of subgrids written = " + run::format_integer(n, 6));
  }
  return 0;
}

int write_topology_section(tasclib& t, record_writer& w, std::string_view ftype) {
  // A group is a marker line, a pointer array and a list array; an empty list name means the group
  // has a pointer array only.
  struct topology_group {
    std::string_view marker, pointer, list;
  };
  static constexpr topology_group groups[] = {
      {"$$$INT", "MINTRF", "INTREF"},
      {"$$$FAC", "MIFACE", "IFACE"},
      {"$$$ICT", "MICTFE", "ICTFFE"},
      {"$$$TFE", "IJSTFE", ""},
  };
  struct present_group {
    std::string_view marker;
    std::vector<int32_t> counts;
    // Views into the work space: no array may be released or moved between collecting the groups
    // and writing them.
    std::span<const int32_t> pointer_words, list_words;
  };
  // The count of an array: its items (pointer) or length (list); an array
  // missing takes the "_TOPOL_" parameter; false when neither is there.
  auto array_count = [&](std::string_view name, bool pointer, int32_t& count, std::span<const int32_t>& words) {
    const work_array_entry* e = find_work_array(t.arrays, name);
    if (e != nullptr) {
      // Pointer arrays are counted by their second extent, lists by their first. IJSTFE with
      // extents 3 x 4 counts as 4, though all 12 words are written.
      count = pointer ? e->extents[1] : e->extents[0];
      words = integer_array(t.arrays, t.ws, name);
      return true;
    }
    int32_t ierr = 1;
    get_integer_parameter(t.parameters, "_TOPOL_" + std::string(name), count, ierr);
    // With only the parameter to go by, the group is written with its count but without words.
    words = {};
    return ierr == 0;
  };
  std::vector<present_group> present;
  for (const topology_group& g : groups) {
    present_group p{g.marker, {}, {}, {}};
    int32_t count = 0;
    if (!array_count(g.pointer, true, count, p.pointer_words)) continue;
    p.counts.push_back(count);
    if (!g.list.empty()) {
      // Leaving here drops the whole group, including the pointer count already taken, since p is
      // stored only at the end.
      if (!array_count(g.list, false, count, p.list_words)) continue;
      p.counts.push_back(count);
    }
    present.push_back(std::move(p));
  }
  // Without any group not even the section header is written, and that is no error.
  if (present.empty()) return 0;
  // The count is written ahead of the data and must match what the loop below writes: one for the
  // end marker, two per group for marker and counts, then the words. IJSTFE alone with 12 words
  // gives 1 + 2 + 2 = 5 formatted, 1 + 2 + 1 = 4 unformatted.
  int32_t records = 1;
  for (const present_group& p : present) {
    records += 2;
    for (const auto words : {p.pointer_words, p.list_words}) {
      if (w.formatted()) {
        records += static_cast<int32_t>((words.size() + 7) / 8);
      } else if (!words.empty()) {
        records += 1;
      }
    }
  }
  w.integers({interface_topology_code, 0, 1});
  w.integers({records});
  for (const present_group& p : present) {
    if (w.formatted()) {
      w.line(p.marker);
    } else {
      w.record(record_writer::bytes{}.text(p.marker));
    }
    w.integers(std::span<const int32_t>(p.counts));
    write_integer_block(w, p.pointer_words);
    write_integer_block(w, p.list_words);
  }
  if (w.formatted()) {
    w.line("$$$END");
  } else {
    w.record(record_writer::bytes{}.text("$$$END"));
  }
  if (w.status() != 0) {
    write_to_message_units(t, " ***** ERROR while writing " + std::string(ftype) + " file data *****");
    write_to_message_units(t, " Could not write topology information.");
    return 1;
  }
  return 0;
}

int write_restart_header(record_writer& w, std::string_view producer, int32_t ni, int32_t nj, int32_t nk) {
  std::string title = run::pad_right(" RESTART_89: Restart file produced by", 38) + run::pad_right(producer, 11);
  title = run::pad_right(title, 80);
  // A grid with one node in k is described as two-dimensional, and nk is then left out of the size
  // record.
  const int32_t ndim = nk == 1 ? 2 : 3;
  w.integers({ndim});
  if (ndim == 2) {
    w.integers({ni, nj});
  } else {
    w.integers({ni, nj, nk});
  }
  w.integers({1});
  if (w.formatted()) {
    w.line(title);
  } else {
    w.record(record_writer::bytes{}.text(title));
  }
  w.integers({0});
  w.integers({0});
  w.integers({0});
  return w.status() == 0 ? 0 : 1;
}

// Writes the part of an array that lies within the bounds, both ends included; the array itself
// has the declared extents. Returns 1 for a bad rank or a write error, otherwise 0.
int RFOUT(tasclib& t, record_writer& w, std::span<const float> a, std::string_view name, int32_t icode,
          int32_t irank, const std::array<int32_t, 6>& bounds, const std::array<int32_t, 3>& declared,
          int32_t nprec) {
  if (irank != 0 && irank != 2 && irank != 4 && irank != 6) {
    write_to_message_units(t, name.empty() ? " ERROR in RFOUT:  Unknown array size: " + run::format_integer(irank, 6)
                                           : " ERROR in RFOUTA: Unknown array size for " + std::string(name) + ": " +
                                                 run::format_integer(irank, 6));
    return 1;
  }
  // The rank counts bound words, two per dimension: 6 is a three-dimensional field, 0 a single
  // value.
  const int dims = irank / 2;
  // Unused dimensions run from 1 to 1, so one triple loop serves every rank.
  std::array<int32_t, 6> b{1, 1, 1, 1, 1, 1};
  for (int d = 0; d < dims; ++d) {
    b[static_cast<std::size_t>(2 * d)] = bounds[static_cast<std::size_t>(2 * d)];
    b[static_cast<std::size_t>(2 * d + 1)] = bounds[static_cast<std::size_t>(2 * d + 1)];
  }
  // A one-dimensional record of part of its array goes in records of 100.
  if (dims == 1 && (b[0] != 1 || b[1] != declared[0])) nprec = std::min(nprec, 100);
  // The loop over unformatted records advances by nprec and would not end with 0. Both adjustments
  // come before the header, which states the length in use.
  nprec = std::max(nprec, 1);
  w.integers({icode, irank, nprec});
  if (dims > 0) w.integers(std::span<const int32_t>(bounds.data(), static_cast<std::size_t>(irank)));
  if (!name.empty()) {
    const std::string n = trimmed(name);
    if (w.formatted()) {
      // Here the name follows its length without a blank, unlike in the subgrid table.
      w.line(fortran_integer(static_cast<int64_t>(n.size()), 2) + n);
    } else {
      w.record(record_writer::bytes{}.integer(static_cast<int32_t>(n.size())).text(n));
    }
  }
  std::vector<float> values;
  values.reserve(static_cast<std::size_t>(std::max<int64_t>(
      0, int64_t{b[1] - b[0] + 1} * (b[3] - b[2] + 1) * (b[5] - b[4] + 1))));
  for (int32_t k = b[4]; k <= b[5]; ++k)
    for (int32_t j = b[2]; j <= b[3]; ++j)
      for (int32_t i = b[0]; i <= b[1]; ++i) {
        // Offset with the first index fastest, the order in which twsscl assembles its field.
        // Declared 4 x 3, element (2, 3, 2) is at 1 + 4 * (2 + 3 * 1) = 21.
        const int64_t at = (i - 1) + int64_t{declared[0]} * ((j - 1) + int64_t{declared[1]} * (k - 1));
        // An element beyond the values given is written as 0, so the record keeps the length its
        // bounds announce.
        values.push_back(at >= 0 && at < static_cast<int64_t>(a.size()) ? a[static_cast<std::size_t>(at)] : 0.0f);
      }
  if (w.formatted()) {
    std::string text;
    // Formatted values go five to a line whatever nprec says.
    for (std::size_t p = 0; p < values.size() && w.status() == 0; p += 5) {
      text.clear();
      for (std::size_t q = p; q < std::min(values.size(), p + 5); ++q) {
        append_scientific(text, values[q], 14, grd_real_digits - 1);
        text += ' ';
      }
      w.line(text);
    }
  } else {
    // The last record holds the remainder: 250 values with nprec 100 make records of 100, 100 and
    // 50.
    for (std::size_t p = 0; p < values.size(); p += static_cast<std::size_t>(nprec)) {
      record_writer::bytes r;
      r.data.reserve(4 * std::min<std::size_t>(values.size() - p, static_cast<std::size_t>(nprec)));
      for (std::size_t q = p; q < std::min(values.size(), p + static_cast<std::size_t>(nprec)); ++q) r.real(values[q]);
      w.record(r);
    }
  }
  return w.status() == 0 ? 0 : 1;
}

}  // namespace hf::io::tasclib
