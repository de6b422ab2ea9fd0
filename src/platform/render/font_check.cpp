/*
 * Walks a font's big-endian tables in order of dependency: the directory, then the required
 * tables, then the glyph index, metrics and character maps, whose expected sizes come from counts
 * read on the way. Each read relies on a length established before it, so the steps cannot be
 * freely reordered. The first failure writes its reason to the caller's string and ends the check;
 * success leaves that string untouched.
 */
#include "platform/render/font_check.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

namespace {

struct Table {
  std::size_t offset = 0;
  std::size_t length = 0;
};

class Reader {
 public:
  explicit Reader(std::span<const unsigned char> data) : data_(data) {}
  // Compares against the space left instead of adding, so huge values cannot wrap round. With 100
  // bytes of data, 8 bytes at 96 fail because only 4 remain.
  bool Has(std::size_t at, std::size_t bytes) const { return at <= data_.size() && bytes <= data_.size() - at; }
  // Does no bounds check itself; the caller must have established the range. Bytes 1 and 2 read as
  // 258.
  std::uint32_t U16(std::size_t at) const { return static_cast<std::uint32_t>(data_[at] << 8 | data_[at + 1]); }
  std::uint32_t U32(std::size_t at) const { return U16(at) << 16 | U16(at + 2); }

 private:
  std::span<const unsigned char> data_;
};

bool Fail(std::string& problem, std::string text) {
  problem = std::move(text);
  return false;
}

}  // namespace

bool CheckTrueTypeFont(std::span<const unsigned char> data, std::string& problem) {
  const Reader r(data);
  if (!r.Has(0, 12)) return Fail(problem, "is not a TrueType font (too short)");
  const std::uint32_t version = r.U32(0);
  if (version == 0x4F54544Fu) return Fail(problem, "has PostScript outlines, which the UI cannot draw (use a TrueType font)");
  if (version != 0x00010000u && version != 0x74727565u) return Fail(problem, "is not a TrueType font");

  // 1. The table directory, every table inside the file.
  const std::uint32_t count = r.U16(4);
  if (!r.Has(12, static_cast<std::size_t>(count) * 16)) return Fail(problem, "has a table directory past its end");
  std::map<std::string, Table> tables;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t record = 12 + 16 * static_cast<std::size_t>(i);
    const std::string tag(reinterpret_cast<const char*>(data.data() + record), 4);
    const Table table{r.U32(record + 8), r.U32(record + 12)};
    if (!r.Has(table.offset, table.length)) return Fail(problem, "has a \"" + tag + "\" table past its end");
    tables[tag] = table;
  }
  auto need = [&](const char* tag, std::size_t minimum) -> std::optional<Table> {
    const auto it = tables.find(tag);
    if (it == tables.end() || it->second.length < minimum) return std::nullopt;
    return it->second;
  };
  // The minimum lengths cover the fixed fields read below: the two bytes at 50 in head, at 4 in
  // maxp, at 34 in hhea and at 2 in cmap.
  const auto head = need("head", 54), maxp = need("maxp", 6), hhea = need("hhea", 36), hmtx = need("hmtx", 0),
             cmap = need("cmap", 4), loca = need("loca", 0), glyf = need("glyf", 0);
  if (!head || !maxp || !hhea || !hmtx || !cmap || !loca || !glyf)
    return Fail(problem, "lacks a table a TrueType font needs (head, maxp, hhea, hmtx, cmap, loca, glyf)");

  // 2. Glyph index and metrics sized for the glyph count.
  const std::uint32_t glyphs = r.U16(maxp->offset + 4);
  const std::uint32_t locaFormat = r.U16(head->offset + 50);
  if (locaFormat > 1) return Fail(problem, "has an unknown glyph index format");
  const std::size_t entry = locaFormat ? 4 : 2;
  // One entry more than there are glyphs, as each glyph ends where the next begins: 100 glyphs in
  // the 2-byte format need 202 bytes.
  if (loca->length < (static_cast<std::size_t>(glyphs) + 1) * entry) return Fail(problem, "has a glyph index too short for its glyphs");
  std::size_t previous = 0;
  for (std::uint32_t g = 0; g <= glyphs; ++g) {
    const std::size_t at = loca->offset + g * entry;
    // The short format stores half the offset, so an entry of 300 means byte 600.
    const std::size_t start = locaFormat ? r.U32(at) : static_cast<std::size_t>(r.U16(at)) * 2;
    // Starts may repeat (an empty glyph) but never go back, which keeps each glyph's length from
    // being negative.
    if (start < previous || start > glyf->length) return Fail(problem, "has a glyph index that runs past the end of its glyphs");
    previous = start;
  }
  const std::uint32_t metrics = r.U16(hhea->offset + 34);
  // Full metrics take 4 bytes and the remaining glyphs 2 each: 100 glyphs with 40 metrics need 160
  // + 120 = 280. Testing metrics > glyphs first keeps the unsigned subtraction from wrapping.
  if (metrics == 0 || metrics > glyphs || hmtx->length < 4 * static_cast<std::size_t>(metrics) + 2 * (glyphs - metrics))
    return Fail(problem, "has glyph metrics that do not match its glyphs");

  // 3. The character maps, each inside its table.
  const std::uint32_t maps = r.U16(cmap->offset + 2);
  if (cmap->length < 4 + 8 * static_cast<std::size_t>(maps)) return Fail(problem, "has a character map directory past its end");
  for (std::uint32_t m = 0; m < maps; ++m) {
    const std::size_t at = r.U32(cmap->offset + 4 + 8 * m + 4);
    if (at + 8 > cmap->length) return Fail(problem, "has a character map past its end");
    const std::uint32_t format = r.U16(cmap->offset + at);
    const std::size_t length = format >= 8 ? r.U32(cmap->offset + at + 4) : r.U16(cmap->offset + at + 2);
    if (at + length > cmap->length) return Fail(problem, "has a character map past its end");
  }
  return true;
}
