// IGES global section: checks the form of global parameters 3 to 25, echoes
// the product, file, system, version, author and organisation texts, and ends
// the section at its record delimiter. Parameters after the 25th (IGES 5.x
// has a 26th) are read and ignored up to the record delimiter.
#include <bit>
#include <string>

#include "io/iges/iges_file_reader.h"
#include "run/messages/messages.h"

namespace hf::io {
namespace {

// Decides both how a field is read and how its word is kept: an integer as itself, a real as the
// bits of a single, a text as 0.
enum class kind { text, integer, real };
struct global_row {
  std::string_view name;
  kind k;
  // Held as a float for both numeric kinds; the integer defaults listed here are small enough to
  // convert exactly.
  float default_value;
  std::string_view label;  // empty: not echoed
};

// Row i describes global parameter i + 3 and fills words[i], so the order of the rows is the order
// of the fields in the file; moving or dropping a row shifts the later fields.
constexpr global_row rows[23] = {
    {"PRODUCT ID", kind::text, 0, "PRODUCT: "},
    {"FILE NAME", kind::text, 0, "   FILE: "},
    {"VENDOR INFO", kind::text, 0, " SYSTEM: "},
    {"PREPROCESSOR VERSION", kind::text, 0, "VERSION: "},
    {"INTEGER BIT DATA", kind::integer, 32, {}},
    {"SINGLE PRECISION MAGNITUDE", kind::integer, 38, {}},
    {"SINGLE PRECISION SIGNIFICANT DIGITS", kind::integer, 6, {}},
    {"DOUBLE PRECISION MAGNITUDE", kind::integer, 308, {}},
    {"DOUBLE PRECISION SIGNIFICANT DIGITS", kind::integer, 15, {}},
    {"PRODUCT ID FOR RECEIVER", kind::text, 0, {}},
    {"RATIO OF MODEL SPACE TO THE REAL WORLD", kind::real, 1.0f, {}},
    {"UNIT FLAG", kind::integer, 1, {}},
    {"SYSTEM OF UNITS", kind::text, 0, {}},
    {"MAXIMUM NUMBER OF LINE WEIGHT GRADATIONS", kind::integer, 1, {}},
    {"WIDTH OF MAXIMUM LINE WEIGHT", kind::real, 3.0f, {}},
    {"DATE and TIME OF FILE GENERATION", kind::text, 0, {}},
    {"MINIMUM USER INTENDED RESOLUTION", kind::real, 0.005f, {}},
    {"APPROXIMATE MAXIMUM COORDINATE VALUES", kind::real, 10.0f, {}},
    {"AUTHOR's NAME", kind::text, 0, " AUTHOR: "},
    {"AUTHOR's ORGANIZATION", kind::text, 0, "         "},
    {"VERSION NUMBER", kind::integer, 3, {}},
    {"DRAFTING STANDARD CODE", kind::integer, 0, {}},
    {"DATE and TIME THE MODEL WAS MODIFIED", kind::text, 0, {}},
};

}  // namespace

bool read_iges_global_section(iges_scanner& sc, iges_reader_state& st, int& column) {
  split_iges_line(sc, column);
  auto& words = st.globals.words;
  for (std::size_t i = 0; i < 23; ++i) {
    // Defaults go in before any field is read, so a section that ends early leaves the rest
    // filled: if it ends at row 4, words 5 to 7 keep 38, 6 and 308. The real 1.0f is stored as its
    // bits, 1065353216.
    words[i] = rows[i].k == kind::integer ? static_cast<int32_t>(rows[i].default_value)
               : rows[i].k == kind::real  ? std::bit_cast<int32_t>(rows[i].default_value)
                                          : 0;
  }
  for (std::size_t i = 0; i < 23; ++i) {
    const global_row& r = rows[i];
    bool ended = false;
    bool ok = true;
    if (r.k == kind::text) {
      ok = read_iges_string(sc, ended);
      words[i] = 0;
      // The label and its text make one console line, with windows or without.
      if (ok && !r.label.empty() && !sc.text.empty()) {
        run::write_console_line(sc.io, std::string(r.label) + sc.text);
      }
    } else {
      // Starts from the default already in the word and is passed with the keep flag set, so a
      // value the read leaves alone goes back unchanged; int32 and float both survive the trip
      // through double.
      double v = r.k == kind::integer ? words[i] : static_cast<double>(std::bit_cast<float>(words[i]));
      read_iges_numbers(sc, r.k == kind::integer ? iges_number_kind::integer : iges_number_kind::single_real,
                        std::span<double>(&v, 1), true, ended);
      ok = !sc.failed;
      if (ok) {
        words[i] = r.k == kind::integer ? static_cast<int32_t>(v) : std::bit_cast<int32_t>(static_cast<float>(v));
      }
    }
    if (!ok || sc.failed) {
      run::write_message(sc.io, "       - failed trying to read " + std::string(r.name));
      run::write_message(sc.io, "         from the global data section of the IGES file");
      sc.fail();
      return false;
    }
    // The record delimiter has been met, so the skip below must not run; it would go looking for a
    // further one.
    if (ended) return true;
  }
  if (!skip_to_record_delimiter(sc, false)) {
    run::write_message(sc.io, "       - expecting to read a record delimiter from the");
    run::write_message(sc.io, "         global data section of the IGES file");
    sc.fail();
    return false;
  }
  return true;
}

}  // namespace hf::io
