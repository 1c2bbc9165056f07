#include "platform/posix/hosttext.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/core/utf8.h"
#include "platform/hosted/codepage437.h"
#include "platform/hosted/streamtext.h"
#include "platform/posix/terminal.h"

namespace posix {
namespace {

bool utf8Locale = false;
bool dosScreen[3] = {};  // the standard handles that are terminals of a UTF-8 locale
HeldCharacter unfinished[2];  // what waits for the standard output's next part, and the error's

bool NamesUtf8(const char* value) {
  for (const char* at = value; *at != '\0'; ++at) {
    if (strncasecmp(at, "utf-8", 5) == 0 || strncasecmp(at, "utf8", 4) == 0) return true;
  }
  return false;
}

// The first of the locale's variables that is set decides, as for the C
// library; a variable set to nothing counts as unset.
bool LocaleIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return NamesUtf8(value);
  }
  return false;
}

void WriteError(std::string_view s) {
  while (!s.empty()) {
    ssize_t n = ::write(2, s.data(), s.size());
    if (n <= 0) return;  // nothing is left to tell it to
    s.remove_prefix(size_t(n));
  }
}

// The value as the warning shows it: cut short, and without control
// characters, which could move a terminal's cursor or change its modes.
void ReportUnknownValue(const char* value) {
  constexpr size_t Shown = 40;
  char shown[Shown + 3];
  size_t n = 0;
  for (; value[n] != '\0' && n < Shown; ++n) {
    uint8_t c = uint8_t(value[n]);
    shown[n] = c < 0x20 || c == 0x7F ? '?' : char(c);
  }
  if (value[n] != '\0') {
    std::memcpy(shown + n, "...", 3);
    n += 3;
  }
  WriteError("DOSBATCH_TEXT=\"");
  WriteError({shown, n});
  WriteError("\" is not dos or unix: the Unix text conventions apply\n");
}

}  // namespace

void DecideHostText() {
  utf8Locale = LocaleIsUtf8();
  for (int fd : {1, 2}) dosScreen[fd] = utf8Locale && ::isatty(fd);
  const char* mode = std::getenv("DOSBATCH_TEXT");
  bool dos = mode != nullptr && std::strcmp(mode, "dos") == 0;
  if (!dos && mode != nullptr && *mode != '\0' && std::strcmp(mode, "unix") != 0) ReportUnknownValue(mode);
  TextConventions text;  // DOS's
  if (!dos) {
    text.unixLines = true;
    text.utf8 = utf8Locale;
    text.consoleIsScreen = TerminalFd() >= 0;
  }
  hosted::SetTextConventions(text);
}

bool ShowsDosScreen(int fd) {
  if (fd == 1 || fd == 2) return dosScreen[fd];
  return utf8Locale && fd >= 0 && fd == TerminalFd();
}

HeldCharacter& HeldCharacterOf(int handle) { return unfinished[handle == 2 ? 1 : 0]; }

size_t ScreenPiece(std::string_view& bytes, char* room, HeldCharacter& held, bool holdAtEnd) {
  // The piece: what waits of an unfinished character, then new bytes.
  char piece[sizeof held.bytes + ScreenPieceBytes];
  size_t n = held.count;
  std::memcpy(piece, held.bytes, n);
  held.count = 0;
  size_t taken = std::min(bytes.size(), ScreenPieceBytes);
  std::memcpy(piece + n, bytes.data(), taken);
  bytes.remove_prefix(taken);
  n += taken;

  size_t out = 0;
  for (size_t at = 0; at < n;) {
    if (uint8_t(piece[at]) < 0x80) {
      room[out++] = piece[at++];
      continue;
    }
    int length = Utf8Length(piece + at, n - at);
    if (length == Utf8Unfinished && (holdAtEnd || !bytes.empty())) {
      held.count = n - at;  // its rest may come next
      std::memcpy(held.bytes, piece + at, held.count);
      break;
    }
    if (length > 0) {
      std::memcpy(room + out, piece + at, size_t(length));
      out += size_t(length);
      at += size_t(length);
    } else {
      out += cp437::Utf8Of(uint8_t(piece[at++]), room + out);
    }
  }
  return out;
}

void FinishScreenText() {
  for (int fd : {1, 2}) {
    HeldCharacter& waiting = HeldCharacterOf(fd);
    char room[3 * sizeof waiting.bytes];
    size_t n = 0;
    for (size_t i = 0; i < waiting.count; ++i) n += cp437::Utf8Of(uint8_t(waiting.bytes[i]), room + n);
    waiting.count = 0;
    for (size_t done = 0; done < n;) {
      ssize_t written = ::write(fd, room + done, n - done);
      if (written <= 0) break;
      done += size_t(written);
    }
  }
}

}  // namespace posix
