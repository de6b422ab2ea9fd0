#pragma once
// A bounds check of a TrueType font's table structure before the font rasteriser reads it
// (stb_truetype trusts every offset in the file, so a damaged font would make it read past the
// end). Checks the table directory, the tables the rasteriser needs and the offsets inside them.

#include <span>
#include <string>

/// True when the tables the rasteriser reads all lie inside the data; otherwise false and a
/// short reason ("is not a TrueType font", "its glyph index runs past the end of its glyphs").
bool CheckTrueTypeFont(std::span<const unsigned char> data, std::string& problem);
