/*
 * Builds one report line in the buffer last given to SetMessageBuffer, which must therefore be
 * called first. BeginTemplate copies up to the first stop; the caller then alternates an append,
 * which fills the gap, with CopyTemplate, which resumes behind the stop. Flushing leaves text and
 * position as they are, so a new line needs ResetMessage.
 */
#include "lapse/messages.h"

#include <algorithm>
#include <cstring>

#include "platform/core/textconventions.h"
#include "platform/doshandle.h"

namespace {

MessageBuffer* current = nullptr;

}  // namespace

void SetMessageBuffer(MessageBuffer& buffer) {
  current = &buffer;
  ResetMessage();
}

void ResetMessage() {
  current->writePosition = 0;
  current->limit = MessageBuffer::Capacity;
  std::memset(current->text, ' ', MessageBuffer::Capacity);
}

void BeginTemplate(const char* messageTemplate) {
  current->templatePosition = messageTemplate;
  CopyTemplate();
}

void CopyTemplate() {
  // A reference, so that each step is stored in the buffer and the next call resumes there.
  const char*& next = current->templatePosition;
  while (*next != '\0' && current->writePosition < current->limit) {
    char c = *next++;
    if (c == current->stopCharacter) return;
    current->text[current->writePosition++] = c;
  }
}

void AppendChar(char c) {
  if (current->writePosition < current->limit) current->text[current->writePosition++] = c;
}

void AppendBytes(const char* bytes, uint16_t count) {
  // At position 75 of 80, five bytes fit; six leave the text unchanged.
  if (count == 0 || count > current->limit - current->writePosition) return;
  std::memcpy(current->text + current->writePosition, bytes, count);
  current->writePosition = uint16_t(current->writePosition + count);
}

void AppendText(std::string_view s) { AppendBytes(s.data(), uint16_t(s.size())); }

void AppendDecimal(uint16_t value, uint8_t width, char pad) {
  char digits[10];
  int count = 0;
  // Runs at least once, so 0 gives "0"; the digits come out last first, 305 as 5, 0, 3.
  do {
    digits[count++] = char('0' + value % 10);
    value = uint16_t(value / 10);
  } while (value != 0);
  char formatted[10];
  int n = 0;
  // Pads only what is missing: 42 at width 5 gets three pads, while 12345 at width 2 keeps all its
  // digits.
  for (int i = count; i < std::min(int(width), 10); ++i) formatted[n++] = pad;
  while (count > 0) formatted[n++] = digits[--count];
  AppendBytes(formatted, uint16_t(n));
}

void AppendHexWord(uint16_t value) {
  AppendHexByte(uint8_t(value >> 8));
  AppendHexByte(uint8_t(value));
}

void AppendHexByte(uint8_t value) {
  AppendHexDigit(uint8_t(value >> 4));
  AppendHexDigit(uint8_t(value & 0x0F));
}

void AppendHexDigit(uint8_t value) { AppendChar("0123456789ABCDEF"[value & 0x0F]); }

void FlushMessage() { dos::WriteHandle(2, current->text, current->writePosition); }

void FlushMessageLine() {
  FlushMessage();
  std::string_view lineEnd = StreamLineEnd();
  dos::WriteHandle(2, lineEnd.data(), lineEnd.size());
}
