// Fonts are checked before the rasteriser reads them: the real face passes, damaged copies of it
// are refused with the reason instead of being read past their end.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/font_check.h"
#include "platform/render/renderer.h"

namespace {

// The face the game draws its text in.
const std::filesystem::path kFace = RendererOptions{}.defaultFont;

// A face that cannot be opened gives an empty vector rather than an error, so both tests check the
// size before they use the bytes.
std::vector<unsigned char> ReadFace() {
  std::ifstream in(kFace, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where a table starts in the file, from the directory (0 when it has none).
std::size_t TableRecord(const std::vector<unsigned char>& font, const char* tag) {
  // The number of tables is a big-endian 16-bit value in bytes 4 and 5: bytes 0x01 0x02 would read
  // as 258. The result of this function is the place of the table's directory record; the record
  // holds the table's own offset at +8 and its length at +12.
  const std::size_t count = static_cast<std::size_t>(font[4] << 8 | font[5]);
  for (std::size_t i = 0; i < count; ++i)
    if (std::equal(tag, tag + 4, font.begin() + static_cast<long>(12 + 16 * i))) return 12 + 16 * i;
  // No record can start at 0, because the first one follows the 12-byte header.
  return 0;
}

// Writes the most significant byte first, as TrueType stores its numbers: 0x7FFFFFF0 becomes 7F FF
// FF F0. The four bytes are overwritten in place, so the font keeps its size.
void Put32(std::vector<unsigned char>& font, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) font[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

TEST(FontCheck, TheGamesFacePasses) {
  const std::vector<unsigned char> font = ReadFace();
  ASSERT_GT(font.size(), 100000u) << kFace << " is missing (fonts-dejavu-core)";
  std::string problem;
  EXPECT_TRUE(CheckTrueTypeFont(font, problem)) << problem;
}

// `damage` changes a fresh copy of the face in place, and `problem` is a piece of the message
// expected back. The lambdas in the table capture nothing, which lets them convert to this plain
// function pointer.
struct DamageCase {
  const char* name;
  void (*damage)(std::vector<unsigned char>&);
  const char* problem;
};
// GoogleTest finds this by its parameter type and prints the case's name instead of its raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFonts : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFonts, AreRefusedWithTheReason) {
  std::vector<unsigned char> font = ReadFace();
  // The damage functions index straight into the bytes, so an empty font has to stop the test
  // here.
  ASSERT_FALSE(font.empty());
  GetParam().damage(font);
  std::string problem;
  EXPECT_FALSE(CheckTrueTypeFont(font, problem));
  EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
}

// The 40 bytes of "CutInTheDirectory" hold the 12-byte header, one whole 16-byte record and part
// of a second. "TableMovedAway" rewrites a record's offset, and "NoCharacterMap" turns the tag
// "cmap" into "Xmap", so a search by tag no longer finds it.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFonts,
    ::testing::Values(
        DamageCase{"Empty", [](std::vector<unsigned char>& f) { f.clear(); }, "too short"},
        DamageCase{"NotAFont", [](std::vector<unsigned char>& f) { std::fill(f.begin(), f.begin() + 4, 'x'); }, "is not a TrueType font"},
        DamageCase{"CutInHalf", [](std::vector<unsigned char>& f) { f.resize(f.size() / 2); }, "past its end"},
        DamageCase{"CutInTheDirectory", [](std::vector<unsigned char>& f) { f.resize(40); }, "table directory past its end"},
        DamageCase{"TableMovedAway", [](std::vector<unsigned char>& f) { Put32(f, TableRecord(f, "glyf") + 8, 0x7FFFFFF0u); },
                   "\"glyf\" table past its end"},
        DamageCase{"NoCharacterMap", [](std::vector<unsigned char>& f) { f[TableRecord(f, "cmap")] = 'X'; }, "lacks a table"},
        DamageCase{"GlyphIndexBeyondGlyphs",
                   [](std::vector<unsigned char>& f) {
                     // The table's offset stays as it was, so the shortened table still lies
                     // inside the file and the entries of the glyph index are what no longer fit.
                     const std::size_t record = TableRecord(f, "glyf");
                     Put32(f, record + 12, 16);  // the glyphs table shrinks to 16 bytes
                   },
                   "glyph index that runs past"},
        DamageCase{"CharacterMapOutside",
                   [](std::vector<unsigned char>& f) {
                     // Four big-endian bytes at +8 of the record give the place of the table
                     // itself. There, a 4-byte header and the first map's two 16-bit ids come
                     // before that map's offset, hence `cmap + 8` below.
                     const std::size_t cmap = (static_cast<std::size_t>(f[TableRecord(f, "cmap") + 8]) << 24) |
                                              (static_cast<std::size_t>(f[TableRecord(f, "cmap") + 9]) << 16) |
                                              (static_cast<std::size_t>(f[TableRecord(f, "cmap") + 10]) << 8) |
                                              f[TableRecord(f, "cmap") + 11];
                     Put32(f, cmap + 8, 0x00FFFFFFu);  // the first map's offset
                   },
                   "character map past its end"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
