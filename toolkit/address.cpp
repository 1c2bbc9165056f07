/*
 * Turns addresses such as 2:280/5.1 into structures by working through the shared CurrentToken. A
 * caller first primes the scanner with StartScan; ParseAddress then reads one address, while
 * ParseAddressList does both for the elements of a text in turn. The internal readers fill the
 * address in place and report through Ending whether its last part is still the current token or
 * the one after it is already scanned, so that ParseAddress tests the right token against the
 * terminators.
 */
#include "toolkit/address.h"

#include "dossupport/dosutil.h"

uint16_t DefaultPoint = AnyNumber;
Token CurrentToken;

namespace {

bool Is(TokenKind kind) { return CurrentToken.Kind == kind; }
void Advance() { Scan(CurrentToken); }

// The current token as a number of an address, without advancing.
bool ReadAddressNumber(uint16_t& field, uint32_t lower, uint32_t upper) {
  if (Is(TokenKind::Asterisk)) {
    field = AnyNumber;
    return true;
  }
  if (!Is(TokenKind::Number)) return false;
  uint32_t value = 0;
  for (char digit : CurrentToken.Text.View()) {
    value = value * 10 + uint32_t(digit - '0');
    if (value > upper) return false;  // also stops before 32 bits overflow
  }
  if (value < lower) return false;
  field = uint16_t(value);
  return true;
}

bool ReadNumber(uint16_t& field) { return ReadAddressNumber(field, 0, 65535); }

// How an address ended, for the test of the token after it.
enum class Ending { LastPartIsCurrent, FollowerIsCurrent, Failed };

Ending ReadPoint(NodeAddress& a) {
  Advance();
  return ReadNumber(a.Point) ? Ending::LastPartIsCurrent : Ending::Failed;
}

// The node and optional point after the slash, which is current.
Ending ReadNodeAfterSlash(NodeAddress& a) {
  Advance();
  if (Is(TokenKind::Asterisk)) {
    a.Node = a.Point = AnyNumber;
    return Ending::LastPartIsCurrent;
  }
  if (!ReadNumber(a.Node)) return Ending::Failed;
  Advance();
  if (Is(TokenKind::Period)) return ReadPoint(a);
  // Finding no period took a scan past the node, so the follower is already current; advancing
  // again would skip the terminator.
  a.Point = DefaultPoint;
  return Ending::FollowerIsCurrent;
}

// The address after its first number n, with the token after n current.
Ending ReadAfterNumber(uint16_t n, NodeAddress defaults, NodeAddress& a) {
  // The token after the first number decides what that number was: in 2:280/5.1 it is the zone, in
  // 280/5 the net, in 5.1 or a lone 5 the node. The parts to its left come from defaults.
  switch (CurrentToken.Kind) {
    case TokenKind::Colon:
      a.Zone = n;
      Advance();
      if (Is(TokenKind::Asterisk)) {
        a.Net = a.Node = a.Point = AnyNumber;
        return Ending::LastPartIsCurrent;
      }
      if (!ReadNumber(a.Net)) return Ending::Failed;
      Advance();
      if (!Is(TokenKind::Slash)) return Ending::Failed;
      return ReadNodeAfterSlash(a);
    case TokenKind::Slash:
      a.Zone = defaults.Zone;
      a.Net = n;
      return ReadNodeAfterSlash(a);
    case TokenKind::Period:
      a.Zone = defaults.Zone;
      a.Net = defaults.Net;
      a.Node = n;
      return ReadPoint(a);
    case TokenKind::EndOfLine:
      a.Zone = defaults.Zone;
      a.Net = defaults.Net;
      a.Node = n;
      a.Point = DefaultPoint;
      return Ending::FollowerIsCurrent;
    default:
      return Ending::Failed;
  }
}

Ending ReadAddress(NodeAddress defaults, NodeAddress& a) {
  switch (CurrentToken.Kind) {
    case TokenKind::Asterisk:
      a.Zone = a.Net = a.Node = a.Point = AnyNumber;
      a.Negated = 0;  // "!*" is a plain "*"
      return Ending::LastPartIsCurrent;
    case TokenKind::Number: {
      uint16_t n;
      if (!ReadNumber(n)) return Ending::Failed;
      Advance();
      return ReadAfterNumber(n, defaults, a);
    }
    case TokenKind::Period:
      a.Zone = defaults.Zone;
      a.Net = defaults.Net;
      a.Node = defaults.Node;
      return ReadPoint(a);
    default:
      return Ending::Failed;
  }
}

}  // namespace

void StartScan(const Text& text) {
  ScanReset();
  ScanLine = text;
  Scan(CurrentToken);
}

bool ParseAddress(NodeAddress defaults, NodeAddress& address, TokenKindSet terminators) {
  // defaults is a copy, so this reset cannot wipe it when the caller passes the same object for
  // both.
  address = NodeAddress{};
  if (Is(TokenKind::Exclamation)) {
    address.Negated = 1;
    Advance();
  }
  Ending ending = ReadAddress(defaults, address);
  if (ending == Ending::Failed) return false;
  if (ending == Ending::LastPartIsCurrent) Advance();
  return (terminators & KindSet(CurrentToken.Kind)) != 0;
}

bool ParseAddressList(const Text& text, NodeAddress defaults, NodeAddressList& list) {
  Text rest = text;
  list.Count = 0;
  bool allAccepted = true;
  // An empty text is one empty element, which fails.
  do {
    int separator = rest.Pos(' ');
    // The choice is made anew for what remains: "1:2/3 4,5" splits at the blank and then at the
    // comma, while "1:2/3,4 5" hands "1:2/3,4" to the parser, which fails at the comma.
    if (separator == 0) separator = rest.Pos(',');
    Text element;
    if (separator != 0) {
      element.Assign(rest.Copy(1, separator - 1));
      rest.Delete(1, separator);
    } else {
      element = rest;
      rest.Clear();
    }
    Trim(rest);
    StartScan(element);
    NodeAddress address;
    if (!ParseAddress(defaults, address, EndOfLineOnly)) {
      allAccepted = false;  // never drop an element while reporting success
    } else if (list.Count == MaxListEntries) {
      allAccepted = false;
    } else {
      list.Entries[list.Count++] = address;
      // With "2:280/5 6" the second entry becomes 2:280/6. A rejected element leaves the defaults
      // as they were.
      defaults = address;
    }
  } while (!rest.Empty());
  return allAccepted;
}
