#include "platform/windows/keystrokes.h"

#include <windows.h>

#include <cerrno>

#include "platform/hosted/keyboardpoll.h"
#include "platform/hosted/keydecoder.h"
#include "platform/hosted/pcscancodes.h"
#include "platform/hosted/typeahead.h"
#include "platform/windows/winconsole.h"

namespace {

using namespace pcscancodes;

constexpr uint8_t Esc = 0x1B;

struct Keyboard {
  bool started = false;
  HANDLE console = INVALID_HANDLE_VALUE;  // CONIN$, or INVALID_HANDLE_VALUE
  HANDLE standardInput = nullptr;         // without a console
  hosted::TypeAhead typeAhead;            // of the standard input
  int pending = -1;                       // its next keystroke, -1: none
  size_t atHand = 0;                      // its keystrokes after that, read ahead from a file
  bool breakPending = false;              // Ctrl+Break pressed, not yet read
  bios::Keystroke repeated;               // a key held down: its repeats to come
  int repeats = 0;
};
Keyboard keyboard;

// The editing keys by their virtual key.
struct EditingVirtualKey {
  WORD virtualKey;
  EditingKey key;
};
constexpr EditingVirtualKey EditingKeys[] = {
    {VK_HOME, Home},  {VK_UP, Up},     {VK_PRIOR, PgUp},  {VK_LEFT, Left},  {VK_RIGHT, Right},
    {VK_END, End},    {VK_DOWN, Down}, {VK_NEXT, PgDn},   {VK_INSERT, Ins}, {VK_DELETE, Del},
};

Modifiers ModifiersOf(DWORD state) {
  bool ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  bool alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  return {(state & SHIFT_PRESSED) != 0, ctrl, alt};
}

bool IsModifierKey(WORD vk) {
  switch (vk) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_CAPITAL: case VK_NUMLOCK: case VK_SCROLL:
    case VK_LWIN: case VK_RWIN: case VK_APPS: case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL:
    case VK_RCONTROL: case VK_LMENU: case VK_RMENU:
      return true;
    default:
      return false;
  }
}

// The character of a key event in the console's input code page; false
// when the code page lacks it.
bool CharacterOf(const KEY_EVENT_RECORD& key, uint8_t& character) {
  UINT codePage = windows::InputCodePage();
  char bytes[8];
  BOOL usedDefault = FALSE;
  bool takesDefault = codePage != CP_UTF7 && codePage != CP_UTF8;
  int n = WideCharToMultiByte(codePage, 0, &key.uChar.UnicodeChar, 1, bytes, sizeof bytes, nullptr,
                              takesDefault ? &usedDefault : nullptr);
  if (n != 1 || usedDefault) return false;
  character = uint8_t(bytes[0]);
  return true;
}

