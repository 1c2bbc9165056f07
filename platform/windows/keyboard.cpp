// The keyboard on the console's input: key events become the PC keyboard's
// character and scan code pairs, as INT 16h function 00h gives them. With
// no console the standard input stands in, one byte a keystroke.
#include <windows.h>

#include "platform/bios.h"
#include "platform/hosted/keydecoder.h"
#include "platform/hosted/pcscancodes.h"
#include "platform/windows/winconsole.h"

namespace {

using namespace pcscancodes;

constexpr uint8_t Esc = 0x1B;

struct Keyboard {
  bool started = false;
  HANDLE console = INVALID_HANDLE_VALUE;  // CONIN$, or INVALID_HANDLE_VALUE
  HANDLE standardInput = nullptr;         // without a console
  bool atEnd = false;                     // the standard input has ended
  int lookahead = -1;                     // a byte of it read ahead, -1: none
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

void WaitForKeystroke(DWORD milliseconds);

void Start() {
  if (keyboard.started) return;
  keyboard.started = true;
  keyboard.console = windows::ConsoleInput();
  if (keyboard.console != INVALID_HANDLE_VALUE && !windows::EnterKeyMode()) keyboard.console = INVALID_HANDLE_VALUE;
  if (keyboard.console == INVALID_HANDLE_VALUE) keyboard.standardInput = GetStdHandle(STD_INPUT_HANDLE);
  windows::SetIdleWaiter(WaitForKeystroke);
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

// Whether a byte is waiting on the standard input, without waiting on a
// pipe, which tells how much it holds; a file is read one byte ahead.
bool InputPump() {
  if (keyboard.lookahead >= 0) return true;
  if (keyboard.atEnd) return false;
  HANDLE in = keyboard.standardInput;
  DWORD available = 1;
  if (in == nullptr || in == INVALID_HANDLE_VALUE ||
      (GetFileType(in) == FILE_TYPE_PIPE && !PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr))) {
    keyboard.atEnd = true;  // no input, or its writer has gone
    return false;
  }
  if (available == 0) return false;
  uint8_t byte;
  DWORD got = 0;
  if (!ReadFile(in, &byte, 1, &got, nullptr) || got != 1) {
    keyboard.atEnd = true;
    return false;
  }
  keyboard.lookahead = byte;
  return true;
}

bool Waiting() {
  if (keyboard.repeats > 0 || keyboard.breakPending) return true;
  if (keyboard.console == INVALID_HANDLE_VALUE) return InputPump();
  NoteBreak();
  return keyboard.breakPending || ConsolePump();
}

void WaitForKeystroke(DWORD milliseconds) {
  if (Waiting()) return;
  if (keyboard.console == INVALID_HANDLE_VALUE) {
    Sleep(milliseconds);
    return;
  }
  HANDLE handles[2] = {keyboard.console, windows::BreakEvent()};
  WaitForMultipleObjects(2, handles, FALSE, milliseconds);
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
  while (!InputPump() && !keyboard.atEnd) {
    HANDLE in = keyboard.standardInput;
    WaitForSingleObject(in, 10);  // a pipe is signalled only loosely: look again soon
  }
  if (keyboard.lookahead < 0) Sleep(INFINITE);  // no key can come; Ctrl+C still ends the program
  uint8_t byte = uint8_t(keyboard.lookahead);
  keyboard.lookahead = -1;
  return {byte, 0};
}

}  // namespace

namespace bios {

bool KeystrokeWaiting() {
  Start();
  return Waiting();
}

Keystroke ReadKeystroke() {
  Start();
  if (keyboard.repeats > 0) {
    --keyboard.repeats;
    return keyboard.repeated;
  }
  return keyboard.console != INVALID_HANDLE_VALUE ? ReadFromConsole() : ReadFromInput();
}

bool KeyboardCanDeliver() { return KeystrokeWaiting() || !keyboard.atEnd; }

}  // namespace bios
