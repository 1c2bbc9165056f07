#include "toolkit/scanner.h"

#include "dossupport/dosutil.h"
#include "platform/console.h"
#include "platform/core/textstream.h"

// The order must follow TokenKind, because Scan uses the kind's value as the index: Colon is 12
// and finds ":" here. A kind inserted without its name would shift the names after it.
const char* const TokenNames[TokenKindCount] = {
    "$NUL", "<",   "=",   ">",   "<=", "<>",  ">=",   ":=",   "*",    "/",    "\\",
    "^",    ":",   "!",   "(",   ")",  "@",   "+",    "-",    "NOT",  "AND",  "OR",
    ",",    ".",   "$ID", "$NAM", "$STR", "$NUM", "$FNK", "$EOL", "$EOF",
};

Text ScanLine;
int16_t PTR = 0;
int16_t LOC = 0;
int16_t ErrorColumn = 0;
uint8_t CC = 0;
uint8_t NC = 0;
bool TraceLine = false;
bool TraceChars = false;
bool TraceTokens = false;

namespace {

constexpr uint8_t EndOfLineMark = 255;

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool StartsIdentifier(uint8_t c) { return c == '&' || c == '_' || IsLetter(c); }
bool ContinuesIdentifier(uint8_t c) { return c == '_' || IsLetter(c) || IsDigit(c); }

void WriteNumber(int value, int width) {
  Text digits = LongToStr(value);
  for (int pad = width - digits.Length(); pad > 0; --pad) Output.Write(' ');
  Output.Write(digits);
}

// On the line "AB" the first three calls after a reset leave PTR at 1, 2 and 3 and NC as A, B and
// 255, with CC one step behind as a leftover, A and B.
void GNC() {
  CC = NC;
  PTR = int16_t(PTR + 1);
  // Once a 255 has been read the line is over, also when it stood inside the
  // text (PTR 1 is the priming call, whose CC is left over and meaningless).
  bool ended = PTR < 1 || PTR > ScanLine.Length() || (PTR > 1 && CC == EndOfLineMark);
  NC = ended ? EndOfLineMark : ScanLine.At(PTR);
  if (TraceChars) {
    Output.Write("GNC: PTR=");
    WriteNumber(PTR, 0);
    Output.Write("  CV=");
    WriteNumber(CC, 3);
    Output.Write("  CC=");
    Output.Write(char(CC));
    Output.Write("  NV=");
    WriteNumber(NC, 3);
    Output.Write("  NC=");
    Output.Write(char(NC));
    Output.WriteLine();
  }
}

// The carriage return starts the line at the left edge, so that column - 1 blanks put the caret
// under the character at the 1-based column. ErrorColumn stays set until the next error or
// ScanReset.
void ReportScanError(std::string_view message, int column) {
  ErrorColumn = int16_t(column);
  Output.Write('\r');
  Output.WriteLine(ScanLine);
  for (int i = 1; i < column; ++i) Output.Write(' ');
  Output.Write("^ ");
  Output.WriteLine(message);
  console::ClearToEndOfLine();
  console::Tone(5000, 50);
}

TokenKind KeywordOrIdentifier(const Text& word) {
  if (word == "NOT") return TokenKind::Not;
  if (word == "AND") return TokenKind::And;
  if (word == "OR") return TokenKind::Or;
  return TokenKind::Identifier;
}

// Consumes the rest of a literal whose opening apostrophe is in CC.
void ScanString(Token& token) {
  // Steps over the opening apostrophe. In 'it''s' the doubled apostrophe adds one to the text and
  // both are passed; a single one ends the literal and stays in CC.
  GNC();
  for (;;) {
    if (CC == '\'' && NC == '\'') {
      token.Text.Append('\'');
      GNC();
      GNC();
    } else if (CC == '\'') {
      break;
    } else if (CC == EndOfLineMark) {
      // The text gathered so far is still returned as a String. NC is 255 by now, so the next Scan
      // yields EndOfLine.
      ReportScanError("Unterminated string.", LOC);
      break;
    } else {
      token.Text.Append(char(CC));
      GNC();
    }
  }
  token.Kind = TokenKind::String;
}

// The kind of an operator that may take an equals sign as its second character.
TokenKind WithEquals(TokenKind alone, TokenKind withEquals) {
  if (NC != '=') return alone;
  GNC();
  return withEquals;
}

// Recognises the token that begins with CC; on return CC is its last character.
void Recognise(Token& token) {
  if (StartsIdentifier(CC)) {
    token.Text.Append(UpperChar(char(CC)));
    while (ContinuesIdentifier(NC)) {
      GNC();
      token.Text.Append(UpperChar(char(CC)));
    }
    // The letters were raised to upper case above, so the keywords match in any case.
    token.Kind = KeywordOrIdentifier(token.Text);
    return;
  }
  if (IsDigit(CC)) {
    while (IsDigit(NC)) GNC();
    token.Kind = TokenKind::Number;
    return;
  }
  switch (CC) {
    case '\'': ScanString(token); return;
    case '<': token.Kind = WithEquals(TokenKind::Less, TokenKind::LessEqual); return;
    case '>': token.Kind = WithEquals(TokenKind::Greater, TokenKind::GreaterEqual); return;
    case ':': token.Kind = WithEquals(TokenKind::Colon, TokenKind::Assign); return;
    case '=': token.Kind = TokenKind::Equal; return;
    case '*': token.Kind = TokenKind::Asterisk; return;
    case '/': token.Kind = TokenKind::Slash; return;
    case '\\': token.Kind = TokenKind::Backslash; return;
    case '+': token.Kind = TokenKind::Plus; return;
    case '-': token.Kind = TokenKind::Minus; return;
    case '(': token.Kind = TokenKind::OpenParen; return;
    case ')': token.Kind = TokenKind::CloseParen; return;
    case '@': token.Kind = TokenKind::At; return;
    case ',': token.Kind = TokenKind::Comma; return;
    case '!': token.Kind = TokenKind::Exclamation; return;
    case '.': token.Kind = TokenKind::Period; return;
    case EndOfLineMark: token.Kind = TokenKind::EndOfLine; return;
    default: ReportScanError("Illegal symbol.", LOC); return;  // skipped: the kind stays Nul
  }
}

}  // namespace

