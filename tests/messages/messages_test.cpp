// The message catalogue: every entry in both languages, line for line with
// the same placeholders, and every entry of messages.h in the catalogue.

#include "messages/messages.h"

#include "formats/formats.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace {

// The printf conversions in order, "%%" among them: "%3d", "%s", ...
std::vector<std::string> placeholders(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    std::size_t end = i + 1;
    while (end < text.size() && std::string_view("0123456789.-").find(text[end]) !=
                                    std::string_view::npos)
      ++end;
    out.emplace_back(text.substr(i, end + 1 - i));
    i = end;
  }
  return out;
}

// The shape of a text's lines: for each, its tabs (the usage's columns),
// and whether the text ends with a line end or a CR.
std::vector<int> line_shape(std::string_view text) {
  std::vector<int> shape{0};
  for (char c : text) {
    if (c == '\t') ++shape.back();
    if (c == '\n') shape.push_back(0);
  }
  const char last = text.empty() ? 0 : text.back();
  shape.push_back(last == '\n' || last == '\r' ? last : 0);
  return shape;
}

}  // namespace

TEST(Catalogue, EveryEntryHasBothLanguagesLineForLine) {
  std::set<std::string_view> names;
  for (const msg::Entry& e : msg::CATALOGUE) {
    SCOPED_TRACE(std::string(e.name));
    EXPECT_TRUE(names.insert(e.name).second) << "listed twice";
    const msg::Text& t = *e.text;
    ASSERT_FALSE(t.ja.empty());
    ASSERT_FALSE(t.en.empty());
    for (char c : t.en) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << t.en;
    EXPECT_EQ(placeholders(t.ja), placeholders(t.en)) << t.en;
    EXPECT_EQ(line_shape(t.ja), line_shape(t.en)) << t.en;
  }
}

// The Windows host and the browser page list the texts through the
// catalogue, so an entry left out of it would be missing there.
TEST(Catalogue, ListsEveryEntryOfTheHeader) {
  const std::string header =
      read_file(std::string(MIZUHANE_FIXTURES) + "/../../src/messages/messages.h");
  ASSERT_FALSE(header.empty());
  std::set<std::string> listed;
  for (const msg::Entry& e : msg::CATALOGUE) listed.emplace(e.name);
  const std::string_view mark = "inline constexpr Text ";
  int seen = 0;
  for (std::size_t at = header.find(mark); at != std::string::npos;
       at = header.find(mark, at + 1)) {
    const std::size_t from = at + mark.size();
    const std::string name = header.substr(from, header.find(' ', from) - from);
    EXPECT_EQ(1u, listed.count(name)) << name;
    ++seen;
  }
  EXPECT_EQ(static_cast<int>(listed.size()), seen);
}

// A text follows the language chosen, the format table's usage lines too.
TEST(Language, ChoosesTheTextOfEveryEntryAndUsageLine) {
  const Format* fquiz = format_for_switch('t');
  ASSERT_NE(nullptr, fquiz);
  ASSERT_NE(nullptr, fquiz->usage);
  EXPECT_EQ(msg::Language::JAPANESE, msg::language());
  EXPECT_EQ(msg::FILE_NAME.ja, std::string_view(msg::FILE_NAME));
  EXPECT_EQ(msg::USAGE_FQUIZ.ja, std::string_view(*fquiz->usage));
  msg::set_language(msg::Language::ENGLISH);
  EXPECT_EQ("File: %s\n", std::string_view(msg::FILE_NAME));
  EXPECT_EQ("-t\tSaves in FQUIZ text format.\n", std::string_view(*fquiz->usage));
  msg::set_language(msg::Language::JAPANESE);
}
