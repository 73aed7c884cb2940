// The code page 932 tables against this host's iconv, which they were
// generated from: every single byte, every double-byte code, every code
// point, and mixed and broken text, with and without stand-ins.

#include "platform/cp932/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace {

std::string utf8_of(std::uint32_t c) {
  std::string s;
  append_utf8(s, long(c));
  return s;
}

// What iconv's CP932 makes of `in`: a sequence with no form stops it, or
// with a stand-in becomes one "?" and the conversion goes on after its first
// byte (from UTF-8, after the continuation bytes that follow it too).
bool iconv_convert(iconv_t cd, bool from_utf8, std::string_view in,
                   std::string& out, bool stand_in) {
  out.clear();
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "this host's iconv has no CP932";
    return false;
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  char buf[1024];
  bool clean = true;
  while (left > 0) {
    char* dst = buf;
    std::size_t room = sizeof buf;
    const std::size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    clean = false;
    if (!stand_in) break;
    out += '?';
    ++src;
    --left;
    while (from_utf8 && left > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80) {
      ++src;
      --left;
    }
  }
  char* dst = buf;
  std::size_t room = sizeof buf;
  iconv(cd, nullptr, nullptr, &dst, &room);
  out.append(buf, static_cast<std::size_t>(dst - buf));
  return clean;
}

bool sjis_to_utf8(std::string_view sjis, std::string& utf8, bool stand_in) {
  static const iconv_t cd = iconv_open("UTF-8", "CP932");
  return iconv_convert(cd, false, sjis, utf8, stand_in);
}

bool utf8_to_sjis(std::string_view utf8, std::string& sjis, bool stand_in) {
  static const iconv_t cd = iconv_open("CP932", "UTF-8");
  return iconv_convert(cd, true, utf8, sjis, stand_in);
}

// Both ways of `text` agree with iconv, as a whole and with stand-ins.
void expect_same_from_sjis(const std::string& text) {
  for (bool stand_in : {false, true}) {
    std::string want, got;
    const bool want_ok = sjis_to_utf8(text, want, stand_in);
    const bool got_ok = cp932::to_utf8(text, got, stand_in);
    ASSERT_EQ(want_ok, got_ok) << testing::PrintToString(text);
    if (want_ok || stand_in) {
      ASSERT_EQ(want, got) << testing::PrintToString(text);
    }
  }
}

void expect_same_from_utf8(const std::string& text) {
  for (bool stand_in : {false, true}) {
    std::string want, got;
    const bool want_ok = utf8_to_sjis(text, want, stand_in);
    const bool got_ok = cp932::from_utf8(text, got, stand_in);
    ASSERT_EQ(want_ok, got_ok) << testing::PrintToString(text);
    if (want_ok || stand_in) {
      ASSERT_EQ(want, got) << testing::PrintToString(text);
    }
  }
}

TEST(Cp932Tables, EveryByteAndPairAsIconvReadsIt) {
  std::string wave;  // where the browser's own SHIFT_JIS differs
  ASSERT_TRUE(cp932::to_utf8("\x81\x60", wave, false));
  EXPECT_EQ("\xEF\xBD\x9E", wave);
  for (int b = 0; b < 256; ++b) {
    expect_same_from_sjis(std::string(1, char(b)));
    // Between other text, a pair's second byte must not be taken as a lead.
    expect_same_from_sjis("A" + std::string(1, char(b)) + "\x82\xA0");
  }
  for (int lead = 0x80; lead < 0x100; ++lead)
    for (int trail = 0; trail < 0x100; ++trail)
      expect_same_from_sjis({char(lead), char(trail)});
}

TEST(Cp932Tables, EveryCodePointAsIconvWritesIt) {
  for (std::uint32_t c = 0; c < 0x110000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    if (c >= 0x10000 && c % 251 != 0) continue;  // none has a form; a sample
    expect_same_from_utf8(utf8_of(c));
  }
}

TEST(Cp932Tables, BrokenUtf8AsIconvTakesIt) {
  const std::string cases[] = {
      "\x80",         "\xC0\x80",         "\xC1\xBF",     "\xE0\x80\x80", "\xED\xA0\x80",
      "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80", "\xE3\x81", "\xE3\x81" "A", "\xFF\xFE",
      "a\xE3\x81\x82\xC3", "\xEF\xBD\x9E\xE2\x80\x94\xE3\x80\x9C"};
  for (const std::string& c : cases) expect_same_from_utf8(c);
}

TEST(Cp932Tables, RandomTextBothWays) {
  std::mt19937 random(932);
  std::uniform_int_distribution<int> byte(0, 255), length(1, 12);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += char(byte(random));
    expect_same_from_sjis(text);
    expect_same_from_utf8(text);
    std::string utf8;
    sjis_to_utf8(text, utf8, true);
    expect_same_from_utf8(utf8);
  }
}

}  // namespace
