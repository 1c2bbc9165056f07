#pragma once
// The builder of error report lines, filled from templates with "@" stops.
#include <cstdint>
#include <string_view>

struct MessageBuffer {
  static constexpr uint16_t Capacity = 80;
  uint16_t writePosition = 0;  // index into text of the next character
  uint16_t limit = 0;          // end of the text area
  const char* templatePosition = nullptr;
  char stopCharacter = '@';
  char text[Capacity] = {};
};

// The I/O error report: "I/O Error " code ". " text, then on a line of its
// own "File: " name ", Traceback: " word ", " word.
constexpr char ReportTemplate[] = "I/O Error @. @File: @, Traceback: @, @";
constexpr size_t ReportFileLine = std::string_view(ReportTemplate).find("File: ");

// Makes the buffer current and resets it.
void SetMessageBuffer(MessageBuffer& buffer);
// Writes from the start again, over a text filled with blanks.
void ResetMessage();
// Starts the zero-terminated template and copies it up to its first stop.
void BeginTemplate(const char* messageTemplate);
// Copies template characters until the stop character, which is consumed,
// the template's end, or a full text.
void CopyTemplate();
// A character is stored only while there is room; bytes, texts and numbers
// are appended whole or not at all.
void AppendChar(char c);
void AppendBytes(const char* bytes, uint16_t count);
void AppendText(std::string_view s);
// Decimal digits right-aligned with pad to width (cut to 10).
void AppendDecimal(uint16_t value, uint8_t width, char pad);
// Upper-case hexadecimal digits, digit by digit.
void AppendHexWord(uint16_t value);
void AppendHexByte(uint8_t value);
void AppendHexDigit(uint8_t value);
// One write to the standard error of the text built so far; the line form
// adds the line end (CR LF; LF in Unix text) in a second write.
void FlushMessage();
void FlushMessageLine();
