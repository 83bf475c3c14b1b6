// The inline curves of the pore-collapse equation of state: pairs typed
// after "virgin" or "crushed", kept in ws_slot::eos_curves.
#include <bit>
#include <cstddef>
#include <string>
#include <vector>

#include "run/input/number_readers.h"
#include "run/text/text_utilities.h"
#include "solver/dyna_family/eos_form_tables.h"
#include "solver/parameters/parameter_reader.h"

namespace hf::solver {

// virgin | crushed  x1 p1  x2 p2 ... ;
//
// An inline curve of (excess compression, pressure) pairs, gathered until
// ";" and then appended to ws_slot::eos_curves. Row words: {count word,
// position word}: the count word takes the pair count, the position word the
// length of ws_slot::eos_curves before the pairs. A terminator other than
// ";", or an abandoned read, ends the reader with nothing appended.
row_outcome read_inline_eos_curve(material_reader_context& ctx, const parameter_row& row, reader_state&) {
  std::vector<float> pairs;
  for (;;) {
    std::string terminator;
    const run::list_end end = run::read_list_end(ctx.rc.io, " Excess Compression:", terminator);
    if (end == run::list_end::failed) return row_outcome::end_reader;
    if (end == run::list_end::bad_terminator) {
      report_reader_error(ctx, " error - " + run::pad_right(terminator, 8) + " illegal list terminator");
      return row_outcome::end_reader;
    }
    if (end == run::list_end::ended) break;
    float compression = 0;
    float pressure = 0;
    int32_t integer = 0;
    if (!read_reader_number(ctx, " Excess Compression:", compression, integer)) return row_outcome::end_reader;
    if (!read_reader_number(ctx, " Pressure:", pressure, integer)) return row_outcome::end_reader;
    pairs.push_back(compression);
    pairs.push_back(pressure);
  }

  run::work_space& ws = ctx.rc.ws;
  const int32_t start = ws.get_ws_array_length(run::ws_slot::eos_curves);
  const auto words = static_cast<int64_t>(pairs.size());
  if (words > 0) {
    if (!ws.change_ws_array_length(run::ws_slot::eos_curves, words)) return row_outcome::end_reader;
    const std::span<int32_t> curves = ws.array(run::ws_slot::eos_curves);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      curves[static_cast<std::size_t>(start) + i] = std::bit_cast<int32_t>(pairs[i]);
    }
  }
  run::material_record_view record = material_record(ctx);
  record.set_real(row.words[0], static_cast<float>(pairs.size() / 2));
  record.set_real(row.words[1], static_cast<float>(start));
  return row_outcome::next_keyword;
}

}  // namespace hf::solver
