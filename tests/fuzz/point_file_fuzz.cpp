// Fuzz target of the point files of the point sets: the input is the file
// the point-set panel loads, counted, read into the grown point set and its
// coincident points merged, as the panel's load does.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "ui/point_sets/point_files.h"
#include "ui/point_sets/point_set_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace hf;
  const std::string path = fuzz::write_input_file("points.dat", data, size);
  run::work_space ws;
  if (!ws.allocate(fuzz::fuzz_work_space_words, fuzz::fuzz_work_space_limit_words)) return 0;
  ws.set_claim_limit(ws.length());
  const int32_t lines = ui::count_point_file_lines(path);
  if (lines <= 0) return 0;
  if (!ui::make_room_for_points(ws, lines) || !ui::change_point_count(ws, lines)) return 0;
  const int32_t before = ui::point_set_view(ws).point_count() - lines;
  const ui::point_file_read read = ui::read_point_records(ui::point_set_view(ws), before, lines, path);
  if (read.failed || read.points <= 0) {
    (void)ui::change_point_count(ws, -lines);
    return 0;
  }
  const int32_t folded = ui::merge_coincident_points(ws, before + read.points);
  (void)ui::change_point_count(ws, -(lines - read.points + folded));
  return 0;
}
