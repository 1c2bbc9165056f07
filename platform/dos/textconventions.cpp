// DOS's own text: the conventions of every run are DOS's, and code page 437
// is what the streams carry, so nothing is converted.
#include "platform/textconventions.h"

namespace {

constexpr TextConventions DosText{};

}  // namespace

const TextConventions& Conventions() { return DosText; }

std::string_view ToStreamText(std::string_view codes, char*) { return codes; }

std::string_view FromStreamText(std::string_view line, Text&) { return line; }
