// PNG files of rasters without any library: write_png stores the rows in
// uncompressed deflate blocks (8-bit RGB, filter 0) with our own CRC-32 and
// Adler-32; read_png reads 8-bit RGB and RGBA files, non-interlaced, with a
// full inflate and all five row filters, checking every CRC and the sizes.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display/raster.h"

namespace hf::platform::display {
namespace {

using bytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 8> png_signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t max_png_pixels = std::size_t{1} << 26;

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t adler32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t a = 1, b = 0;
  for (std::size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void put_u32(bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t get_u32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

void put_chunk(bytes& out, const char* type, const bytes& data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put_u32(out, crc32(out.data() + start, out.size() - start));
}

// ---------------------------------------------------------------------------
// Inflate

struct bit_reader {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
  std::uint32_t buffer = 0;
  int count = 0;
  bool failed = false;

  int bits(int n) {
    while (count < n) {
      if (pos >= size) {
        failed = true;
        return 0;
      }
      buffer |= std::uint32_t{data[pos++]} << count;
      count += 8;
    }
    const int v = static_cast<int>(buffer & ((1u << n) - 1));
    buffer >>= n;
    count -= n;
    return v;
  }
};

// Canonical Huffman code: counts of codes per length and symbols in order.
struct huffman {
  std::array<std::int16_t, 16> counts{};
  std::array<std::int16_t, 320> symbols{};
};

bool build(huffman& h, const std::uint8_t* lengths, int n) {
  h.counts.fill(0);
  for (int s = 0; s < n; ++s) ++h.counts[lengths[s]];
  int left = 1;
  for (int len = 1; len < 16; ++len) {
    left = (left << 1) - h.counts[static_cast<std::size_t>(len)];
    if (left < 0) return false;  // over-subscribed
  }
  std::array<int, 16> offsets{};
  for (int len = 1; len < 15; ++len)
    offsets[len + 1] = offsets[len] + h.counts[static_cast<std::size_t>(len)];
  for (int s = 0; s < n; ++s) {
    if (lengths[s] != 0)
      h.symbols[static_cast<std::size_t>(offsets[lengths[s]]++)] = static_cast<std::int16_t>(s);
  }
  return true;
}

int decode(bit_reader& in, const huffman& h) {
  int code = 0, first = 0, index = 0;
  for (int len = 1; len < 16; ++len) {
    code |= in.bits(1);
    if (in.failed) return -1;
    const int count = h.counts[static_cast<std::size_t>(len)];
    if (code - count < first) return h.symbols[static_cast<std::size_t>(index + (code - first))];
    index += count;
    first = (first + count) << 1;
    code <<= 1;
  }
  return -1;
}

constexpr std::array<int, 29> length_base = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> length_extra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> distance_base = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> distance_extra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool inflate_codes(bit_reader& in, bytes& out, std::size_t limit, const huffman& lengths,
                   const huffman& distances) {
  for (;;) {
    int symbol = decode(in, lengths);
    if (symbol < 0) return false;
    if (symbol < 256) {
      if (out.size() >= limit) return false;
      out.push_back(static_cast<std::uint8_t>(symbol));
      continue;
    }
    if (symbol == 256) return true;
    symbol -= 257;
    if (symbol >= 29) return false;
    const std::size_t len =
        static_cast<std::size_t>(length_base[static_cast<std::size_t>(symbol)] +
                                 in.bits(length_extra[static_cast<std::size_t>(symbol)]));
    const int d = decode(in, distances);
    if (d < 0 || d >= 30) return false;
    const std::size_t dist =
        static_cast<std::size_t>(distance_base[static_cast<std::size_t>(d)] +
                                 in.bits(distance_extra[static_cast<std::size_t>(d)]));
    if (in.failed || dist > out.size() || out.size() + len > limit) return false;
    for (std::size_t k = 0; k < len; ++k) out.push_back(out[out.size() - dist]);
  }
}

bool inflate(const std::uint8_t* data, std::size_t size, std::size_t limit, bytes& out) {
  bit_reader in{data, size};
  for (;;) {
    const int last = in.bits(1);
    const int type = in.bits(2);
    if (in.failed) return false;
    if (type == 0) {
      in.buffer = 0;
      in.count = 0;
      if (in.pos + 4 > size) return false;
      const std::size_t len = data[in.pos] | (std::size_t{data[in.pos + 1]} << 8);
      const std::size_t nlen = data[in.pos + 2] | (std::size_t{data[in.pos + 3]} << 8);
      in.pos += 4;
      if (len != (~nlen & 0xFFFF) || in.pos + len > size || out.size() + len > limit) return false;
      out.insert(out.end(), data + in.pos, data + in.pos + len);
      in.pos += len;
    } else if (type == 1) {
      std::array<std::uint8_t, 318> lengths{};
      for (int s = 0; s < 288; ++s)
        lengths[static_cast<std::size_t>(s)] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
      for (int s = 288; s < 318; ++s) lengths[static_cast<std::size_t>(s)] = 5;
      huffman lit, dist;
      if (!build(lit, lengths.data(), 288) || !build(dist, lengths.data() + 288, 30)) return false;
      if (!inflate_codes(in, out, limit, lit, dist)) return false;
    } else if (type == 2) {
      const int nlen = in.bits(5) + 257, ndist = in.bits(5) + 1, ncode = in.bits(4) + 4;
      if (in.failed || nlen > 286 || ndist > 30) return false;
      static constexpr std::array<int, 19> order = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                    11, 4,  12, 3, 13, 2, 14, 1, 15};
      std::array<std::uint8_t, 320> lengths{};
      for (int k = 0; k < ncode; ++k)
        lengths[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])] =
            static_cast<std::uint8_t>(in.bits(3));
      huffman code_lengths;
      if (in.failed || !build(code_lengths, lengths.data(), 19)) return false;
      lengths.fill(0);
      int k = 0;
      while (k < nlen + ndist) {
        const int symbol = decode(in, code_lengths);
        if (symbol < 0) return false;
        if (symbol < 16) {
          lengths[static_cast<std::size_t>(k++)] = static_cast<std::uint8_t>(symbol);
          continue;
        }
        int repeat = 0;
        std::uint8_t value = 0;
        if (symbol == 16) {
          if (k == 0) return false;
          value = lengths[static_cast<std::size_t>(k - 1)];
          repeat = 3 + in.bits(2);
        } else if (symbol == 17) {
          repeat = 3 + in.bits(3);
        } else {
          repeat = 11 + in.bits(7);
        }
        if (in.failed || k + repeat > nlen + ndist) return false;
        while (repeat-- > 0) lengths[static_cast<std::size_t>(k++)] = value;
      }
      if (lengths[256] == 0) return false;
      huffman lit, dist;
      if (!build(lit, lengths.data(), nlen) || !build(dist, lengths.data() + nlen, ndist))
        return false;
      if (!inflate_codes(in, out, limit, lit, dist)) return false;
    } else {
      return false;
    }
    if (last) return true;
  }
}

int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

bool read_file(const std::string& path, bytes& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::array<std::uint8_t, 65536> block{};
  std::size_t got = 0;
  while ((got = std::fread(block.data(), 1, block.size(), f)) > 0) {
    out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got));
  }
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

}  // namespace

