#pragma once
// The switch reader: finds a switch by name in the command tail, leaves its
// value in the result variables, and cuts it out of the tail, so that what
// is left afterwards is the program's free text. A malformed value ends the
// program with one line on Output and exit code 1.
#include <cstdint>
#include <string_view>

#include "platform/core/text.h"
#include "toolkit/address.h"

// Where the search looks: the switches before the free text, the free text
// on, or the whole tail.
enum SwitchScope : uint8_t { InSwitchArea, InTextArea, Anywhere };

enum ValueKind : uint8_t {
  NoValue,           // a flag
  TextValue,         // up to a blank or the next switch; may be quoted
  DecimalValue,      // -32767 to 32767
  HexValue,          // 32 bits; ValueText carries a "$" before the digits
  AddressValue,      // one node address, into SwitchAddress
  AddressListValue,  // a list of addresses, into SwitchAddressList
};

// The results of the last call that found its switch; a call that does not
// find it leaves them as they were.
extern Text ValueText;
extern int32_t ValueNumber;
extern NodeAddress SwitchAddress;
extern NodeAddressList SwitchAddressList;
// Supplies the parts an address value leaves out; all zero unless set.
extern NodeAddress DefaultAddress;

// Whether the switch name (with its slash, any case) is in the scope of the
// command tail. A name matches as a plain substring, so a program asks for
// a longer name before any name that is a prefix of it. A one-character name
// (the slash alone) finds any switch left and is never cut out.
bool FindSwitch(std::string_view name, SwitchScope scope, ValueKind kind);
