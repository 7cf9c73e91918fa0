// Reads a PNG file (8-bit RGB or RGBA, not interlaced, as SVG renderers write
// them) and prints its size and the colour of the pixels asked for:
//
//   zq_png_probe FILE X Y [X Y ...]   ->   WIDTHxHEIGHT, then "X,Y R G B" per point
//
// The preview test uses it to see where a real renderer drew the boxes.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads four bytes as an unsigned big-endian number, the byte order PNG uses for chunk lengths and
// IHDR sizes; for example, bytes 00 00 01 2C give 300.
std::uint32_t big_endian(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Reports the reason on stderr and returns 1, so main can return it straight away as the exit
// status.
int fail(const std::string& why) {
    std::fprintf(stderr, "zq_png_probe: %s\n", why.c_str());
    return 1;
}

// Picks whichever of left (a), above (b) and upper-left (c) lies nearest to a+b-c, with ties going
// to a, then b; e.g. a=10, b=20, c=15 gives p=15, distances 5, 5, 0, so c.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

int main(int argc, char** argv) {
    // Counting the program name, the arguments are the file plus X Y pairs, so argc must be even;
    // with the file alone, only the size is printed.
    if (argc < 2 || argc % 2 != 0) return fail("usage: zq_png_probe FILE X Y [X Y ...]");
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), {}};
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin()))
        return fail("not a PNG file");

    std::uint32_t width = 0, height = 0;
    int channels = 0;
    std::vector<unsigned char> compressed;
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so 12 bytes of
    // framing; the CRC is not checked and other chunk types are skipped.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = big_endian(&file[at]);
        if (at + 12 + length > file.size()) return fail("a chunk runs past the end");
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        const unsigned char* data = &file[at + 8];
        if (type == "IHDR") {
            width = big_endian(data);
            height = big_endian(data + 4);
            // In IHDR, byte 8 is the bit depth, byte 9 the colour type (2 RGB, 6 RGBA) and byte 12
            // the interlace method.
            if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[12] != 0)
                return fail("only 8-bit RGB or RGBA without interlacing is read");
            channels = data[9] == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            // The IDAT chunks are joined in file order, because together they form a single zlib
            // stream.
            compressed.insert(compressed.end(), data, data + length);
        }
        at += 12 + length;
    }
    // The 8192 limit bounds the buffer below to at most (8192*4+1)*8192 bytes.
    if (channels == 0 || width == 0 || height == 0 || width > 8192 || height > 8192)
        return fail("no usable image header");

    const std::size_t stride = std::size_t{width} * static_cast<std::size_t>(channels);
    // Each row starts with one filter-type byte; for example, 100 RGBA pixels give a stride of 400
    // and 401 bytes per row.
    std::vector<unsigned char> raw((stride + 1) * height);
    uLongf raw_size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &raw_size, compressed.data(),
                   static_cast<uLong>(compressed.size())) != Z_OK ||
        raw_size != raw.size())
        return fail("the image data does not inflate to the image size");

    // Undo the per-row filters into plain pixels.
    std::vector<unsigned char> pixels(stride * height);
    for (std::size_t row = 0; row < height; ++row) {
        const int filter = raw[row * (stride + 1)];
        const unsigned char* line = &raw[row * (stride + 1) + 1];
        unsigned char* out = &pixels[row * stride];
        // Filters predict from already decoded bytes, so "up" points into pixels, not raw; the
        // first row uses zeros.
        const unsigned char* up = row > 0 ? out - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            // a is the same channel of the pixel to the left, which is zero within the first
            // pixel.
            const int a = i >= static_cast<std::size_t>(channels)
                              ? out[i - static_cast<std::size_t>(channels)]
                              : 0;
            const int b = up != nullptr ? up[i] : 0;
            const int c = up != nullptr && i >= static_cast<std::size_t>(channels)
                              ? up[i - static_cast<std::size_t>(channels)]
                              : 0;
            int predicted = 0;
            switch (filter) {
                case 0:
                    predicted = 0;
                    break;
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    predicted = (a + b) / 2;
                    break;
                case 4:
                    predicted = paeth(a, b, c);
                    break;
                default:
                    return fail("unknown row filter");
            }
            // The cast keeps the sum modulo 256, as the filters require.
            out[i] = static_cast<unsigned char>(line[i] + predicted);
        }
    }

    std::printf("%ux%u\n", width, height);
    for (int k = 2; k + 1 < argc; k += 2) {
        // An argument that is not a number reads as 0.
        const long x = std::strtol(argv[k], nullptr, 10);
        const long y = std::strtol(argv[k + 1], nullptr, 10);
        if (x < 0 || y < 0 || x >= static_cast<long>(width) || y >= static_cast<long>(height))
            return fail("point outside the image");
        const unsigned char* p =
            &pixels[static_cast<std::size_t>(y) * stride +
                    static_cast<std::size_t>(x) * static_cast<std::size_t>(channels)];
        // Only the first three channels are printed, so alpha is ignored in RGBA images.
        std::printf("%ld,%ld %d %d %d\n", x, y, p[0], p[1], p[2]);
    }
    return 0;
}