bool write_png(const raster& image, const std::string& path) {
  const int w = image.width(), h = image.height();
  if (w <= 0 || h <= 0 ||
      static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > max_png_pixels) {
    return false;
  }
  bytes raw;
  raw.reserve(static_cast<std::size_t>(h) * (1 + 3 * static_cast<std::size_t>(w)));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = image.pixel(x, y);
      raw.push_back(static_cast<std::uint8_t>(p >> 16));
      raw.push_back(static_cast<std::uint8_t>(p >> 8));
      raw.push_back(static_cast<std::uint8_t>(p));
    }
  }
  bytes z = {0x78, 0x01};
  std::size_t pos = 0;
  do {
    const std::size_t len = std::min<std::size_t>(raw.size() - pos, 65535);
    const bool last = pos + len == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(len));
    z.push_back(static_cast<std::uint8_t>(len >> 8));
    z.push_back(static_cast<std::uint8_t>(~len));
    z.push_back(static_cast<std::uint8_t>(~len >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
             raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
    pos += len;
  } while (pos < raw.size());
  put_u32(z, adler32(raw.data(), raw.size()));

  bytes file(png_signature.begin(), png_signature.end());
  bytes header;
  put_u32(header, static_cast<std::uint32_t>(w));
  put_u32(header, static_cast<std::uint32_t>(h));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filter 0, no interlace
  put_chunk(file, "IHDR", header);
  put_chunk(file, "IDAT", z);
  put_chunk(file, "IEND", {});

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  return std::fclose(f) == 0 && written;
}