void ScanReset() {
  PTR = 0;
  LOC = 0;
  ErrorColumn = 0;
}

void Scan(Token& token) {
  if (PTR == 0) {
    if (TraceLine) {
      Output.WriteLine("         1         2         3         4         5         6");
      Output.WriteLine("123456789012345678901234567890123456789012345678901234567890");
      Output.WriteLine(ScanLine);
    }
    // Primes the window: NC takes the first character, and the GNC in the loop then moves it to
    // CC.
    GNC();
  }
  do {
    token.Kind = TokenKind::Nul;
    token.Text.Clear();
    GNC();
    while (CC == ' ') GNC();
    // NC sits at PTR, so CC is one position before it. This must be taken before Recognise moves
    // PTR on.
    LOC = int16_t(PTR - 1);
    if (TraceChars) {
      Output.Write("SCAN: LOC=");
      WriteNumber(LOC, 0);
      Output.Write("  CC=");
      Output.Write(char(CC));
      Output.WriteLine();
    }
    Recognise(token);
  } while (token.Kind == TokenKind::Nul);
  // Numbers and operators take their text from the line; the end of the line
  // has none, also when a character 255 inside the text ended it.
  if (token.Text.Empty() && token.Kind != TokenKind::String && token.Kind != TokenKind::EndOfLine) {
    // For "12:" LOC is 1 and PTR ends at 3, on the colon, so two characters are copied. The empty
    // literal '' is excepted, as it would otherwise receive its own apostrophes.
    token.Text.Assign(ScanLine.Copy(LOC, PTR - LOC));
  }
  if (TraceTokens) {
    Output.Write("scan: ");
    Output.Write(TokenNames[int(token.Kind)]);
    Output.Write(" \"");
    Output.Write(token.Text);
    Output.WriteLine("\"");
  }
}