// The keystroke of a key event; false for an event that makes none (a key
// let go, a modifier alone, a key the PC's function 00h does not give).
bool KeystrokeOf(const KEY_EVENT_RECORD& key, bios::Keystroke& stroke) {
  if (!key.bKeyDown || IsModifierKey(key.wVirtualKeyCode)) return false;
  WORD vk = key.wVirtualKeyCode;
  uint8_t scan = uint8_t(key.wVirtualScanCode);
  Modifiers mods = ModifiersOf(key.dwControlKeyState);
  if (vk == VK_CANCEL) return false;  // Ctrl+Break comes through the console's break event
  if (vk >= VK_F1 && vk <= VK_F12) {
    stroke = {0, FunctionScanCode(vk - VK_F1 + 1, mods)};
    return true;
  }
  for (const EditingVirtualKey& e : EditingKeys) {
    // Keypad keys with Num Lock on carry their digit: they are characters.
    if (e.virtualKey == vk && key.uChar.UnicodeChar == 0) {
      stroke = {0, EditingScanCode(e.key, mods)};
      return true;
    }
  }
  if (vk == VK_TAB && mods.shift && !mods.ctrl && !mods.alt) {
    stroke = {0, ShiftTabScanCode};
    return true;
  }
  // Alt without Ctrl (Ctrl+Alt is AltGr, which types characters).
  if (mods.alt && !mods.ctrl) {
    if (vk >= '0' && vk <= '9') {
      stroke = {0, AltDigitScanCodes[vk - '0']};
    } else if (vk == VK_OEM_MINUS) {
      stroke = {0, AltMinusScanCode};
    } else if (vk == VK_OEM_PLUS) {
      stroke = {0, AltEqualsScanCode};
    } else {
      stroke = {0, scan};
    }
    return true;
  }
  if (mods.ctrl && vk == '2' && key.uChar.UnicodeChar == 0) {
    stroke = {0, Ctrl2ScanCode};
    return true;
  }
  wchar_t unicode = key.uChar.UnicodeChar;
  if (unicode == 0) {
    // Keys whose character a console may leave out.
    switch (vk) {
      case VK_ESCAPE: unicode = Esc; break;
      case VK_RETURN: unicode = mods.ctrl ? L'\n' : L'\r'; break;
      case VK_BACK: unicode = mods.ctrl ? 0x7F : 8; break;
      case VK_TAB: unicode = L'\t'; break;
      default: return false;
    }
  }
  KEY_EVENT_RECORD withCharacter = key;
  withCharacter.uChar.UnicodeChar = unicode;
  uint8_t character;
  stroke = CharacterOf(withCharacter, character) ? bios::Keystroke{character, scan}
                                                 : bios::Keystroke{0, UnknownKeyScanCode};
  return true;
}

bool Usable(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

void Start() {
  if (keyboard.started) return;
  keyboard.started = true;
  keyboard.console = windows::ConsoleInput();
  if (keyboard.console != INVALID_HANDLE_VALUE && !windows::EnterKeyMode()) keyboard.console = INVALID_HANDLE_VALUE;
  if (keyboard.console != INVALID_HANDLE_VALUE) return;
  keyboard.standardInput = GetStdHandle(STD_INPUT_HANDLE);
  keyboard.typeAhead.Open(Usable(keyboard.standardInput) && GetFileType(keyboard.standardInput) == FILE_TYPE_DISK);
}

void NoteBreak() {
  if (WaitForSingleObject(windows::BreakEvent(), 0) == WAIT_OBJECT_0) keyboard.breakPending = true;
}

// Takes the events at the front of the console's input that make no
// keystroke, without waiting; true when a keystroke is next.
bool ConsolePump() {
  for (;;) {
    INPUT_RECORD record;
    DWORD count = 0;
    if (!PeekConsoleInputW(keyboard.console, &record, 1, &count) || count == 0) return false;
    bios::Keystroke stroke;
    if (record.EventType == KEY_EVENT && KeystrokeOf(record.Event.KeyEvent, stroke)) return true;
    ReadConsoleInputW(keyboard.console, &record, 1, &count);
  }
}

// Whether a byte of the standard input is waiting, taken ahead as the next
// keystroke; never waits.
bool InputPump() {
  if (keyboard.pending >= 0) return true;
  uint8_t byte;
  if (!keyboard.typeAhead.TakeWaiting(byte) &&
      !(keyboard.typeAhead.LookAgain() && keyboard.typeAhead.TakeWaiting(byte))) {
    return false;
  }
  keyboard.pending = byte;
  return true;
}

bios::Keystroke ReadFromConsole() {
  for (;;) {
    NoteBreak();
    if (keyboard.breakPending) {
      keyboard.breakPending = false;
      return {0, 0};  // Ctrl+Break, as INT 16h gives it
    }
    HANDLE handles[2] = {keyboard.console, windows::BreakEvent()};
    DWORD which = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    if (which == WAIT_OBJECT_0 + 1) {
      keyboard.breakPending = true;
      continue;
    }
    INPUT_RECORD record;
    DWORD count = 0;
    if (!ReadConsoleInputW(keyboard.console, &record, 1, &count) || count == 0) continue;
    bios::Keystroke stroke;
    if (record.EventType != KEY_EVENT || !KeystrokeOf(record.Event.KeyEvent, stroke)) continue;
    if (record.Event.KeyEvent.wRepeatCount > 1) {
      keyboard.repeated = stroke;
      keyboard.repeats = record.Event.KeyEvent.wRepeatCount - 1;
    }
    return stroke;
  }
}

bios::Keystroke ReadFromInput() {
  while (!InputPump()) {
    if (keyboard.typeAhead.Ended()) Sleep(INFINITE);  // no key can come; Ctrl+C still ends the program
    WaitForSingleObject(keyboard.standardInput, 10);  // a pipe is signalled only loosely: look again soon
  }
  uint8_t byte = uint8_t(keyboard.pending);
  keyboard.pending = -1;
  keyboard.typeAhead.AtHand(keyboard.atHand);
  return {byte, 0};
}

}  // namespace

