// Font files a scene names are outside input: a damaged or hostile font is refused with a message
// naming the file, never read out of bounds; a sound font gives hinted glyphs and metrics.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/FontFace.h"
#include "tests/support/TempDir.h"

namespace {

using engine::FontFace;
using Bytes = std::string;

Bytes DejaVu() {
  std::ifstream in(engine::Font::kDejaVuSans, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Font files are big-endian, so the high byte goes first: 60000 is 0xEA60 and is stored as EA, 60.
// Bytes are overwritten in place, so the buffer must already reach past them.
void Put16(Bytes& b, size_t at, std::uint16_t v) {
  b[at] = char(v >> 8);
  b[at + 1] = char(v & 0xff);
}
void Put32(Bytes& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char(v >> (24 - 8 * i));
}

struct BadFont {
  const char* name;
  // Built on demand, so the font is read when a case runs and each case damages its own copy.
  std::function<Bytes()> make;
};

// The table directory starts at byte 12, 16 bytes a table: tag, checksum, offset, length.
const BadFont kBadFonts[] = {
    {"Empty", [] { return Bytes(); }},
    {"Text", [] { return Bytes("not a font at all\n"); }},
    {"TruncatedDejaVu", [] { return DejaVu().substr(0, 3000); }},
    {"TableOffsetsPastTheEnd",
     [] {
       Bytes b = DejaVu();
       // The casts stop a char of 0x80 or more from being sign-extended and spoiling the table
       // count.
       const int tables = (std::uint8_t(b[4]) << 8) | std::uint8_t(b[5]);
       // The offset field sits 8 bytes into each entry: byte 20 for the first table, 36 for the
       // second. The value lies just under 2^31, so adding a length of 16 or more overflows a
       // signed 32-bit sum.
       for (int t = 0; t < tables; ++t) Put32(b, 12 + 16 * size_t(t) + 8, 0x7ffffff0u);
       return b;
     }},
    {"SixtyThousandTables",
     [] {
       // After the 12-byte header, 4096 bytes have room for 255 whole entries, far fewer than the
       // 60000 claimed.
       Bytes b = DejaVu().substr(0, 4096);
       Put16(b, 4, 60000);
       return b;
     }},
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const BadFont& c, std::ostream* out) {
  *out << c.name;
}

class BadFontFile : public testing::TestWithParam<BadFont> {};

TEST_P(BadFontFile, IsRefusedWithTheFilesName) {
  const auto path = testsupport::TempDir() / (std::string(GetParam().name) + ".ttf");
  {
    const Bytes bytes = GetParam().make();
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // Open reads them.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }
  // The refusal may come from Open or from a later call; either way it must be a runtime_error
  // with the quoted path.
  try {
    auto face = FontFace::Open(path.string());
    // A face FreeType accepts must still answer every question within its bytes.
    const int glyph = face->GlyphIndex('A');
    face->Advance(glyph);
    face->Rasterise(glyph, face->ScaleFor(32));
    ADD_FAILURE() << "a damaged font was taken as sound";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("'" + path.string() + "'"), std::string::npos)
        << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BadFontFile, testing::ValuesIn(kBadFonts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FontFace, DejaVuGivesMetricsAndAHintedGlyph) {
  auto face = FontFace::Open(engine::Font::kDejaVuSans);
  EXPECT_GT(face->Ascent(), 0);
  EXPECT_LT(face->Descent(), 0);
  EXPECT_FLOAT_EQ(face->ScaleFor(2048), 1.0f) << "DejaVu has 2048 units per em";
  const int a = face->GlyphIndex('A');
  ASSERT_NE(a, 0);
  // Glyph 0 stands for a character the font lacks; 0x10FFFF is the last Unicode code point.
  EXPECT_EQ(face->GlyphIndex(0x10FFFF), 0);
  // Advances are in font units: at 32 px the scale is 32 / 2048, so 1401 units come to about 21.9
  // px.
  EXPECT_EQ(face->Advance(a), 1401);
  const engine::GlyphBitmap bitmap = face->Rasterise(a, face->ScaleFor(32));
  EXPECT_GE(bitmap.width, 18);
  EXPECT_LE(bitmap.width, 24);
  EXPECT_EQ(bitmap.height, 23) << "cap height of 32 px DejaVu, snapped to the pixel grid";
  EXPECT_EQ(bitmap.top, -23) << "the letter stands on the baseline";
  EXPECT_EQ(bitmap.alpha.size(), size_t(bitmap.width) * size_t(bitmap.height));
  // Counts fully covered pixels, which strokes fitted to the pixel grid give in number; blurred
  // edges would leave partial values instead.
  int full = 0;
  for (std::uint8_t v : bitmap.alpha) full += v == 255;
  EXPECT_GT(full, 40);
  EXPECT_EQ(face->Kerning(a, face->GlyphIndex('V')) < 0, true) << "A and V close up";
}

}  // namespace
