#pragma once
// Turns a line of text into a DOS file name of at most eight characters.
#include <cstdint>

#include "platform/text.h"

constexpr int MaxNameLength = 8;

// The replacement of every input character, built by BuildCharMap.
extern char CharMap[256];
void BuildCharMap();

// Upper-cases and maps the line, shortens it to MaxNameLength from its end,
// turns blanks into underscores and cuts it to MaxNameLength.
void SanitiseName(Text& nameLine);
