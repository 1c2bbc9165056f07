/*
 * Feeds terminal bytes to a KeyDecoder and compares the PC keystrokes that come out, each a
 * character code with a scan code. Decode runs a fresh decoder over a list of reads and flattens
 * the result to one string, so a case is only bytes in and text out. The tables share one test
 * body, while two plain tests at the end vary the erase character and step through the wait by
 * hand. An Esc or a UTF-8 lead byte may begin something longer, so the decoder holds it until more
 * bytes or the end of the wait settle it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hosted/keydecoder.h"

namespace {

// Recognised by its content, so a piece made of exactly these six characters cannot be fed as
// input.
constexpr const char* Wait = "<wait>";  // the short wait ran out with nothing more

// Feeds the pieces as separate reads, taking the keystrokes after each byte
// as the keyboard does, and lists them as "character:scan".
std::string Decode(const std::vector<std::string>& pieces, int erase = 0x7F) {
  KeyDecoder decoder;
  // Has to come before the first byte, since it decides whether 0x7F or 0x08 is read as Backspace.
  // With -1, which equals no byte, DEL keeps its own code 127.
  decoder.SetEraseCharacter(erase);
  std::string keys;
  auto takeAll = [&] {
    bios::Keystroke key;
    // One byte can release two keystrokes, hence the loop. For Esc Esc x nothing can be decided
    // until the x, which then gives both 27:0 and 0:45.
    while (decoder.Take(key)) {
      if (!keys.empty()) keys += ' ';
      keys += std::to_string(key.character) + ":" + std::to_string(key.scanCode);
    }
  };
  for (const std::string& piece : pieces) {
    if (piece == Wait) {
      // Settles whatever has begun as it stands: a lone Esc becomes 27:0, and a cut sequence such
      // as Esc [ becomes 0:255. The keys must be taken afterwards, as after a byte.
      decoder.ExpireWait();
      takeAll();
      continue;
    }
    for (char byte : piece) {
      // The cast keeps bytes above 127 in the range 128 to 255 where char is signed, so 0xC3
      // arrives as 195 and not as a negative number.
      decoder.Feed(uint8_t(byte));
      takeAll();
    }
  }
  // Shows that the decoder still waits for more. If no key came out before, the result starts with
  // the blank, which is why the expected text is " (incomplete)".
  if (decoder.Incomplete()) keys += " (incomplete)";
  return keys;
}

struct Case {
  const char* what;
  // One element is one read, so splitting a sequence over several elements checks that the decoder
  // keeps its state between reads.
  std::vector<std::string> pieces;
  const char* keys;
};

class KeyDecoderTest : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTest, GivesThePcKeystrokes) {
  EXPECT_EQ(Decode(GetParam().pieces), GetParam().keys) << GetParam().what;
}

// Plain characters come with scan code 0, Enter and Tab included. NUL is built with std::string(1,
// '\0') because a literal "\0" would convert to an empty string and feed nothing.
INSTANTIATE_TEST_SUITE_P(
    Characters, KeyDecoderTest,
    ::testing::Values(Case{"letters, digits, space", {"aA5 "}, "97:0 65:0 53:0 32:0"},
                      Case{"Enter, Tab, Ctrl+Enter, Ctrl+C", {"\r\t\n\x03"}, "13:0 9:0 10:0 3:0"},
                      Case{"the erase character is Backspace", {"\x7f"}, "8:0"},
                      Case{"NUL is Ctrl+2, scan 3", {std::string(1, '\0')}, "0:3"},
                      Case{"a lone Esc after the wait", {"\x1b", Wait}, "27:0"},
                      Case{"Esc pressed twice", {"\x1b\x1b", Wait}, "27:0 27:0"},
                      Case{"Esc, then after the wait an arrow", {"\x1b", Wait, "\x1b[A"}, "27:0 0:72"}));

// Alt arrives as Esc before the character and comes out as character 0 with the PC's scan code.
// Esc O is ambiguous: it also introduces SS3 sequences, so only the end of the wait makes it
// Alt+Shift+O, scan 24. Literals are split, as in "\x1b" "a", because a hex escape would otherwise
// swallow a following hex digit.
INSTANTIATE_TEST_SUITE_P(
    AltKeys, KeyDecoderTest,
    ::testing::Values(Case{"Alt+x", {"\x1bx"}, "0:45"}, Case{"Alt+Shift+X", {"\x1bX"}, "0:45"},
                      Case{"Alt+A and Alt+Z", {"\x1b" "a\x1bz"}, "0:30 0:44"},
                      Case{"Alt+1, Alt+9, Alt+0", {"\x1b" "1\x1b" "9\x1b" "0"}, "0:120 0:128 0:129"},
                      Case{"Alt+minus, Alt+equals", {"\x1b-\x1b="}, "0:130 0:131"},
                      Case{"Esc and a letter split across reads", {"\x1b", "q"}, "0:16"},
                      Case{"Alt+Shift+O: Esc O and nothing after", {"\x1bO", Wait}, "0:24"},
                      Case{"Alt with a key the PC has no Alt code for", {"\x1b;a"}, "0:255 97:0"},
                      Case{"Alt with a UTF-8 character, read whole", {"\x1b\xc3\xa9" "a"}, "0:255 97:0"}));

// rxvt sends Alt with a key that sends a sequence as Esc before it.
INSTANTIATE_TEST_SUITE_P(
    AltSequences, KeyDecoderTest,
    ::testing::Values(Case{"Alt+F1", {"\x1b\x1b[11~"}, "0:104"}, Case{"Alt+F1 as SS3", {"\x1b\x1bOP"}, "0:104"},
                      Case{"Alt+Up has the PC's code, no row", {"\x1b\x1b[A"}, "0:152"},
                      Case{"Alt wins over rxvt's Shift final", {"\x1b\x1b[11$"}, "0:104"},
                      Case{"split across reads", {"\x1b", "\x1b", "[1", "1~"}, "0:104"},
                      Case{"Esc, then Alt+x", {"\x1b\x1bx"}, "27:0 0:45"},
                      Case{"Esc three times", {"\x1b\x1b\x1b", Wait}, "27:0 27:0 27:0"},
                      Case{"Esc, then Esc O alone", {"\x1b\x1bO", Wait}, "27:0 0:24"},
                      Case{"Alt with the keypad", {"\x1b\x1bOp"}, "0:255"}));

// xterm's modifyOtherKeys (CSI 27 ; modifiers ; character ~) and the CSI u
// form (CSI character ; modifiers u) name a key by its character.
INSTANTIATE_TEST_SUITE_P(
    ModifiedCharacters, KeyDecoderTest,
    ::testing::Values(Case{"Ctrl+a in both forms", {"\x1b[27;5;97~\x1b[97;5u"}, "1:0 1:0"},
                      Case{"split across reads", {"\x1b[27;5", ";97~"}, "1:0"},
                      Case{"a, Shift+a, Alt+a", {"\x1b[97u\x1b[97;2u\x1b[97;3u"}, "97:0 65:0 0:30"},
                      Case{"Ctrl+Shift+A and Ctrl+Alt+a", {"\x1b[65;6u\x1b[97;7u"}, "1:0 0:30"},
                      Case{"Ctrl with Enter, Backspace, Tab", {"\x1b[13;5u\x1b[127;5u\x1b[9;5u"}, "10:0 127:0 0:148"},
                      Case{"Ctrl+2, Ctrl+6, Ctrl+minus, Ctrl+[", {"\x1b[50;5u\x1b[54;5u\x1b[45;5u\x1b[91;5u"},
                           "0:3 30:0 31:0 27:0"},
                      Case{"Ctrl+1, which the PC gives nothing for", {"\x1b[49;5u"}, "0:255"},
                      Case{"Esc, Backspace, Shift+Tab", {"\x1b[27u\x1b[127u\x1b[9;2u"}, "27:0 8:0 0:15"},
                      Case{"e acute; the euro sign", {"\x1b[233u\x1b[8364u"}, "130:0 0:255"},
                      Case{"beyond every character", {"\x1b[99999999;5u"}, "0:255"}));

// F1 to F10 occupy four runs of ten scan codes: plain from 59, Shift from 84, Ctrl from 94 and Alt
// from 104, so Shift+F5 is 84 + 4 = 88. The modifier parameter is 1 plus the bits Shift 1, Alt 2
// and Ctrl 4. Hence 8 means all three and yields Alt's 104, while 6 is Ctrl+Shift, where Ctrl
// wins: F2 gives 94 + 1 = 95.
INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, KeyDecoderTest,
    ::testing::Values(Case{"F1 as SS3, CSI ~ and Linux console", {"\x1bOP\x1b[11~\x1b[[A"}, "0:59 0:59 0:59"},
                      Case{"F2 to F4", {"\x1bOQ\x1bOR\x1bOS"}, "0:60 0:61 0:62"},
                      Case{"F5 to F10", {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"},
                           "0:63 0:64 0:65 0:66 0:67 0:68"},
                      Case{"Shift, Ctrl, Alt with F1", {"\x1b[1;2P\x1b[1;5P\x1b[1;3P"}, "0:84 0:94 0:104"},
                      Case{"Shift, Ctrl, Alt with F10", {"\x1b[21;2~\x1b[21;5~\x1b[21;3~"}, "0:93 0:103 0:113"},
                      Case{"Shift+F5", {"\x1b[15;2~"}, "0:88"},
                      Case{"Alt wins over Ctrl and Shift", {"\x1b[1;8P\x1b[1;6Q"}, "0:104 0:95"},
                      Case{"modifier inside SS3", {"\x1bO5P"}, "0:94"},
                      Case{"rxvt's Shift and Ctrl finals", {"\x1b[11$\x1b[21^"}, "0:84 0:103"},
                      Case{"F11 and F12 have no row", {"\x1b[23~\x1b[24~\x1b[24;2~"}, "0:133 0:134 0:136"}));

// Terminals differ in how they send these keys, so several spellings must reach the same scan
// code. Ctrl has separate codes for some keys, such as 115 for Ctrl+Left, but Ctrl+Ins stays at 82
// like plain Ins. Keypad keys in application mode give characters: Esc O p is 48, the digit 0.
INSTANTIATE_TEST_SUITE_P(
    EditingKeys, KeyDecoderTest,
    ::testing::Values(Case{"arrows, both forms", {"\x1b[A\x1bOB\x1b[C\x1bOD"}, "0:72 0:80 0:77 0:75"},
                      Case{"Home in every form", {"\x1b[1~\x1b[H\x1bOH\x1b[7~"}, "0:71 0:71 0:71 0:71"},
                      Case{"End in every form", {"\x1b[4~\x1b[F\x1bOF\x1b[8~"}, "0:79 0:79 0:79 0:79"},
                      Case{"PgUp, PgDn, Ins, Del", {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~"}, "0:73 0:81 0:82 0:83"},
                      Case{"Shift+Tab", {"\x1b[Z"}, "0:15"},
                      Case{"Ctrl+Left, Right, Home, End", {"\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F"},
                           "0:115 0:116 0:119 0:117"},
                      Case{"Ctrl+PgUp, PgDn, Ins", {"\x1b[5;5~\x1b[6;5~\x1b[2;5~"}, "0:132 0:118 0:82"},
                      Case{"rxvt's Ctrl forms", {"\x1b[5^\x1bOd"}, "0:132 0:115"},
                      Case{"Shift leaves an arrow as it is", {"\x1b[1;2A\x1b[a"}, "0:72 0:72"},
                      Case{"Alt+Up has the PC's code, no row", {"\x1b[1;3A"}, "0:152"},
                      Case{"keypad in application mode", {"\x1bOM\x1bOp\x1bOk\x1bOy"}, "13:0 48:0 43:0 57:0"}));

// Characters are translated to code page 437, where e acute is 130 and a no-break space 255. One
// that the page lacks is still consumed to its last byte and gives a single 0:255, which the
// following "a" proves. A lead byte whose continuation does not come passes through unchanged, so
// 0xC3 becomes 195.
INSTANTIATE_TEST_SUITE_P(
    Utf8, KeyDecoderTest,
    ::testing::Values(Case{"e acute is 130", {"\xc3\xa9"}, "130:0"},
                      Case{"C cedilla, sharp s, no-break space", {"\xc3\x87\xc3\x9f\xc2\xa0"}, "128:0 225:0 255:0"},
                      Case{"a box-drawing character", {"\xe2\x96\x91"}, "176:0"},
                      Case{"the euro sign is not in the code page", {"\xe2\x82\xac" "a"}, "0:255 97:0"},
                      Case{"a four-byte character, read whole", {"\xf0\x9f\x98\x80" "a"}, "0:255 97:0"},
                      Case{"split across reads", {"\xc3", "\xa9"}, "130:0"},
                      Case{"cut by the wait: the byte passes as its code", {"\xc3", Wait}, "195:0"},
                      Case{"cut by another character", {"\xc3" "a"}, "195:0 97:0"},
                      Case{"bytes that start no character pass as their codes", {"\xa9\xff"}, "169:0 255:0"}));

// An unknown or broken sequence must cost exactly one 0:255 and leave the next key intact. The
// byte that cuts a sequence short is itself decoded: 0x03 gives 3:0, and an Esc starts the next
// sequence, here the down arrow with scan 80.
INSTANTIATE_TEST_SUITE_P(
    SplitAndUnknown, KeyDecoderTest,
    ::testing::Values(Case{"a sequence in three reads", {"\x1b[", "1;5", "D"}, "0:115"},
                      Case{"SS3 in two reads", {"\x1bO", "P"}, "0:59"},
                      Case{"begun and waiting", {"\x1b[1;"}, " (incomplete)"},
                      Case{"unknown sequences are one key and swallow nothing",
                           {"\x1b[200~a\x1b[99~b\x1b[I"}, "0:255 97:0 0:255 98:0 0:255"},
                      Case{"private parameters", {"\x1b[?1;2c"}, "0:255"},
                      Case{"keypad centre", {"\x1b[E"}, "0:255"},
                      Case{"Esc [ alone after the wait", {"\x1b[", Wait}, "0:255"},
                      Case{"a sequence cut by the wait", {"\x1b[1;", Wait, "A"}, "0:255 65:0"},
                      Case{"a sequence cut by a control character", {"\x1b[1\x03"}, "0:255 3:0"},
                      Case{"a sequence cut by Esc", {"\x1b[1\x1b[B"}, "0:255 0:80"}));

TEST(KeyDecoderEraseTest, TheTerminalsEraseCharacterIsBackspace) {
  // 0x08 gives 8 even when the erase character is 0x7F, so both bytes are Backspace here.
  EXPECT_EQ(Decode({"\x7f\x08"}, 0x7F), "8:0 8:0");
  EXPECT_EQ(Decode({"\x08\x7f"}, 0x08), "8:0 127:0");  // then DEL is Ctrl+Backspace
  EXPECT_EQ(Decode({"\x7f"}, -1), "127:0");
}

TEST(KeyDecoderWaitTest, AnEscapeWaitsForWhatFollows) {
  KeyDecoder decoder;
  bios::Keystroke key;
  // A single Esc may be the key itself or the start of a sequence, so it is incomplete and no
  // keystroke is ready yet.
  decoder.Feed(0x1b);
  EXPECT_TRUE(decoder.Incomplete());
  EXPECT_FALSE(decoder.Ready());
  decoder.ExpireWait();
  EXPECT_FALSE(decoder.Incomplete());
  ASSERT_TRUE(decoder.Take(key));
  EXPECT_EQ(key.character, 27);
  // The settled Esc is delivered once, and taking it leaves the queue empty.
  EXPECT_FALSE(decoder.Take(key));
  decoder.ExpireWait();  // nothing begun: nothing comes
  EXPECT_FALSE(decoder.Ready());
}

}  // namespace
