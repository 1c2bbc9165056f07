#pragma once
// Network node addresses zone:net/node.point, with parts borrowed from a
// default address, "*" for any number and a leading "!" as a marker, and
// lists of them. Reads tokens from the lexical scanner.
#include <array>
#include <cstdint>

#include "platform/core/text.h"
#include "toolkit/scanner.h"

// 65535 in a number field stands for any number.
constexpr uint16_t AnyNumber = 65535;

struct NodeAddress {
  uint8_t Negated = 0;
  uint16_t Zone = 0;
  uint16_t Net = 0;
  uint16_t Node = 0;
  uint16_t Point = 0;
  friend bool operator==(const NodeAddress&, const NodeAddress&) = default;
};

constexpr int MaxListEntries = 32;

struct NodeAddressList {
  uint8_t Count = 0;
  // Entry number k (1..Count) is Entries[k - 1]; those past Count are undefined.
  std::array<NodeAddress, MaxListEntries> Entries;
};

// A set of token kinds, one bit per kind.
using TokenKindSet = uint32_t;
constexpr TokenKindSet KindSet(TokenKind kind) { return TokenKindSet(1) << int(kind); }
constexpr TokenKindSet EndOfLineOnly = KindSet(TokenKind::EndOfLine);

// The point of an address that names a node but no point.
extern uint16_t DefaultPoint;
// The token the parser looks at; every step advances it with Scan.
extern Token CurrentToken;

// Starts the scanner on text and scans its first token into CurrentToken.
void StartScan(const Text& text);

// Parses one address from CurrentToken on, taking what it leaves out from
// defaults; true when it is well formed and the token after it is in
// terminators.
bool ParseAddress(NodeAddress defaults, NodeAddress& address, TokenKindSet terminators);

// Splits text into addresses at blanks (at commas only when it holds no
// blank), each element taking its defaults from the one before. True only
// when every element is an address and they fit the list.
bool ParseAddressList(const Text& text, NodeAddress defaults, NodeAddressList& list);
