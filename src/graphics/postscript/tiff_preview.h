// The binary pieces of a binary EPS picture file: the TIFF section of the
// preview (header, directory and field data; the image follows) and the
// 30-byte EPS header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/graphics_state.h"

namespace hf::graphics {

struct tiff_texts {
  std::string_view description = "Hexforge Preview";
  std::string_view software = "Hexforge";
  std::string_view date;  // 19 characters, or empty: no DateTime field
  std::string_view user;  // empty: no Artist field
  std::string_view host;  // empty: no HostComputer field
};

// TIFF length in bytes, image of H rows of 4 ceil(W / 32) bytes included.
// A text field of 4 bytes or less sits in its directory entry.
int32_t tiff_preview_length(int32_t width, int32_t height, const tiff_texts& texts);

// The TIFF header, directory and field data, in the byte order chosen
// (native: the compiler's own).
std::string tiff_preview_header(int32_t width, int32_t height, const tiff_texts& texts, preview_byte_order order);

// The 30-byte header: magic, the six numbers least significant byte first,
// FF FF.
std::string eps_binary_header(uint32_t postscript_offset, uint32_t postscript_length, uint32_t tiff_offset,
                              uint32_t tiff_length);

// The TIFF date text "YYYY:MM:DD hh:mm:ss".
std::string tiff_date_text(int year, int month, int day, int hour, int minute, int second);

}  // namespace hf::graphics
