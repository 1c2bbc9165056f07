#pragma once
// The lexical scanner: splits one line into identifiers, keywords, numbers,
// string literals, operators and the end of the line. Lexical errors are
// shown on the console and skipped; scanning always goes on. One instance:
// its state is module-level and shared by everything that scans.
#include <cstdint>

#include "platform/core/text.h"

enum class TokenKind : uint8_t {
  Nul,           // not yet recognised; never returned
  Less,          // <
  Equal,         // =
  Greater,       // >
  LessEqual,     // <=
  NotEqual,      // <> (never produced: < then > scan as two tokens)
  GreaterEqual,  // >=
  Assign,        // :=
  Asterisk,      // *
  Slash,         // /
  Backslash,     // (backslash)
  Circumflex,    // ^ (never produced: an illegal symbol)
  Colon,         // :
  Exclamation,   // !
  OpenParen,     // (
  CloseParen,    // )
  At,            // @
  Plus,          // +
  Minus,         // -
  Not,           // the keyword NOT
  And,           // the keyword AND
  Or,            // the keyword OR
  Comma,         // ,
  Period,        // .
  Identifier,    // any other identifier
  Name,          // never produced
  String,        // a string literal in apostrophes
  Number,        // a run of decimal digits
  Function,      // never produced
  EndOfLine,     // returned again on every call after the end
  EndOfFile,     // never produced
};
constexpr int TokenKindCount = 31;

// The names the token trace shows, indexed by kind.
extern const char* const TokenNames[TokenKindCount];

struct Token {
  ::Text Text;
  TokenKind Kind = TokenKind::Nul;
};

// Scanner state. ScanLine is assigned by the caller after ScanReset; PTR is
// the position of the character held in NC (0: nothing read yet); LOC is the
// position of the current token's first character. NC is 255 past the end
// of the line, so a character 255 inside the line also ends it.
extern Text ScanLine;
extern int16_t PTR;
extern int16_t LOC;
extern int16_t ErrorColumn;
extern uint8_t CC;
extern uint8_t NC;

// Diagnostics, written to Output: the line under a column ruler, every
// character read, every token returned.
extern bool TraceLine;
extern bool TraceChars;
extern bool TraceTokens;

// Sets PTR, LOC and ErrorColumn to 0; the next Scan starts at column 1.
void ScanReset();
// Reads the next token of ScanLine into token.
void Scan(Token& token);
