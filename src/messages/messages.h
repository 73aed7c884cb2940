// Every text the program shows on the console, in Japanese (the Shift_JIS
// bytes the old tool printed) and in English, one entry each: the same
// lines, in the same order, with the same placeholders. Plain data, so any
// host or shell can list and print them; the Japanese text of each entry is
// in the comment above it.
#pragma once

#include <string_view>

namespace msg {

// Pairs each console message in two languages and picks one of them when the message is used, not
// when it is defined. The entries are compile-time constants; the one thing that changes at run
// time is the language setting, which a Text reads through language() each time it is converted or
// its data() is taken. Text already converted keeps its language, so set_language has to run
// before the first message is made. Code that prints names an entry directly, while code that
// lists or compares messages walks CATALOGUE, which reaches the same objects by pointer. A new
// message therefore needs both a definition and a row there.
enum class Language { JAPANESE, ENGLISH };

// The console's language, chosen once at start; Japanese until then.
void set_language(Language language);
// Declared ahead of Text because the inline members of Text call it, and a free function must be
// known before such a body uses it. It returns one plain variable held in language.cpp, shared by
// the whole program, so every source file that includes this header sees the same choice. That
// variable is neither atomic nor locked: a call to set_language must not overlap with a read from
// another thread, and converting a Text to a string_view counts as such a read.
Language language();

// An aggregate of two views with no constructor, filled by position: the Japanese string first,
// the English second. Both members have the same type, so swapped strings would compile and simply
// show the wrong language. The entries view string literals, which live as long as the program, so
// a view taken from one can be kept without copying. Line ends belong to the entry, not to the
// printer: most carry their own, OPEN_FAILED and FAULT_LINE have none because more text follows,
// and the SOLVE_PROGRESS entries end in a carriage return so that the next one overwrites them.
struct Text {
  // Held as raw bytes, mostly written as hex escapes, so the encoding of the source file does not
  // matter. A hex escape swallows every hex digit that follows it, which is why literals are split
  // in places: "\x83" "C" is two bytes, while "\x83C" would be one escape with the value 0x83C,
  // too large for a char. "\x83t" needs no split, since t is not a hex digit. The second byte of a
  // Shift_JIS character can equal an ASCII letter or the backslash, written \x5C here, so code
  // that searches these bytes for such characters must step by whole characters.
  std::string_view ja;  // Shift_JIS
  // Placeholders are matched to arguments by position, so both strings need the same conversions
  // in the same order, whatever word order would read best. SOLVE_PROGRESS_CONFLICTS has %d, %d,
  // %ld and %.1f in both, so one call passing int, int, long and double serves either language; a
  // %d in place of %ld in just one of them would be undefined behaviour in that language alone.
  // Limits are spelled out as digits too, such as 1000 cells, 50 numbers or 32 colours, and
  // nothing here ties them to the code that enforces them: a changed limit means editing both
  // strings.
  std::string_view en;  // ASCII
  // Takes the language as an argument and ignores the console's setting, so both versions of an
  // entry can be read side by side without calling set_language. The conversion operator and
  // data() both go through here, which keeps the choice in one place. The test is for ENGLISH
  // alone and everything else gets ja: a third Language value would show Japanese without any
  // complaint from the compiler until this line and the struct are extended. The result is a view
  // of the stored literal, so nothing is allocated.
  std::string_view in(Language l) const {
    return l == Language::ENGLISH ? en : ja;
  }
  // In the console's language, where a text is printed or kept.
  operator std::string_view() const { return in(language()); }
  const char* data() const { return in(language()).data(); }
};


// ファイルが開けません
inline constexpr Text OPEN_FAILED = {
    "\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1",
    "Cannot open the file"};

// ファイルの内容が違うようです
inline constexpr Text CONTENT_WRONG = {
    "\x83t\x83@\x83" "C\x83\x8B\x82\xCC\x93\xE0\x97" "e\x82\xAA\x88\xE1\x82\xA4\x82\xE6\x82\xA4\x82\xC5\x82\xB7",
    "The contents of the file look wrong"};
// The same as a line of its own.
inline constexpr Text CONTENT_WRONG_LINE = {
    "\x83t\x83@\x83" "C\x83\x8B\x82\xCC\x93\xE0\x97" "e\x82\xAA\x88\xE1\x82\xA4\x82\xE6\x82\xA4\x82\xC5\x82\xB7\n",
    "The contents of the file look wrong\n"};

// ファイルが書き込めません
inline constexpr Text WRITE_FAILED = {
    "\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1",
    "Cannot write the file"};

// 扱うファイルが多すぎます。\n
inline constexpr Text TOO_MANY_FILES = {
    "\x88\xB5\x82\xA4\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x91\xBD\x82\xB7\x82\xAC\x82\xDC\x82\xB7\x81" "B\n",
    "Too many files.\n"};

// ファイル:%s\n
inline constexpr Text FILE_NAME = {
    "\x83t\x83@\x83" "C\x83\x8B:%s\n",
    "File: %s\n"};

// 問題のサイズ:横 %d   縦 %d\n
inline constexpr Text PUZZLE_SIZE = {
    "\x96\xE2\x91\xE8\x82\xCC\x83T\x83" "C\x83Y:\x89\xA1 %d   \x8F" "c %d\n",
    "Puzzle size: width %d   height %d\n"};

// 問題にミスがあります。変換作業を中止します。\n
inline constexpr Text CLUE_SUMS_DIFFER = {
    "\x96\xE2\x91\xE8\x82\xC9\x83~\x83X\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81" "B\x95\xCF\x8A\xB7\x8D\xEC\x8B\xC6\x82\xF0\x92\x86\x8E~\x82\xB5\x82\xDC\x82\xB7\x81" "B\n",
    "The puzzle has a mistake: its row and column clues differ. Conversion stopped.\n"};

// 余分なスペースをカットしました。\n
inline constexpr Text TRIMMED_TO_FIT = {
    "\x97]\x95\xAA\x82\xC8\x83X\x83y\x81[\x83X\x82\xF0\x83J\x83" "b\x83g\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81" "B\n",
    "Cut away the blank margins.\n"};

// 大きすぎるので９０度回転しました。\n
inline constexpr Text ROTATED_TO_FIT = {
    "\x91\xE5\x82\xAB\x82\xB7\x82\xAC\x82\xE9\x82\xCC\x82\xC5\x82X\x82O\x93x\x89\xF1\x93]\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81" "B\n",
    "Too large, so turned 90 degrees.\n"};

// 大きすぎて ZOKAN.EXE で使えません。\n
inline constexpr Text TOO_LARGE = {
    "\x91\xE5\x82\xAB\x82\xB7\x82\xAC\x82\xC4 ZOKAN.EXE \x82\xC5\x8Eg\x82\xA6\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "Too large for ZOKAN.EXE.\n"};

// 注意：大きすぎて ZOKAN.EXE で使えません。\n
inline constexpr Text TOO_LARGE_WARNING = {
    "\x92\x8D\x88\xD3\x81" "F\x91\xE5\x82\xAB\x82\xB7\x82\xAC\x82\xC4 ZOKAN.EXE \x82\xC5\x8Eg\x82\xA6\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "Warning: too large for ZOKAN.EXE.\n"};

// ヒントを入力してください。(最大全角２４文字)\n
inline constexpr Text HINT_PROMPT = {
    "\x83q\x83\x93\x83g\x82\xF0\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81" "B(\x8D\xC5\x91\xE5\x91S\x8Ap\x82Q\x82S\x95\xB6\x8E\x9A)\n",
    "Type a hint, please. (at most 24 full-width or 48 ASCII characters)\n"};

// ヒント：%s\n
inline constexpr Text HINT_SHOWN = {
    "\x83q\x83\x93\x83g\x81" "F%s\n",
    "Hint: %s\n"};

// サポートしていないファイルです。\n
inline constexpr Text UNSUPPORTED = {
    "\x83T\x83|\x81[\x83g\x82\xB5\x82\xC4\x82\xA2\x82\xC8\x82\xA2\x83t\x83@\x83" "C\x83\x8B\x82\xC5\x82\xB7\x81" "B\n",
    "This kind of file is not supported.\n"};

// 同名のファイルがあります。上書きしていいですか？(Y/N)
inline constexpr Text OVERWRITE_QUESTION = {
    "\x93\xAF\x96\xBC\x82\xCC\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81" "B\x8F\xE3\x8F\x91\x82\xAB\x82\xB5\x82\xC4\x82\xA2\x82\xA2\x82\xC5\x82\xB7\x82\xA9\x81H(Y/N)",
    "A file of the same name exists. Replace it? (Y/N)"};

// 解答ファイル:%s\n
inline constexpr Text ANSWER_FILE = {
    "\x89\xF0\x93\x9A\x83t\x83@\x83" "C\x83\x8B:%s\n",
    "Answer file: %s\n"};

// The usage text: USAGE_HEAD, the line of each format that has a switch (in
// the table of formats), USAGE_TAIL; puts() adds one more line end after it.
inline constexpr Text USAGE_HEAD = {
    "<<< \x82\xCC\x82\xCC\x82\xAE\x82\xE7\x82\xDE\x81@\x83t\x83@\x83" "C\x83\x8B\x83R\x83\x93\x83o\x81[\x83^ Version 1.05 >>>\n"
    "\n"
    "\x82\xA2\x82\xEB\x82\xA2\x82\xEB\x82\xC8 \x82\xCC\x82\xCC\x82\xAE\x82\xE7\x82\xDE \x83t\x83@\x83" "C\x83\x8B\x82\xF0 ZOKAN.EXE \x82\xCC\x83t\x83@\x83" "C\x83\x8B\x82\xC9\x95\xCF\x8A\xB7\x82\xB5\x82\xDC\x82\xB7\x81" "B\n"
    "\x8Eg\x82\xA2\x95\xFB:\n"
    "C:\x5C>MIZUHANE  <\x83I\x83v\x83V\x83\x87\x83\x93\x83X\x83" "C\x83" "b\x83`> \x83t\x83@\x83" "C\x83\x8B\x96\xBC\n"
    "\n"
    "\x83I\x83v\x83V\x83\x87\x83\x93\x83X\x83" "C\x83" "b\x83`:\n",
    "<<< Nonogram file converter Version 1.05 >>>\n"
    "\n"
    "Converts nonogram files of many kinds into files for ZOKAN.EXE.\n"
    "Usage:\n"
    "mizuhane  <switches> file names\n"
    "\n"
    "Switches:\n"};

// FQUIZ テキスト形式でセーブします。 (and the two lines below)
inline constexpr Text USAGE_FQUIZ = {
    "-t\tFQUIZ \x83" "e\x83L\x83X\x83g\x8C`\x8E\xAE\x82\xC5\x83Z\x81[\x83u\x82\xB5\x82\xDC\x82\xB7\x81" "B\n",
    "-t\tSaves in FQUIZ text format.\n"};
// A complete line with its own line end, like the entries on either side of it, so the format
// lines can be joined in any order or left out without breaking the text around them. USAGE_HEAD
// ends with a line end after its heading, so this one starts at the left margin. A tab parts the
// switch from its description. The letter is part of both strings, and nothing here links it to
// the code that reads the switch, so a new letter has to be put in here twice.
inline constexpr Text USAGE_LOGICAID = {
    "-l\tLogicAid\x8C`\x8E\xAE\x82\xC5\x83Z\x81[\x83u\x82\xB5\x82\xDC\x82\xB7\x81" "B\n",
    "-l\tSaves in LogicAid format.\n"};
// Here -h names an output format, not help: the usage text is asked for with -?, listed in
// USAGE_TAIL, or with --help, listed in LONG_OPTIONS. Anyone adding a short help switch has to
// keep clear of this letter.
inline constexpr Text USAGE_HTML = {
    "-h\tHTML\x8C`\x8E\xAE\x82\xC5\x83Z\x81[\x83u\x82\xB5\x82\xDC\x82\xB7\x81" "B\n",
    "-h\tSaves as an HTML page.\n"};

// The adjacent literals join into one string per language, and the single comma after the Japanese
// -? line is what parts the two. Without it the English would be appended to ja and en would be
// left empty, and it would still compile. The text starts at once with a switch because the piece
// before it ends its own line. The second line of -c starts with a tab, so it sits under the
// description and is not taken for a switch. LONG_OPTIONS opens with a line end, which leaves a
// blank line when it follows this text.
inline constexpr Text USAGE_TAIL = {
    "-y\t\x93\xAF\x96\xBC\x82\xCC\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x82\xA0\x82\xC1\x82\xBD\x8F\xEA\x8D\x87\x82\xC9\x8B\xAD\x90\xA7\x93I\x82\xC9\x8F\xE3\x8F\x91\x82\xAB\x82\xB5\x82\xDC\x82\xB7\x81" "B\n"
    "-c\tZOKAN.EXE \x82\xC5\x82\xCD\x91\xE5\x82\xAB\x82\xB7\x82\xAC\x82\xE9\x8F\xEA\x8D\x87\xA4\x8El\x95\xD3\x82\xCC\x97]\x95\xAA\x82\xC8\x83X\x83y\x81[\x83X\x82\xAA\x82\xA0\x82\xEA\x82\xCE\x83J\x83" "b\x83g\x82\xB5\x82\xBD\x82\xE8\xA4\n"
    "\t\x94\xBD\x8E\x9E\x8Cv\x89\xF1\x82\xE8\x82\xC9\x82X\x82O\x93x\x89\xF1\x93]\x82\xB5\x82\xC4\x82\xDD\x82\xDC\x82\xB7\x81" "B\x82\xBB\x82\xEA\x82\xC5\x82\xE0\x8Eg\x82\xA6\x82\xC8\x82\xA2\x8F\xEA\x8D\x87\x82\xCD\x83Z\x81[\x83u\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x81" "B\n"
    "-n\t\x83q\x83\x93\x83g\x82\xAA\x96\xB3\x82\xA9\x82\xC1\x82\xBD\x8F\xEA\x8D\x87\x82\xCC\x83q\x83\x93\x83g\x93\xFC\x97\xCD\x82\xF0\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x81" "B\n"
    "-a\t\x89\xF0\x93\x9A\x82\xAA\x82\xA0\x82\xE9\x8F\xEA\x8D\x87\x82\xC9\x89\xF0\x93\x9A\x83t\x83@\x83" "C\x83\x8B\x82\xF0\x8D\xEC\x82\xE8\x82\xDC\x82\xB7\x81" "B\n"
    "-s\t\x8El\x95\xD3\x82\xCC\x97]\x95\xAA\x82\xC8\x83X\x83y\x81[\x83X\x82\xAA\x82\xA0\x82\xE9\x8F\xEA\x8D\x87\x81" "A\x83J\x83" "b\x83g\x82\xB5\x82\xDC\x82\xB7\x81" "B\n"
    "-r\t\x96\xE2\x91\xE8\x82\xF0\x94\xBD\x8E\x9E\x8Cv\x89\xF1\x82\xE8\x82\xC9\x82X\x82O\x93x\x89\xF1\x93]\x82\xB5\x82\xDC\x82\xB7\x81" "B\n"
    "-?\t\x82\xB1\x82\xCC\x95\xB6\x82\xF0\x95\x5C\x8E\xA6\x82\xB5\x82\xDC\x82\xB7\x81" "B\n",
    "-y\tReplaces a file of the same name without asking.\n"
    "-c\tWhen the puzzle is too large for ZOKAN.EXE, cuts blank margins or\n"
    "\tturns it 90 degrees to the left; if it still does not fit, saves nothing.\n"
    "-n\tAsks for no hint when the file has none.\n"
    "-a\tWrites an answer file when the solution is known.\n"
    "-s\tCuts blank margins.\n"
    "-r\tTurns the puzzle 90 degrees counter-clockwise.\n"
    "-?\tShows this text.\n"};


// ---- Command line

// 不明なオプションです:%s\n
inline constexpr Text UNKNOWN_OPTION = {
    "\x95s\x96\xBE\x82\xC8\x83I\x83v\x83V\x83\x87\x83\x93\x82\xC5\x82\xB7:%s\n",
    "Unknown option: %s\n"};

// その形式には変換できません:%s\n
inline constexpr Text UNKNOWN_FORMAT = {
    "\x82\xBB\x82\xCC\x8C`\x8E\xAE\x82\xC9\x82\xCD\x95\xCF\x8A\xB7\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1:%s\n",
    "Cannot convert to that format: %s\n"};

// その文字コードは使えません:%s\n
inline constexpr Text UNKNOWN_ENCODING = {
    "\x82\xBB\x82\xCC\x95\xB6\x8E\x9A\x83R\x81[\x83h\x82\xCD\x8Eg\x82\xA6\x82\xDC\x82\xB9\x82\xF1:%s\n",
    "Unknown encoding: %s\n"};

// 秒数が正しくありません:%s\n
inline constexpr Text BAD_TIMEOUT = {
    "\x95" "b\x90\x94\x82\xAA\x90\xB3\x82\xB5\x82\xAD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1:%s\n",
    "Not a number of seconds: %s\n"};

// 使い方は mizuhane --help で表示します。\n
inline constexpr Text SEE_HELP = {
    "\x8Eg\x82\xA2\x95\xFB\x82\xCD mizuhane --help \x82\xC5\x95\x5C\x8E\xA6\x82\xB5\x82\xDC\x82\xB7\x81" "B\n",
    "mizuhane --help shows how to use it.\n"};

// A plain view, not a Text, because the same ASCII line serves both languages; for that reason it
// has no row in CATALOGUE, whose rows point to Text objects, and a walk over the catalogue does
// not meet it. The number is also written out in the Japanese and in the English string of
// USAGE_HEAD, so a new version means three edits in this header. The line end is included:
// printing it with puts, which adds another, would leave a blank line after it.
inline constexpr std::string_view VERSION = "mizuhane 1.05\n";

// The long options, after the usage text in --help:
// 長いオプション: / --to=形式 指定した形式でセーブします。/ --solve 解答の無い問題を
// 解いて解答を作ります。/ --check 問題を解いて、解がひとつだけかを調べます。何も
// セーブしません。/ --timeout=秒 一問を解く時間の上限です。(初期値 60 秒) /
// --threads=数 一問を同時に解く数の上限です。(初期値 コア数と 4 の小さい方) /
// --show 問題を画面にも表示します。/ -R, --recursive フォルダの中のファイルもすべて
// 変換します。/ -o フォルダ, --output-dir=フォルダ 指定したフォルダにセーブします。/
// -q, --quiet 失敗とまとめだけを表示します。/ -v, --verbose 読めなかった理由も
// くわしく表示します。/ --report=ファイル 結果を CSV か JSON のファイルにまとめます。/
// --from=形式 - (標準入力) の形式を指定します。/ --encoding=utf-8|sjis 画面の文字コードを指定
// します。/ --lang=ja|en 画面の言語を指定します。/ --help この文を表示します。/
// --version バージョンを表示します。/
// -- これより後はすべてファイル名です。
inline constexpr Text LONG_OPTIONS = {
    "\n\x92\xB7\x82\xA2\x83I\x83v\x83V\x83\x87\x83\x93:\n"
    "--to=\x8C`\x8E\xAE\t\x8Ew\x92\xE8\x82\xB5\x82\xBD\x8C`\x8E\xAE\x82\xC5\x83Z\x81[\x83u\x82\xB5\x82\xDC\x82\xB7\x81" "B\n"
    "--solve\t\x89\xF0\x93\x9A\x82\xCC\x96\xB3\x82\xA2\x96\xE2\x91\xE8\x82\xF0\x89\xF0\x82\xA2\x82\xC4\x89\xF0\x93\x9A\x82\xF0\x8D\xEC\x82\xE8\x82\xDC\x82\xB7\x81" "B\n"
    "--check\t\x96\xE2\x91\xE8\x82\xF0\x89\xF0\x82\xA2\x82\xC4\x81" "A\x89\xF0\x82\xAA\x82\xD0\x82\xC6\x82\xC2\x82\xBE\x82\xAF\x82\xA9\x82\xF0\x92\xB2\x82\xD7\x82\xDC\x82\xB7\x81" "B\x89\xBD\x82\xE0\x83Z\x81[\x83u\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x81" "B\n"
    "--timeout=\x95" "b\t\x88\xEA\x96\xE2\x82\xF0\x89\xF0\x82\xAD\x8E\x9E\x8A\xD4\x82\xCC\x8F\xE3\x8C\xC0\x82\xC5\x82\xB7\x81" "B(\x8F\x89\x8A\xFA\x92l 60 \x95" "b)\n"
    "--threads=\x90\x94\t\x88\xEA\x96\xE2\x82\xF0\x93\xAF\x8E\x9E\x82\xC9\x89\xF0\x82\xAD\x90\x94\x82\xCC\x8F\xE3\x8C\xC0\x82\xC5\x82\xB7\x81" "B(\x8F\x89\x8A\xFA\x92l \x83R\x83" "A\x90\x94\x82\xC6 4 \x82\xCC\x8F\xAC\x82\xB3\x82\xA2\x95\xFB)\n"
    "--show\t\x96\xE2\x91\xE8\x82\xF0\x89\xE6\x96\xCA\x82\xC9\x82\xE0\x95\x5C\x8E\xA6\x82\xB5\x82\xDC\x82\xB7\x81" "B\n"
    "-R, --recursive\t\x83t\x83H\x83\x8B\x83_\x82\xCC\x92\x86\x82\xCC\x83t\x83@\x83" "C\x83\x8B\x82\xE0\x82\xB7\x82\xD7\x82\xC4\x95\xCF\x8A\xB7\x82\xB5\x82\xDC\x82\xB7\x81" "B\n"
    "-o \x83t\x83H\x83\x8B\x83_, --output-dir=\x83t\x83H\x83\x8B\x83_\t\x8Ew\x92\xE8\x82\xB5\x82\xBD\x83t\x83H\x83\x8B\x83_\x82\xC9\x83Z\x81[\x83u\x82\xB5\x82\xDC\x82\xB7\x81" "B\n"
    "-q, --quiet\t\x8E\xB8\x94s\x82\xC6\x82\xDC\x82\xC6\x82\xDF\x82\xBE\x82\xAF\x82\xF0\x95\x5C\x8E\xA6\x82\xB5\x82\xDC\x82\xB7\x81" "B\n"
    "-v, --verbose\t\x93\xC7\x82\xDF\x82\xC8\x82\xA9\x82\xC1\x82\xBD\x97\x9D\x97R\x82\xE0\x82\xAD\x82\xED\x82\xB5\x82\xAD\x95\x5C\x8E\xA6\x82\xB5\x82\xDC\x82\xB7\x81" "B\n"
    "--report=\x83t\x83@\x83" "C\x83\x8B\t\x8C\x8B\x89\xCA\x82\xF0 CSV \x82\xA9 JSON \x82\xCC\x83t\x83@\x83" "C\x83\x8B\x82\xC9\x82\xDC\x82\xC6\x82\xDF\x82\xDC\x82\xB7\x81" "B\n"
    "--from=\x8C`\x8E\xAE\t- (\x95W\x8F\x80\x93\xFC\x97\xCD) \x82\xCC\x8C`\x8E\xAE\x82\xF0\x8Ew\x92\xE8\x82\xB5\x82\xDC\x82\xB7\x81" "B\n"
    "--encoding=utf-8|sjis\t\x89\xE6\x96\xCA\x82\xCC\x95\xB6\x8E\x9A\x83R\x81[\x83h\x82\xF0\x8Ew\x92\xE8\x82\xB5\x82\xDC\x82\xB7\x81" "B\n"
    "--lang=ja|en\t\x89\xE6\x96\xCA\x82\xCC\x8C\xBE\x8C\xEA\x82\xF0\x8Ew\x92\xE8\x82\xB5\x82\xDC\x82\xB7\x81" "B\n"
    "--help\t\x82\xB1\x82\xCC\x95\xB6\x82\xF0\x95\x5C\x8E\xA6\x82\xB5\x82\xDC\x82\xB7\x81" "B\n"
    "--version\t\x83o\x81[\x83W\x83\x87\x83\x93\x82\xF0\x95\x5C\x8E\xA6\x82\xB5\x82\xDC\x82\xB7\x81" "B\n"
    "--\t\x82\xB1\x82\xEA\x82\xE6\x82\xE8\x8C\xE3\x82\xCD\x82\xB7\x82\xD7\x82\xC4\x83t\x83@\x83" "C\x83\x8B\x96\xBC\x82\xC5\x82\xB7\x81" "B\n",
    "\nLong options:\n"
    "--to=FORMAT\tSaves in the format named.\n"
    "--solve\tSolves a puzzle that has no answer and writes the answer.\n"
    "--check\tSolves the puzzle to see whether it has exactly one solution. Saves nothing.\n"
    "--timeout=SECONDS\tThe time one puzzle may take to solve. (60 seconds unless given)\n"
    "--threads=N\tHow many solvers may work on one puzzle at once. (the smaller of the cores and 4 unless given)\n"
    "--show\tShows the puzzle on the screen as well.\n"
    "-R, --recursive\tConverts every file in the folders named, and in theirs.\n"
    "-o FOLDER, --output-dir=FOLDER\tSaves into the folder named.\n"
    "-q, --quiet\tShows only failures and the summary.\n"
    "-v, --verbose\tAlso shows in detail why a file could not be read.\n"
    "--report=FILE\tSums up the results in a CSV or JSON file.\n"
    "--from=FORMAT\tThe format of - (standard input).\n"
    "--encoding=utf-8|sjis\tThe character encoding of the screen.\n"
    "--lang=ja|en\tThe language of the screen.\n"
    "--help\tShows this text.\n"
    "--version\tShows the version.\n"
    "--\tEverything after this is a file name.\n"};

// 形式: (the --to= names follow)
inline constexpr Text FORMAT_LIST = {
    "\n\x8C`\x8E\xAE:",
    "\nFormats:"};


// ---- Solving

// 解を求めました。解はひとつです。\n
inline constexpr Text SOLVED = {
    "\x89\xF0\x82\xF0\x8B\x81\x82\xDF\x82\xDC\x82\xB5\x82\xBD\x81" "B\x89\xF0\x82\xCD\x82\xD0\x82\xC6\x82\xC2\x82\xC5\x82\xB7\x81" "B\n",
    "Solved: the solution is unique.\n"};

// 解が複数あるので、解答なしで変換します。\n
inline constexpr Text SOLVE_SEVERAL = {
    "\x89\xF0\x82\xAA\x95\xA1\x90\x94\x82\xA0\x82\xE9\x82\xCC\x82\xC5\x81" "A\x89\xF0\x93\x9A\x82\xC8\x82\xB5\x82\xC5\x95\xCF\x8A\xB7\x82\xB5\x82\xDC\x82\xB7\x81" "B\n",
    "Several solutions: converted without the answer.\n"};

// ヒントが矛盾していて、解がありません。\n
inline constexpr Text SOLVE_NONE = {
    "\x83q\x83\x93\x83g\x82\xAA\x96\xB5\x8F\x82\x82\xB5\x82\xC4\x82\xA2\x82\xC4\x81" "A\x89\xF0\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "The clues contradict each other: there is no solution.\n"};

// 時間内に解けませんでした。解答なしで変換します。\n
inline constexpr Text SOLVE_GAVE_UP = {
    "\x8E\x9E\x8A\xD4\x93\xE0\x82\xC9\x89\xF0\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81" "B\x89\xF0\x93\x9A\x82\xC8\x82\xB5\x82\xC5\x95\xCF\x8A\xB7\x82\xB5\x82\xDC\x82\xB7\x81" "B\n",
    "Not solved in time: converted without the answer.\n"};

// 判定:解はひとつで、列ごとの推理だけで解けます。\n
inline constexpr Text CHECK_LINE_SOLVABLE = {
    "\x94\xBB\x92\xE8:\x89\xF0\x82\xCD\x82\xD0\x82\xC6\x82\xC2\x82\xC5\x81" "A\x97\xF1\x82\xB2\x82\xC6\x82\xCC\x90\x84\x97\x9D\x82\xBE\x82\xAF\x82\xC5\x89\xF0\x82\xAF\x82\xDC\x82\xB7\x81" "B\n",
    "Verdict: one solution, found line by line alone.\n"};

// 判定:解はひとつですが、解くには試しが要ります。\n
inline constexpr Text CHECK_NEEDS_SEARCH = {
    "\x94\xBB\x92\xE8:\x89\xF0\x82\xCD\x82\xD0\x82\xC6\x82\xC2\x82\xC5\x82\xB7\x82\xAA\x81" "A\x89\xF0\x82\xAD\x82\xC9\x82\xCD\x8E\x8E\x82\xB5\x82\xAA\x97v\x82\xE8\x82\xDC\x82\xB7\x81" "B\n",
    "Verdict: one solution, but it takes trial to find.\n"};

// 判定:解が複数あります。\n
inline constexpr Text CHECK_SEVERAL = {
    "\x94\xBB\x92\xE8:\x89\xF0\x82\xAA\x95\xA1\x90\x94\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81" "B\n",
    "Verdict: several solutions.\n"};

// 判定:解がありません。\n
inline constexpr Text CHECK_NONE = {
    "\x94\xBB\x92\xE8:\x89\xF0\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "Verdict: no solution.\n"};

// 判定:時間内に判定できませんでした。\n
inline constexpr Text CHECK_GAVE_UP = {
    "\x94\xBB\x92\xE8:\x8E\x9E\x8A\xD4\x93\xE0\x82\xC9\x94\xBB\x92\xE8\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81" "B\n",
    "Verdict: not decided in time.\n"};

// 絵がただひとつの解です。\n
inline constexpr Text PICTURE_UNIQUE = {
    "\x8AG\x82\xAA\x82\xBD\x82\xBE\x82\xD0\x82\xC6\x82\xC2\x82\xCC\x89\xF0\x82\xC5\x82\xB7\x81" "B\n",
    "The picture is the only solution.\n"};

// 絵のほかにも解があります。\n
inline constexpr Text PICTURE_NOT_UNIQUE = {
    "\x8AG\x82\xCC\x82\xD9\x82\xA9\x82\xC9\x82\xE0\x89\xF0\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81" "B\n",
    "The clues have other solutions than the picture.\n"};

// 絵はヒントに合いません。\n
inline constexpr Text PICTURE_BREAKS_CLUES = {
    "\x8AG\x82\xCD\x83q\x83\x93\x83g\x82\xC9\x8D\x87\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "The picture does not fit the clues.\n"};

// %d 問目\n (the heading of each puzzle of a file that holds several)
inline constexpr Text SET_MEMBER = {
    "%d \x96\xE2\x96\xDA\n",
    "Puzzle %d\n"};

// 解が複数あるので画像にできません。\n
// (en: Several solutions: no picture can be made.)
inline constexpr Text PICTURE_SEVERAL = {
    "\x89\xF0\x82\xAA\x95\xA1\x90\x94\x82\xA0\x82\xE9\x82\xCC\x82\xC5\x89\xE6\x91\x9C\x82\xC9\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "Several solutions: no picture can be made.\n"};

// 時間内に解けなかったので画像にできません。\n
// (en: Not solved in time: no picture can be made.)
inline constexpr Text PICTURE_GAVE_UP = {
    "\x8E\x9E\x8A\xD4\x93\xE0\x82\xC9\x89\xF0\x82\xAF\x82\xC8\x82\xA9\x82\xC1\x82\xBD\x82\xCC\x82\xC5\x89\xE6\x91\x9C\x82\xC9\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "Not solved in time: no picture can be made.\n"};

// ---- Pictures

// 画像が大きすぎます(横 %d 縦 %d ドット)。縦横 1000 ドットまでの絵が読めます。\n
inline constexpr Text PICTURE_TOO_LARGE = {
    "\x89\xE6\x91\x9C\x82\xAA\x91\xE5\x82\xAB\x82\xB7\x82\xAC\x82\xDC\x82\xB7(\x89\xA1 %d \x8F" "c %d \x83h\x83" "b\x83g)\x81" "B\x8F" "c\x89\xA1 1000 \x83h\x83" "b\x83g\x82\xDC\x82\xC5\x82\xCC\x8AG\x82\xAA\x93\xC7\x82\xDF\x82\xDC\x82\xB7\x81" "B\n",
    "The picture is too large (%d by %d dots). Pictures up to 1000 dots a side can be read.\n"};

// 解答が分からないので画像にできません。\n
inline constexpr Text PICTURE_NEEDS_SOLUTION = {
    "\x89\xF0\x93\x9A\x82\xAA\x95\xAA\x82\xA9\x82\xE7\x82\xC8\x82\xA2\x82\xCC\x82\xC5\x89\xE6\x91\x9C\x82\xC9\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "The answer is not known, so no picture can be made.\n"};

// ---- Interchange formats

// ファイルが大きすぎます。\n
inline constexpr Text FILE_TOO_LARGE = {
    "\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x91\xE5\x82\xAB\x82\xB7\x82\xAC\x82\xDC\x82\xB7\x81" "B\n",
    "The file is too large.\n"};

// 縦横１００マスを超える問題は扱えません。\n
inline constexpr Text SIZE_BEYOND_MODEL = {
    "\x8F" "c\x89\xA1\x82P\x82O\x82O\x83}\x83X\x82\xF0\x92\xB4\x82\xA6\x82\xE9\x96\xE2\x91\xE8\x82\xCD\x88\xB5\x82\xA6\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "Puzzles over 100 cells a side are not taken.\n"};

// 縦横１０００マスを超える問題は扱えません。\n (when the other side is not known)
// (en: Puzzles over 1000 cells a side are not taken.)
inline constexpr Text SIDE_BEYOND_MODEL = {
    "\x8F" "c\x89\xA1\x82P\x82O\x82O\x82O\x83}\x83X\x82\xF0\x92\xB4\x82\xA6\x82\xE9\x96\xE2\x91\xE8\x82\xCD\x88\xB5\x82\xA6\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "Puzzles over 1000 cells a side are not taken.\n"};

// 縦横１０００マスを超える問題は扱えません（横 %d 縦 %d）。\n
// (en: Puzzles over 1000 cells a side are not taken (%d wide, %d high).)
inline constexpr Text SIZE_BEYOND_SIDE = {
    "\x8F" "c\x89\xA1\x82P\x82O\x82O\x82O\x83}\x83X\x82\xF0\x92\xB4\x82\xA6\x82\xE9\x96\xE2\x91\xE8\x82\xCD\x88\xB5\x82\xA6\x82\xDC\x82\xB9\x82\xF1\x81i\x89\xA1 %d \x8F" "c %d\x81j\x81" "B\n",
    "Puzzles over 1000 cells a side are not taken (%d wide, %d high).\n"};

// 数字が５０個を超える行か列のある問題は扱えません。\n
inline constexpr Text LIST_BEYOND_MODEL = {
    "\x90\x94\x8E\x9A\x82\xAA\x82T\x82O\x8C\xC2\x82\xF0\x92\xB4\x82\xA6\x82\xE9\x8Ds\x82\xA9\x97\xF1\x82\xCC\x82\xA0\x82\xE9\x96\xE2\x91\xE8\x82\xCD\x88\xB5\x82\xA6\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "Puzzles with more than 50 numbers in a row or column are not taken.\n"};

// カラーの問題（２色以上）は扱えません。\n
inline constexpr Text COLOUR_PUZZLE = {
    "\x83J\x83\x89\x81[\x82\xCC\x96\xE2\x91\xE8\x81i\x82Q\x90" "F\x88\xC8\x8F\xE3\x81j\x82\xCD\x88\xB5\x82\xA6\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "Colour puzzles (two colours or more) are not taken.\n"};

// トリドラーや三角マスの問題は扱えません。\n
inline constexpr Text TRIANGLE_PUZZLE = {
    "\x83g\x83\x8A\x83h\x83\x89\x81[\x82\xE2\x8EO\x8Ap\x83}\x83X\x82\xCC\x96\xE2\x91\xE8\x82\xCD\x88\xB5\x82\xA6\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "Triddlers and puzzles of triangular cells are not taken.\n"};

// 解答の絵と数字が合いません。変換作業を中止します。\n
inline constexpr Text PICTURE_DISAGREES = {
    "\x89\xF0\x93\x9A\x82\xCC\x8AG\x82\xC6\x90\x94\x8E\x9A\x82\xAA\x8D\x87\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81" "B\x95\xCF\x8A\xB7\x8D\xEC\x8B\xC6\x82\xF0\x92\x86\x8E~\x82\xB5\x82\xDC\x82\xB7\x81" "B\n",
    "The answer picture does not match the clues. Conversion stopped.\n"};

// １つのファイルの問題が多すぎます。\n
inline constexpr Text TOO_MANY_PUZZLES = {
    "\x82P\x82\xC2\x82\xCC\x83t\x83@\x83" "C\x83\x8B\x82\xCC\x96\xE2\x91\xE8\x82\xAA\x91\xBD\x82\xB7\x82\xAC\x82\xDC\x82\xB7\x81" "B\n",
    "The file holds too many puzzles.\n"};

// %s に合うファイルがありません。\n
// (en: No file matches %s.)
inline constexpr Text NO_MATCH = {
    "%s \x82\xC9\x8D\x87\x82\xA4\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "No file matches %s.\n"};

// %d 行目 (where a reader stopped, shown with -v before its reason)
// (en: line %d)
inline constexpr Text FAULT_LINE = {
    "%d \x8Ds\x96\xDA",
    "line %d"};

// ---- Batches

// %d 個を変換しました。失敗 %d 個、上書きしなかったもの %d 個。\n
// (en: %d converted, %d failed, %d declined.)
inline constexpr Text BATCH_SUMMARY = {
    "%d \x8C\xC2\x82\xF0\x95\xCF\x8A\xB7\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81" "B\x8E\xB8\x94s %d \x8C\xC2\x81" "A\x8F\xE3\x8F\x91\x82\xAB\x82\xB5\x82\xC8\x82\xA9\x82\xC1\x82\xBD\x82\xE0\x82\xCC %d \x8C\xC2\x81" "B\n",
    "%d converted, %d failed, %d not replaced.\n"};

// 失敗したファイル:\n (each failed name follows, with its message)
// (en: Failed:)
inline constexpr Text BATCH_FAILED = {
    "\x8E\xB8\x94s\x82\xB5\x82\xBD\x83t\x83@\x83" "C\x83\x8B:\n",
    "Failed:\n"};

// %s はフォルダです。-R を付けると中のファイルを変換します。\n
// (en: %s is a folder: -R converts the files in it.)
inline constexpr Text IS_FOLDER = {
    "%s \x82\xCD\x83t\x83H\x83\x8B\x83_\x82\xC5\x82\xB7\x81" "B-R \x82\xF0\x95t\x82\xAF\x82\xE9\x82\xC6\x92\x86\x82\xCC\x83t\x83@\x83" "C\x83\x8B\x82\xF0\x95\xCF\x8A\xB7\x82\xB5\x82\xDC\x82\xB7\x81" "B\n",
    "%s is a folder: -R converts the files in it.\n"};

// %s には変換できるファイルがありません。\n
// (en: %s holds no file to convert.)
inline constexpr Text NOTHING_INSIDE = {
    "%s \x82\xC9\x82\xCD\x95\xCF\x8A\xB7\x82\xC5\x82\xAB\x82\xE9\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "%s holds no file to convert.\n"};

// レポートの形式が分かりません（.csv か .json にしてください）:%s\n
// (en: Unknown report format (use .csv or .json): %s)
inline constexpr Text BAD_REPORT = {
    "\x83\x8C\x83|\x81[\x83g\x82\xCC\x8C`\x8E\xAE\x82\xAA\x95\xAA\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81i.csv \x82\xA9 .json \x82\xC9\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81j:%s\n",
    "Unknown report format (use .csv or .json): %s\n"};

// %d / %d 個  %d 秒  毎秒 %d 個 (the batch's progress line on a terminal)
// (en: %d / %d files  %d s  %d a second)
inline constexpr Text BATCH_PROGRESS = {
    "%d / %d \x8C\xC2  %d \x95" "b  \x96\x88\x95" "b %d \x8C\xC2",
    "%d / %d files  %d s  %d a second"};

// フォルダの外を指す名前なので取り出しません。\n (an archive's member)
// (en: Its name points outside the folder: not taken out.)
inline constexpr Text MEMBER_UNSAFE_PATH = {
    "\x83t\x83H\x83\x8B\x83_\x82\xCC\x8AO\x82\xF0\x8Ew\x82\xB7\x96\xBC\x91O\x82\xC8\x82\xCC\x82\xC5\x8E\xE6\x82\xE8\x8Fo\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "Its name points outside the folder: not taken out.\n"};

// 圧縮率が高すぎるので取り出しません。\n
// (en: Packed too tightly to be a puzzle: not taken out.)
inline constexpr Text MEMBER_EXPANSION = {
    "\x88\xB3\x8Fk\x97\xA6\x82\xAA\x8D\x82\x82\xB7\x82\xAC\x82\xE9\x82\xCC\x82\xC5\x8E\xE6\x82\xE8\x8Fo\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "Packed too tightly to be a puzzle: not taken out.\n"};

// 書庫のファイルが多すぎます。\n
// (en: The archive holds too many files.)
inline constexpr Text ARCHIVE_TOO_MANY = {
    "\x8F\x91\x8C\xC9\x82\xCC\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x91\xBD\x82\xB7\x82\xAC\x82\xDC\x82\xB7\x81" "B\n",
    "The archive holds too many files.\n"};

// レポート %s が書き込めません。\n
// (en: The report %s cannot be written.)
inline constexpr Text REPORT_FAILED = {
    "\x83\x8C\x83|\x81[\x83g %s \x82\xAA\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "The report %s cannot be written.\n"};

// %s にはフォルダ名が要ります。\n
// (en: %s needs a folder name.)
inline constexpr Text NEEDS_FOLDER = {
    "%s \x82\xC9\x82\xCD\x83t\x83H\x83\x8B\x83_\x96\xBC\x82\xAA\x97v\x82\xE8\x82\xDC\x82\xB7\x81" "B\n",
    "%s needs a folder name.\n"};

// - で標準入力を読むには --from=形式 が要ります。\n
// (en: - reads standard input only with --from=FORMAT.)
inline constexpr Text NEEDS_FROM = {
    "- \x82\xC5\x95W\x8F\x80\x93\xFC\x97\xCD\x82\xF0\x93\xC7\x82\xDE\x82\xC9\x82\xCD --from=\x8C`\x8E\xAE \x82\xAA\x97v\x82\xE8\x82\xDC\x82\xB7\x81" "B\n",
    "- reads standard input only with --from=FORMAT.\n"};

// ---- A run's own files

// %s は入力ファイル %s と同じなので、書き込みません。\n
// (en: %s is the input file %s: not written.)
inline constexpr Text CLASH_WITH_INPUT = {
    "%s \x82\xCD\x93\xFC\x97\xCD\x83t\x83@\x83" "C\x83\x8B %s \x82\xC6\x93\xAF\x82\xB6\x82\xC8\x82\xCC\x82\xC5\x81" "A\x8F\x91\x82\xAB\x8D\x9E\x82\xDD\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "%s is the input file %s: not written.\n"};

// %s は %s から書き込んだファイルと同じなので、書き込みません。\n
// (en: %s is the file written from %s in this run: not written.)
inline constexpr Text CLASH_WITH_OUTPUT = {
    "%s \x82\xCD %s \x82\xA9\x82\xE7\x8F\x91\x82\xAB\x8D\x9E\x82\xF1\x82\xBE\x83t\x83@\x83" "C\x83\x8B\x82\xC6\x93\xAF\x82\xB6\x82\xC8\x82\xCC\x82\xC5\x81" "A\x8F\x91\x82\xAB\x8D\x9E\x82\xDD\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "%s is the file written from %s in this run: not written.\n"};


// ---- Language and the typed hint

// その言語は使えません:%s\n
inline constexpr Text UNKNOWN_LANGUAGE = {
    "\x82\xBB\x82\xCC\x8C\xBE\x8C\xEA\x82\xCD\x8Eg\x82\xA6\x82\xDC\x82\xB9\x82\xF1:%s\n",
    "Unknown language: %s\n"};

// ヒントに Shift_JIS で書けない文字があります。もう一度入力してください。\n
// (the prompt follows again)
inline constexpr Text HINT_NOT_SJIS = {
    "\x83q\x83\x93\x83g\x82\xC9 Shift_JIS \x82\xC5\x8F\x91\x82\xAF\x82\xC8\x82\xA2\x95\xB6\x8E\x9A\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81" "B\x82\xE0\x82\xA4\x88\xEA\x93x\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81" "B\n",
    "The hint has a character that Shift_JIS cannot hold. Please type it again.\n"};

// ---- Colour puzzles

// この形式は白黒の問題だけを書けます。カラーの問題は書けません。\n
inline constexpr Text COLOUR_NOT_WRITTEN = {
    "\x82\xB1\x82\xCC\x8C`\x8E\xAE\x82\xCD\x94\x92\x8D\x95\x82\xCC\x96\xE2\x91\xE8\x82\xBE\x82\xAF\x82\xF0\x8F\x91\x82\xAF\x82\xDC\x82\xB7\x81" "B\x83J\x83\x89\x81[\x82\xCC\x96\xE2\x91\xE8\x82\xCD\x8F\x91\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x81" "B\n",
    "This format holds black and white puzzles only: a colour puzzle cannot "
    "be written in it.\n"};

// 色が多すぎます（背景を含めて３２色まで）。\n
inline constexpr Text TOO_MANY_COLOURS = {
    "\x90" "F\x82\xAA\x91\xBD\x82\xB7\x82\xAC\x82\xDC\x82\xB7\x81i\x94w\x8Ci\x82\xF0\x8A\xDC\x82\xDF\x82\xC4\x82R\x82Q\x90" "F\x82\xDC\x82\xC5\x81j\x81" "B\n",
    "Too many colours (32 at most, the background counted).\n"};

// ---- The solver's threads, progress, grade and the cells two solutions
// differ in

// スレッド数が正しくありません:%s\n
inline constexpr Text BAD_THREADS = {
    "\x83X\x83\x8C\x83" "b\x83h\x90\x94\x82\xAA\x90\xB3\x82\xB5\x82\xAD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1:%s\n",
    "Not a number of threads: %s\n"};

// 解いています %d/%d マス 深さ %d %.1f 秒\r
inline constexpr Text SOLVE_PROGRESS_DEPTH = {
    "\x89\xF0\x82\xA2\x82\xC4\x82\xA2\x82\xDC\x82\xB7 %d/%d \x83}\x83X \x90[\x82\xB3 %d %.1f \x95" "b\r",
    "Solving %d/%d cells depth %d %.1f s\r"};

// 解いています %d/%d マス 衝突 %ld %.1f 秒\r
inline constexpr Text SOLVE_PROGRESS_CONFLICTS = {
    "\x89\xF0\x82\xA2\x82\xC4\x82\xA2\x82\xDC\x82\xB7 %d/%d \x83}\x83X \x8F\xD5\x93\xCB %ld %.1f \x95" "b\r",
    "Solving %d/%d cells %ld conflicts %.1f s\r"};

// 難しさ:列ごとの推理だけ、%ld 回見直して解けます。\n
inline constexpr Text GRADE_LINES = {
    "\x93\xEF\x82\xB5\x82\xB3:\x97\xF1\x82\xB2\x82\xC6\x82\xCC\x90\x84\x97\x9D\x82\xBE\x82\xAF\x81" "A%ld \x89\xF1\x8C\xA9\x92\xBC\x82\xB5\x82\xC4\x89\xF0\x82\xAF\x82\xDC\x82\xB7\x81" "B\n",
    "Grade: line logic alone, %ld passes over the lines.\n"};

// 難しさ:列ごとの推理と %ld 回の仮置きで解けます。\n
inline constexpr Text GRADE_PROBING = {
    "\x93\xEF\x82\xB5\x82\xB3:\x97\xF1\x82\xB2\x82\xC6\x82\xCC\x90\x84\x97\x9D\x82\xC6 %ld \x89\xF1\x82\xCC\x89\xBC\x92u\x82\xAB\x82\xC5\x89\xF0\x82\xAF\x82\xDC\x82\xB7\x81" "B\n",
    "Grade: line logic with probing, %ld probes.\n"};

// 難しさ:試しが要ります(分岐 %ld 回、衝突 %ld 回)。\n
inline constexpr Text GRADE_SEARCH = {
    "\x93\xEF\x82\xB5\x82\xB3:\x8E\x8E\x82\xB5\x82\xAA\x97v\x82\xE8\x82\xDC\x82\xB7(\x95\xAA\x8A\xF2 %ld \x89\xF1\x81" "A\x8F\xD5\x93\xCB %ld \x89\xF1)\x81" "B\n",
    "Grade: search, %ld branches and %ld conflicts.\n"};

// 見つけた二つの解は %d マス違います(* のマス):\n
inline constexpr Text DIFFERING_MAP = {
    "\x8C\xA9\x82\xC2\x82\xAF\x82\xBD\x93\xF1\x82\xC2\x82\xCC\x89\xF0\x82\xCD %d \x83}\x83X\x88\xE1\x82\xA2\x82\xDC\x82\xB7(* \x82\xCC\x83}\x83X):\n",
    "The two solutions found differ in %d cells (marked *):\n"};

// 見つけた二つの解は %d マス違います(行, 列):\n
inline constexpr Text DIFFERING_LIST = {
    "\x8C\xA9\x82\xC2\x82\xAF\x82\xBD\x93\xF1\x82\xC2\x82\xCC\x89\xF0\x82\xCD %d \x83}\x83X\x88\xE1\x82\xA2\x82\xDC\x82\xB7(\x8Ds, \x97\xF1):\n",
    "The two solutions found differ in %d cells (row, column):\n"};

// ---- The catalogue: every entry above, by name

struct Entry {
  // The identifier of the constant, typed out as a string. The compiler does not compare it with
  // the pointer beside it, so renaming a constant forces a change to the pointer, while an old
  // name here would go on compiling. Names must also stay unique by hand: with two equal ones, a
  // search from the front would find only the first. It is the same in both languages, which makes
  // it a steadier key than the message text.
  std::string_view name;
  // A pointer to the entry, not a view of its text, so the language is still open: a string_view
  // stored here would have to settle on one when the table is built, before set_language can run.
  // Reading through text->in(l) gives either version, and converting *text follows the console's
  // setting at that moment. The entries are inline variables, so each is one object across all
  // source files and its address is the same wherever the table is used. Rows own nothing, and
  // every row below points to a real entry, so a walk needs no null check.
  const Text* text;
};
// Has to stand below the last message, since it takes the address of each one. Its rows follow the
// order of the definitions, which makes a gap easy to spot by eye; that matters because the
// compiler does not notice a forgotten row, and such a message would still print but be missing
// from any listing. The size comes from the rows, so adding one needs no count to be changed, and
// a range-based for covers them all. The table is built at compile time, so it can be read even
// while other globals are being initialised. Finding an entry by name means a search from the
// front, as there is no index. A walk that compares the placeholders of in(Language::JAPANESE) and
// in(Language::ENGLISH) row by row would check the rule that both strings take the same arguments.
inline constexpr Entry CATALOGUE[] = {
    {"OPEN_FAILED", &OPEN_FAILED},
    {"CONTENT_WRONG", &CONTENT_WRONG},
    {"CONTENT_WRONG_LINE", &CONTENT_WRONG_LINE},
    {"WRITE_FAILED", &WRITE_FAILED},
    {"TOO_MANY_FILES", &TOO_MANY_FILES},
    {"FILE_NAME", &FILE_NAME},
    {"PUZZLE_SIZE", &PUZZLE_SIZE},
    {"CLUE_SUMS_DIFFER", &CLUE_SUMS_DIFFER},
    {"TRIMMED_TO_FIT", &TRIMMED_TO_FIT},
    {"ROTATED_TO_FIT", &ROTATED_TO_FIT},
    {"TOO_LARGE", &TOO_LARGE},
    {"TOO_LARGE_WARNING", &TOO_LARGE_WARNING},
    {"HINT_PROMPT", &HINT_PROMPT},
    {"HINT_SHOWN", &HINT_SHOWN},
    {"UNSUPPORTED", &UNSUPPORTED},
    {"OVERWRITE_QUESTION", &OVERWRITE_QUESTION},
    {"ANSWER_FILE", &ANSWER_FILE},
    {"USAGE_HEAD", &USAGE_HEAD},
    {"USAGE_FQUIZ", &USAGE_FQUIZ},
    {"USAGE_LOGICAID", &USAGE_LOGICAID},
    {"USAGE_HTML", &USAGE_HTML},
    {"USAGE_TAIL", &USAGE_TAIL},
    {"UNKNOWN_OPTION", &UNKNOWN_OPTION},
    {"UNKNOWN_FORMAT", &UNKNOWN_FORMAT},
    {"UNKNOWN_ENCODING", &UNKNOWN_ENCODING},
    {"BAD_TIMEOUT", &BAD_TIMEOUT},
    {"SEE_HELP", &SEE_HELP},
    {"LONG_OPTIONS", &LONG_OPTIONS},
    {"FORMAT_LIST", &FORMAT_LIST},
    {"SOLVED", &SOLVED},
    {"SOLVE_SEVERAL", &SOLVE_SEVERAL},
    {"SOLVE_NONE", &SOLVE_NONE},
    {"SOLVE_GAVE_UP", &SOLVE_GAVE_UP},
    {"CHECK_LINE_SOLVABLE", &CHECK_LINE_SOLVABLE},
    {"CHECK_NEEDS_SEARCH", &CHECK_NEEDS_SEARCH},
    {"CHECK_SEVERAL", &CHECK_SEVERAL},
    {"CHECK_NONE", &CHECK_NONE},
    {"CHECK_GAVE_UP", &CHECK_GAVE_UP},
    {"PICTURE_UNIQUE", &PICTURE_UNIQUE},
    {"PICTURE_NOT_UNIQUE", &PICTURE_NOT_UNIQUE},
    {"PICTURE_BREAKS_CLUES", &PICTURE_BREAKS_CLUES},
    {"SET_MEMBER", &SET_MEMBER},
    {"PICTURE_SEVERAL", &PICTURE_SEVERAL},
    {"PICTURE_GAVE_UP", &PICTURE_GAVE_UP},
    {"PICTURE_TOO_LARGE", &PICTURE_TOO_LARGE},
    {"PICTURE_NEEDS_SOLUTION", &PICTURE_NEEDS_SOLUTION},
    {"FILE_TOO_LARGE", &FILE_TOO_LARGE},
    {"SIZE_BEYOND_MODEL", &SIZE_BEYOND_MODEL},
    {"SIDE_BEYOND_MODEL", &SIDE_BEYOND_MODEL},
    {"SIZE_BEYOND_SIDE", &SIZE_BEYOND_SIDE},
    {"LIST_BEYOND_MODEL", &LIST_BEYOND_MODEL},
    {"COLOUR_PUZZLE", &COLOUR_PUZZLE},
    {"TRIANGLE_PUZZLE", &TRIANGLE_PUZZLE},
    {"PICTURE_DISAGREES", &PICTURE_DISAGREES},
    {"TOO_MANY_PUZZLES", &TOO_MANY_PUZZLES},
    {"NO_MATCH", &NO_MATCH},
    {"FAULT_LINE", &FAULT_LINE},
    {"BATCH_SUMMARY", &BATCH_SUMMARY},
    {"BATCH_FAILED", &BATCH_FAILED},
    {"IS_FOLDER", &IS_FOLDER},
    {"NOTHING_INSIDE", &NOTHING_INSIDE},
    {"BAD_REPORT", &BAD_REPORT},
    {"BATCH_PROGRESS", &BATCH_PROGRESS},
    {"MEMBER_UNSAFE_PATH", &MEMBER_UNSAFE_PATH},
    {"MEMBER_EXPANSION", &MEMBER_EXPANSION},
    {"ARCHIVE_TOO_MANY", &ARCHIVE_TOO_MANY},
    {"REPORT_FAILED", &REPORT_FAILED},
    {"NEEDS_FOLDER", &NEEDS_FOLDER},
    {"NEEDS_FROM", &NEEDS_FROM},
    {"CLASH_WITH_INPUT", &CLASH_WITH_INPUT},
    {"CLASH_WITH_OUTPUT", &CLASH_WITH_OUTPUT},
    {"UNKNOWN_LANGUAGE", &UNKNOWN_LANGUAGE},
    {"HINT_NOT_SJIS", &HINT_NOT_SJIS},
    {"COLOUR_NOT_WRITTEN", &COLOUR_NOT_WRITTEN},
    {"TOO_MANY_COLOURS", &TOO_MANY_COLOURS},
    {"BAD_THREADS", &BAD_THREADS},
    {"SOLVE_PROGRESS_DEPTH", &SOLVE_PROGRESS_DEPTH},
    {"SOLVE_PROGRESS_CONFLICTS", &SOLVE_PROGRESS_CONFLICTS},
    {"GRADE_LINES", &GRADE_LINES},
    {"GRADE_PROBING", &GRADE_PROBING},
    {"GRADE_SEARCH", &GRADE_SEARCH},
    {"DIFFERING_MAP", &DIFFERING_MAP},
    {"DIFFERING_LIST", &DIFFERING_LIST},
};

}  // namespace msg
