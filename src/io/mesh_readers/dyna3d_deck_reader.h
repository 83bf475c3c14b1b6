// DYNA3D deck reader: reads a DYNA3D input deck (fixed-column cards of 80
// characters) as the current part. The control cards, the material cards and
// the curve and list groups are stepped over card by card; the nodes, the
// two groups of eight-node bricks, the beams and the four-node shells become
// the part's output. Deck node k (the k-th node card) becomes node k after
// the nodes of the parts before it; element cards name nodes by that
// position. Each deck material is numbered after the materials of the run.
//
// Cards, in file order (a card whose first character is "*" is a comment,
// skipped wherever it stands):
//   CARD          LAYOUT                               STEERS
//   title         80 columns                           "large" in 76-80: 8-column numbers
//   control 1     I5, 6I10, G10, E5                    materials, nodes, bricks, beams,
//                                                      shells, second bricks (fields 1-6)
//   control 2-8   fixed layouts, kept without use      curve groups (control 7, 21-25),
//                                                      list groups (control 7, 31-35)
//   control 9     only when columns 66-70 of control 5 hold 1
//   materials     a material card, seven cards, then the card sets its type,
//                 its card-set code and its two further codes choose
//   curve groups  I5, G10 (count n), then n cards 3G10
//   list groups   2I5 (count n), then n cards 2G10, I5
//   nodes, bricks, beams, shells, second bricks
//
// The whole deck is read and checked before anything of it is written, so a
// deck given up leaves the model as it was.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "run/run_context.h"
#include "run/units/line_source.h"

namespace hf::io {

// The unit the deck is read on.
enum class dyna3d_unit : int32_t { deck_file = 13 };

inline constexpr int deck_card_columns = 80;
inline constexpr int deck_control_word_count = 93;

// Status of the deck reader: 0 the part was read; otherwise the part is
// dropped, nothing of it written.
inline constexpr int dyna3d_read = 0;
inline constexpr int dyna3d_dropped = 1;  // abort, an unanswered prompt, an unopened file
// A card that does not decode in its layout, card set 10, a non-blank card
// where card set 7 ends, an element node outside the deck's nodes, a
// material beyond the material tables, a node count the work space cannot
// hold. A card that cannot be read (the end of the file among them) gives
// the I/O status of the read instead.
inline constexpr int dyna3d_card_refused = 20401;

// The deck as read, before anything is written. Node and material numbers
// are the deck's own (positions from 1, raw materials).
struct dyna3d_deck {
  // Word n (from 1) at index n - 1: integers as they are, reals as raw words.
  std::array<int32_t, deck_control_word_count> control{};
  std::string number_form;  // columns 31-35 of control card 3
  std::vector<float> x, y, z;
  std::vector<int32_t> codes;  // packed constraint code of each node
  struct brick {
    std::array<int32_t, 8> nodes{};
    int32_t material = 0;
  };
  struct beam {
    std::array<int32_t, 3> nodes{};  // the third 0: no orientation node
    int32_t material = 0;
  };
  struct shell {
    std::array<int32_t, 4> nodes{};
    int32_t material = 0;
    std::array<float, 4> thickness{};
  };
  std::vector<brick> first_bricks, second_bricks;
  std::vector<beam> beams;
  std::vector<shell> shells;
  int32_t highest_material = 0;  // the highest raw material of the element cards, 0 when none
};

// The material offset of a deck: highest_material when above 1; otherwise 1
// when material 1's header holds a non-zero word; otherwise 0.
[[nodiscard]] int32_t dyna3d_material_offset(const run::run_context& rc);

// Reads and checks the whole deck from its title card into deck. 0, or the
// refusal: " error - cannot read DYNA3D deck at card " with the file line
// of the card (comment cards counted) written with report_input_error, and
// under it the reason where the card alone does not show it: a count of
// control card 1 below 0, beyond 32 bits, beyond the work space or not
// written in digits ("it counts -1 beams: a count cannot be below 0"), a
// field that does not decode, with its columns and text as typed, an
// element node outside the deck's nodes, with the count, or the end of the
// deck among the cards a count asks for ("the deck ends at card 25 where
// control card 1 counts 8 nodes"). Where a node card numbered at or below
// the nodes numbered 1, 2, ... before it shows element cards read as nodes
// (control card 1 counting more nodes than the deck holds), or a blank node
// count shows node cards read as elements, that is the reason whatever card
// is refused; in a deck read whole, the first is warned of. Materials are
// checked with the offset given.
[[nodiscard]] int read_dyna3d_deck(run::run_context& rc, run::line_source& in, int32_t material_offset,
                                   dyna3d_deck& deck);

// Writes a deck that was read: its nodes to the point buffer (x, y, z at the
// positions of the coordinate exchange, the constraint code as the tag),
// the bricks of both groups, the beams and the shells; node_count rises by
// the deck's nodes and highest_material becomes the deck's highest material
// plus the offset. 0, or the status of a failed write (reported, the run
// ended).
[[nodiscard]] int write_dyna3d_deck(run::run_context& rc, const dyna3d_deck& deck, int32_t material_offset);

// read_dyna3d_part(status)
//
// The part start's reader of readmesh "dyna3d": asks " DYAN3D file name:"
// and then " DYNA3D part:" until "endpart" ("abort" drops the part; any other
// keyword is refused and asked again), opens the file on unit 13, reads and
// checks the deck and writes it. 0 when the part was read; otherwise it is
// dropped with nothing written. The points of the last buffer are left for
// the caller to flush.
[[nodiscard]] int read_dyna3d_part(run::run_context& rc);

}  // namespace hf::io