namespace hosted {

bool KeystrokeReady() {
  Start();
  if (keyboard.repeats > 0 || keyboard.breakPending) return true;
  if (keyboard.console == INVALID_HANDLE_VALUE) return InputPump();
  NoteBreak();
  return keyboard.breakPending || ConsolePump();
}

void AwaitKeystroke(uint64_t nanoseconds) {
  DWORD milliseconds = DWORD(nanoseconds / 1'000'000 + 1);
  if (keyboard.console == INVALID_HANDLE_VALUE) {
    // A pipe is signalled only loosely, a file always: sleep, then look.
    Sleep(milliseconds);
    return;
  }
  HANDLE handles[2] = {keyboard.console, windows::BreakEvent()};
  WaitForMultipleObjects(2, handles, FALSE, milliseconds);
}

long KeyboardStreamReadable() {
  HANDLE in = keyboard.standardInput;
  if (!Usable(in)) return -EBADF;
  switch (GetFileType(in)) {
    case FILE_TYPE_PIPE: {
      DWORD available = 0;
      if (PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr)) return long(available);
      DWORD error = GetLastError();
      return error == ERROR_BROKEN_PIPE ? 1 : -windows::ErrnoOf(error);  // its writer has gone: the read ends it
    }
    case FILE_TYPE_DISK: {
      LARGE_INTEGER size, at, here{};
      if (!GetFileSizeEx(in, &size) || !SetFilePointerEx(in, here, &at, FILE_CURRENT)) {
        return -windows::ErrnoOf(GetLastError());
      }
      LONGLONG left = size.QuadPart - at.QuadPart;
      return left <= 0 ? 1 : left > 0x7FFFFFFF ? 0x7FFFFFFF : long(left);
    }
    default: return 1;  // a device: the read tells
  }
}

long ReadKeyboardStream(uint8_t* into, size_t n) {
  HANDLE in = keyboard.standardInput;
  if (!Usable(in)) return -EBADF;
  DWORD got = 0;
  if (ReadFile(in, into, DWORD(n), &got, nullptr)) return long(got);
  DWORD error = GetLastError();
  // A pipe whose writer has gone, and the end of a file, end the input.
  return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : -windows::ErrnoOf(error);
}

void SeekKeyboardStreamBack(size_t n) {
  LARGE_INTEGER back;
  back.QuadPart = -LONGLONG(n);
  SetFilePointerEx(keyboard.standardInput, back, nullptr, FILE_CURRENT);
}

void SeekKeyboardStreamToEnd() { SetFilePointerEx(keyboard.standardInput, LARGE_INTEGER{}, nullptr, FILE_END); }

}  // namespace hosted

namespace windows {

bool KeystrokeAtHand() { return keyboard.atHand > 0; }

bios::Keystroke TakeKeystroke() {
  if (keyboard.atHand > 0) {
    --keyboard.atHand;
    return {keyboard.typeAhead.TakeAtHand(), 0};
  }
  Start();
  if (keyboard.repeats > 0) {
    --keyboard.repeats;
    return keyboard.repeated;
  }
  return keyboard.console != INVALID_HANDLE_VALUE ? ReadFromConsole() : ReadFromInput();
}

bool KeyboardEnded() { return keyboard.typeAhead.Ended(); }

int KeyboardFailure() { return keyboard.typeAhead.Failure(); }

void GiveBackReadAhead() { keyboard.typeAhead.GiveBack(); }

}  // namespace windows
