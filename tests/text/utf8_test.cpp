/*
 * Checks that malformed UTF-8 yields one U+FFFD per rejected byte while valid text passes
 * unchanged.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

TEST(Utf8, InvalidUtf8BecomesReplacementCharacters) {
  EXPECT_EQ("ok \u00E9", clean_utf8("ok \xC3\xA9"));
  EXPECT_EQ("\uFFFD(", clean_utf8("\xC3\x28"));
  EXPECT_EQ("\uFFFD", clean_utf8("\xC0"));  // overlong
  // The input literal is split because \x80A would read A as another hex digit.
  EXPECT_EQ(
      "\uFFFD\uFFFD\uFFFD"
      "A",
      clean_utf8("\xED\xA0\x80"
                 "A"));                               // a surrogate
  EXPECT_EQ("\uFFFD\uFFFD", clean_utf8("\xE6\x9C"));  // cut short: one a byte
}