bool read_png(const std::string& path, raster& out) {
  bytes file;
  if (!read_file(path, file) || file.size() < png_signature.size() ||
      !std::equal(png_signature.begin(), png_signature.end(), file.begin())) {
    return false;
  }
  std::uint32_t width = 0, height = 0;
  int channels = 0;
  bool have_header = false;
  bytes z;
  std::size_t pos = png_signature.size();
  for (;;) {
    if (pos + 12 > file.size()) return false;
    const std::uint32_t len = get_u32(&file[pos]);
    if (len > file.size() - pos - 12) return false;
    const std::uint8_t* type = &file[pos + 4];
    const std::uint8_t* data = type + 4;
    if (crc32(type, len + 4) != get_u32(data + len)) return false;
    pos += 12 + len;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (len != 13) return false;
      width = get_u32(data);
      height = get_u32(data + 4);
      if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[10] != 0 || data[11] != 0 ||
          data[12] != 0) {
        return false;  // only 8-bit RGB or RGBA, not interlaced
      }
      channels = data[9] == 2 ? 3 : 4;
      have_header = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      z.insert(z.end(), data, data + len);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
  }
  if (!have_header || width == 0 || height == 0 || std::size_t{width} * height > max_png_pixels ||
      z.size() < 6) {
    return false;
  }
  if ((z[0] & 0x0F) != 8 || ((z[0] << 8) | z[1]) % 31 != 0 || (z[1] & 0x20) != 0) return false;
  const std::size_t stride = std::size_t{width} * static_cast<std::size_t>(channels);
  const std::size_t expected = std::size_t{height} * (stride + 1);
  bytes raw;
  raw.reserve(expected);
  if (!inflate(z.data() + 2, z.size() - 2, expected, raw) || raw.size() != expected) return false;

  raster image(static_cast<int>(width), static_cast<int>(height));
  bytes previous(stride, 0), current(stride);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* line = &raw[y * (stride + 1)];
    const int filter = line[0];
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= static_cast<std::size_t>(channels)
                        ? current[i - static_cast<std::size_t>(channels)]
                        : 0;
      const int b = previous[i];
      const int c = i >= static_cast<std::size_t>(channels)
                        ? previous[i - static_cast<std::size_t>(channels)]
                        : 0;
      int predictor = 0;
      switch (filter) {
        case 0: predictor = 0; break;
        case 1: predictor = a; break;
        case 2: predictor = b; break;
        case 3: predictor = (a + b) / 2; break;
        case 4: predictor = paeth(a, b, c); break;
        default: return false;
      }
      current[i] = static_cast<std::uint8_t>(line[1 + i] + predictor);
    }
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint8_t* p = &current[x * static_cast<std::size_t>(channels)];
      image.set_pixel(static_cast<int>(x), static_cast<int>(y),
                      (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]);
    }
    std::swap(previous, current);
  }
  out = std::move(image);
  return true;
}

}  // namespace hf::platform::display
