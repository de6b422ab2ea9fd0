#pragma once
// A check that every UI text of a scene fits its rectangle at the reference resolution (1280x720),
// measured with the game's font exactly as the UI painter lays it out (wrapped between words, one
// line per font size). Texts on inactive objects count too: a dialog that opens later must fit
// as well. Needs no window: the font atlas is baked on the CPU.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Scene;
class UiFonts;
struct ImFontAtlas;

struct TextOverflow {
  std::string object;  // the path of the text's object
  std::string text;
  std::string why;     // "2 lines of 40 px need 80 px, the box is 60 px high"
};

class TextFitCheck {
 public:
  /// Bakes `defaultFace` (the game's face); a text naming another font is measured in that one.
  explicit TextFitCheck(const std::filesystem::path& defaultFace);
  ~TextFitCheck();
  TextFitCheck(const TextFitCheck&) = delete;
  TextFitCheck& operator=(const TextFitCheck&) = delete;

  /// Every text of the scene (active or not) that runs out of its rectangle.
  std::vector<TextOverflow> Overflows(const Scene& scene);
  /// Why `text` at `fontSize` reference pixels does not fit a `width` x `height` box; "" when it fits.
  std::string Misfit(std::string_view text, float fontSize, float width, float height,
                     const std::filesystem::path& font = {});

 private:
  void Rebuild();
  std::unique_ptr<ImFontAtlas> atlas_;
  std::unique_ptr<UiFonts> fonts_;
};
