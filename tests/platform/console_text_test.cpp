// The console's byte work, the same on every host: the hint line and the
// overwrite key from fed input, and the UTF-8 a UTF-8 console is shown.

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "test_support.h"

TEST(ConsoleReadLine, TakesOneLineWithoutItsEnd) {
  struct Case {
    std::string input, first, second;
  };
  const std::string long_line = std::string(300, 'x') + "\nnext\n";
  const Case cases[] = {
      {"hint\nrest", "hint", "rest"},
      {"a\r\nb\r\n", "a", "b"},
      {"a\rb\n", "a\rb", ""},
      {"\r\r\n", "\r", ""},
      {"", "", ""},
      {"\n\n", "", ""},
      {long_line, std::string(199, 'x'), "next"},  // the rest of the line dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    ConsoleCapture cap(c.input);
    char buf[200];
    console_read_line(buf);
    EXPECT_EQ(c.first, buf);
    console_read_line(buf);
    EXPECT_EQ(c.second, buf);
    EXPECT_EQ("", cap.out());
  }
}

TEST(ConsoleReadKey, TakesTheByteAfterTheHintAndEchoesIt) {
  ConsoleCapture cap("my hint\ny");
  char buf[200];
  console_read_line(buf);
  EXPECT_EQ("my hint", std::string(buf));
  EXPECT_EQ('y', console_read_key());
  EXPECT_EQ(-1, console_read_key());
  EXPECT_EQ("y", cap.out());
}

namespace {

// Chooses the console's encoding for a test and goes back to the default.
struct ScopedEncoding {
  explicit ScopedEncoding(ConsoleEncoding e) { console_set_encoding(e); }
  ~ScopedEncoding() { console_set_encoding(ConsoleEncoding::Auto); }
};

}  // namespace

// Console text is Shift_JIS inside; a UTF-8 console gets it converted, file
// names (written raw) stay the bytes they are, and the host's own default
// is Shift_JIS.
TEST(ConsoleWrite, ConvertsToUtf8OnlyWhenTheConsoleIsUtf8) {
  const std::string text = sjis("ファイル:");
  const std::string name = "\x83\x5C.NMO";  // ソ.NMO, a name's own bytes
  struct Case {
    ConsoleEncoding encoding;
    bool utf8;
    std::string want;
  };
  const Case cases[] = {
      {ConsoleEncoding::Auto, false, text + name + sjis("縦 4\n") + "\x81"},
      {ConsoleEncoding::ShiftJis, false, text + name + sjis("縦 4\n") + "\x81"},
      {ConsoleEncoding::Utf8, true, "ファイル:" + name + "縦 4\n?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.encoding));
    ScopedEncoding chosen(c.encoding);
    ConsoleCapture cap;
    EXPECT_EQ(c.utf8, console_utf8());
    console_write(text);
    console_write_raw(name);
    console_print(sjis("縦 %d\n").c_str(), 4);
    console_write("\x81");  // half a character: a stand-in, never mojibake
    EXPECT_EQ(c.want, cap.out());
    EXPECT_EQ(0, console_columns());
  }
}

// A UTF-8 console converts a text's runs of Shift_JIS one by one and keeps
// them for the next showing: what it shows, the first time and again, is
// the whole text's conversion, also where a second byte is ASCII, a byte
// is no character, or a character is cut short.
TEST(ConsoleWrite, OnAUtf8ConsoleShowsTheWholeTextsConversion) {
  const std::string texts[] = {
      sjis("ソ表\\示:") + "A" + sjis("ｱｲ") + "\n",
      "\x81\x0A" + sjis("縦"),             // a lead byte before a line end
      "x\x80\xA0\xFD" + sjis("ソ") + "y",  // bytes that are no character
      sjis("問題") + "\x81",               // cut short at the end
  };
  ScopedEncoding chosen(ConsoleEncoding::Utf8);
  for (int showing = 0; showing < 2; ++showing) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(text);
      std::string whole;
      sjis_to_utf8(text, whole, true);
      ConsoleCapture cap;
      console_write(text);
      EXPECT_EQ(whole, cap.out());
    }
  }
}

// A hint typed on a UTF-8 console is stored in Shift_JIS, the room filled
// without splitting a double-byte character (nor a UTF-8 one at the cut); a
// line with a character that Shift_JIS has no form for, or with bytes that
// are no UTF-8, is refused.
TEST(ConsoleReadLine, OnAUtf8ConsoleStoresShiftJis) {
  const std::string a150 = repeat("あ", 150);
  struct Case {
    std::string typed;
    bool taken;
    std::string want;
  };
  const Case cases[] = {
      {"ヒント\n", true, sjis("ヒント")},
      {"ヒント\r\nnext\n", true, sjis("ヒント")},
      {"①Ⅱ～\n", true, sjis("①Ⅱ～")},
      {a150 + "\n", true, sjis(repeat("あ", 99))},  // 198 bytes: no room for half
      {"x" + a150 + "\n", true, "x" + sjis(repeat("あ", 99))},
      // Read up to 800 bytes, which end amid a character.
      {"x" + repeat("あ", 400) + "\n", true, "x" + sjis(repeat("あ", 99))},
      {"", true, ""},
      {"a😀b\n", false, ""},
      {"\xFF\xFE z\n", false, ""},
  };
  ScopedEncoding chosen(ConsoleEncoding::Utf8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.substr(0, 20));
    ConsoleCapture cap(c.typed);
    char buf[200];
    EXPECT_EQ(c.taken, console_read_line(buf));
    EXPECT_EQ(c.want, buf);
  }
}

// A key pressed on a UTF-8 console may be several bytes: it is read whole
// and echoed as typed, and the next key is the next character.
TEST(ConsoleReadKey, OnAUtf8ConsoleTakesAWholeCharacter) {
  ScopedEncoding chosen(ConsoleEncoding::Utf8);
  ConsoleCapture cap("はy");
  EXPECT_EQ(0xE3, console_read_key());
  EXPECT_EQ('y', console_read_key());
  EXPECT_EQ(-1, console_read_key());
  EXPECT_EQ("はy", cap.out());
}

