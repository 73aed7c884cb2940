/*
 * Turns UTF-8 text into pure ASCII under two escaping styles, and checks that decoding either
 * result gives the original text back.
 */
#include "text/entities.h"

#include <gtest/gtest.h>

#include <string_view>

TEST(Entities, BothWays) {
  struct Case {
    std::string_view utf8;
    std::string_view non;
    std::string_view xml;
  };
  constexpr Case cases[] = {
      {"plain", "plain", "plain"},
      {"\u00A9 caf\u00E9", "&copy; caf&eacute;", "&#169; caf&#233;"},
      {"a & \"b\" <c>", "a &amp; &quot;b&quot; <c>", "a &amp; \"b\" &lt;c&gt;"},
      {"\u6708\xF0\x9F\x8C\x99", "&#26376;&#127769;", "&#26376;&#127769;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(c.non, ascii_text(c.utf8, Escape::NON));
    EXPECT_EQ(c.xml, ascii_text(c.utf8, Escape::XML));
    EXPECT_EQ(c.utf8, decode_entities(c.non));
    EXPECT_EQ(c.utf8, decode_entities(c.xml));
  }
  EXPECT_EQ("a\n\tb",
            ascii_text("a\n\x01\tb", Escape::XML));       // XML has no U+0001
  EXPECT_EQ("a&#10;b", ascii_text("a\nb", Escape::NON));  // one line per key
  // Left as written: a reference without its semicolon, a surrogate, a code point one past the
  // highest (1114111 is 0x10FFFF), and an unknown name.
  EXPECT_EQ("&amp &#xD800; &#1114112; &toolongname;",
            decode_entities("&amp &#xD800; &#1114112; &toolongname;"));
}

