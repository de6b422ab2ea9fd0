/*
 * Holds the reading, parsing and quoting of JSON text to their limits and exact messages.
 * ReadFileText turns a path into an optional string and ParseJson turns text into an optional
 * document; on failure both return no value and add to the LoadErrors passed in. The tables pair
 * each input with the complete expected error text, where an empty string means success, so one
 * loop checks result and message together.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/content/json.h"
#include "support/scratch_dir.h"

namespace {

// Nested(3) is "[[[]]]", a valid document whose depth is exactly the argument.
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// "/0/0/...": the pointer of the innermost of `depth` nested arrays.
std::string ZerosPointer(std::size_t depth) {
  // The root's pointer is empty and each enclosing array adds one "/0". The 129th array, the first
  // one too deep, sits inside 128 others and so has 128 of them.
  std::string pointer;
  for (std::size_t i = 0; i < depth; ++i) pointer += "/0";
  return pointer;
}

TEST(ParseJsonTest, RefusesWhatNoReaderCouldHoldWithTheFileAndPointer) {
  struct Case {
    std::string text;
    std::string error;  // "" when it parses
  };
  const std::string tooDeep = "nested deeper than 128 arrays and objects (the most a file may hold)";
  const std::string tooLarge = " is beyond the range of a double (about 1.8e308)";
  // Depth counts objects and arrays alike. In the "children" case three levels surround the nested
  // arrays, so the 126th of those is level 129 and lies inside 125 others. Numbers are quoted as
  // the file spells them, and pointers escape "~" as "~0" and "/" as "~1".
  const Case cases[] = {
      {R"({"position": [1, 1.7e308, 3]})", ""},
      {R"({"position": [1, 1e309, 3]})", "f.json:/position/1: the number 1e309" + tooLarge},
      {"-1e999", "f.json: the number -1e999" + tooLarge},
      {R"({"a~b/c": {"list": [[], {"x": 1E400}]}})", "f.json:/a~0b~1c/list/1/x: the number 1E400" + tooLarge},
      {R"({"say \"hi\"": 1e400})", "f.json:/say \"hi\": the number 1e400" + tooLarge},
      {"1e-400", ""},  // too small rounds to 0, as strtod has it
      {Nested(kMaxJsonDepth), ""},
      {Nested(kMaxJsonDepth + 1), "f.json:" + ZerosPointer(kMaxJsonDepth) + ": " + tooDeep},
      {Nested(100'000), "f.json:" + ZerosPointer(kMaxJsonDepth) + ": " + tooDeep},
      {R"({"objects": [{"children": )" + Nested(200) + "}]}", "f.json:/objects/0/children" + ZerosPointer(125) + ": " + tooDeep},
      {"", "f.json: the file is empty (expected a JSON document)"},
      {"\n  \n", "f.json: the file is empty (expected a JSON document)"},
      {"{\n  \"a\": }",
       "f.json: malformed JSON at line 2, column 8: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
  };
  for (const Case& c : cases) {
    // Cut short because the deepest case is 200,000 characters long and would swamp a failure
    // message.
    SCOPED_TRACE(c.text.substr(0, 80));
    LoadErrors errors;
    const std::optional<Json> json = ParseJson(c.text, "f.json", errors);
    EXPECT_EQ(json.has_value(), c.error.empty());
    EXPECT_EQ(errors.ToString(), c.error);
  }
}

TEST(ReadFileTextTest, RefusesWhatIsNotAReadableFileOfBoundedSize) {
  ScratchDir folder;
  const std::filesystem::path file = folder.path() / "f.json";
  const std::filesystem::path empty = folder.path() / "empty.json";
  const std::filesystem::path huge = folder.path() / "huge.json";
  const std::filesystem::path pipe = folder.path() / "pipe.json";
  std::ofstream(file) << R"({"a": 1})";
  // Braces matter here: with parentheses the line would declare a variable named empty instead of
  // creating the file.
  std::ofstream{empty};
  std::ofstream{huge};
  std::filesystem::resize_file(huge, kMaxFileBytes + 1);  // sparse: no time spent writing it
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);  // reading one would wait for a writer forever
  struct Case {
    std::filesystem::path path;
    std::string error;  // "" when it is read
  };
  // The empty file counts as read, giving an empty string; refusing it is left to ParseJson. The
  // "f" in the messages is the name passed by the caller, not the path on disk.
  const Case cases[] = {
      {file, ""},
      {empty, ""},
      {folder.path() / "missing.json", "f: no such file"},
      {folder.path(), "f: not a file"},
      {pipe, "f: not a file"},
      {huge, "f: the file has 16777217 bytes, more than the 16777216 a file may have; it was not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    LoadErrors errors;
    const std::optional<std::string> text = ReadFileText(c.path, "f", errors);
    EXPECT_EQ(errors.ToString(), c.error);
    EXPECT_EQ(text.has_value(), c.error.empty());
  }
  LoadErrors errors;
  // The table checks just that some text came back; this compares the content. An empty optional
  // never equals a string, so a failed read fails here too.
  EXPECT_EQ(ReadFileText(file, "f", errors), R"({"a": 1})");
}

TEST(QuoteJsonTest, QuotesAndEscapesForMessages) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  const Case cases[] = {
      {"Player", "\"Player\""},
      {"", "\"\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"line\nbreak", "\"line\\nbreak\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteJson(c.text), c.quoted) << c.text;
}

TEST(QuoteJsonTest, BrokenUtf8IsReplacedNotThrown) {
  // The byte 0xFF cannot occur anywhere in valid UTF-8.
  const std::string broken = "bad\xff";
  std::string quoted;
  ASSERT_NO_THROW(quoted = QuoteJson(broken));
  EXPECT_EQ(quoted, "\"bad\xEF\xBF\xBD\"");  // U+FFFD in place of the stray byte
}

}  // namespace
