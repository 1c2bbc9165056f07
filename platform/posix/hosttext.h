#pragma once
// The host's text on POSIX: the conventions that the environment asks for
// (DOSBATCH_TEXT and the locale), and text for a terminal shown as the DOS
// screen showed it.
#include <cstddef>
#include <string_view>

namespace posix {

// Decides the text conventions of the run and what each standard handle
// shows, once at start: the host's Unix text, in UTF-8 when the first of
// LC_ALL, LC_CTYPE and LANG that is set names UTF-8, unless DOSBATCH_TEXT
// is "dos", which asks for DOS's text; a value other than "dos", "unix" or
// empty is reported in one line on the standard error, and the Unix text
// applies.
void DecideHostText();

// Whether text written to fd is shown as the DOS screen showed it: fd is a
// terminal and the locale's character set is UTF-8.
bool ShowsDosScreen(int fd);

// Text for such a terminal: a well-formed UTF-8 character as it is, every
// other byte from 80h on as the UTF-8 of its code page 437 character. The
// bytes go to `write` converted, a piece at a time; `write` writes a piece
// whole and returns false on a failure, which ends the conversion. Where a
// handle is written in parts (a stream's buffer), a character that a part
// leaves unfinished waits for the next part, or for FinishScreenText.
template <typename Write>
bool WriteForScreen(int handle, std::string_view bytes, bool inParts, Write write);

// Writes what still waits, as code page 437: at every end. Async-signal-safe.
void FinishScreenText();

// WriteForScreen's converter: the next piece of bytes into room, which it
// takes from bytes. `held` keeps a character left unfinished, to begin the
// next piece, or, with holdAtEnd, the next part.
struct HeldCharacter {
  char bytes[3];
  size_t count = 0;
};
constexpr size_t ScreenPieceBytes = 1024;
constexpr size_t ScreenRoomBytes = 3 * (ScreenPieceBytes + 3);
size_t ScreenPiece(std::string_view& bytes, char* room, HeldCharacter& held, bool holdAtEnd);
HeldCharacter& HeldCharacterOf(int handle);  // the standard output's or error's

template <typename Write>
bool WriteForScreen(int handle, std::string_view bytes, bool inParts, Write write) {
  HeldCharacter whole;
  HeldCharacter& held = inParts ? HeldCharacterOf(handle) : whole;
  char room[ScreenRoomBytes];
  while (!bytes.empty()) {
    size_t n = ScreenPiece(bytes, room, held, inParts);
    if (n > 0 && !write(room, n)) return false;
  }
  return true;
}

}  // namespace posix
