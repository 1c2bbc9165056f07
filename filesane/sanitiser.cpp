#include "filesane/sanitiser.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/core/text.h"
#include "platform/core/widecompares.h"

char CharMap[256];

namespace {

struct Replacement {
  uint8_t input;
  char output;
};

// In this order; the closing bracket becomes the closing brace, the partner
// of the opening bracket's opening brace, which DOS accepts in names.
constexpr Replacement Replacements[] = {
    {0x3F, '$'}, {0x2A, '@'}, {0x2E, '~'}, {0x5B, '{'}, {0x5D, '}'}, {0x7C, '!'},
    {0x22, '\''}, {0x3C, '('}, {0x3E, ')'}, {0x2F, '%'}, {0x5C, '#'}, {0x2C, '`'},
    {0x3D, '~'}, {0x3A, '@'}, {0x3B, '^'}, {0xFF, '_'},
};

// What a character of the line becomes in the name: upper-cased, mapped,
// and a blank an underscore. Built with CharMap.
uint8_t NameChar[256];

// A name is gathered in one word and stored whole where the processor has
// 64-bit words: a store of each byte that is then read as a word would keep
// it waiting. Elsewhere a step on 64 bits takes several instructions, and
// the bytes are stored one by one.
#ifdef HAVE_WIDE_COMPARES
class NameBuilder {
 public:
  bool Full() const { return length_ == MaxNameLength; }
  void Add(uint8_t c) {
    chars_ |= uint64_t(c) << shift_;
    shift_ += ShiftStep;
    ++length_;
  }
  ShortName Name() const {
    ShortName name;
    std::memcpy(name.chars, &chars_, MaxNameLength);
    name.length = uint8_t(length_);
    return name;
  }

 private:
  // The first character in the word's first byte in memory.
  static constexpr bool LittleEndian = std::endian::native == std::endian::little;
  static constexpr int ShiftStep = LittleEndian ? 8 : -8;
  uint64_t chars_ = 0;
  int shift_ = LittleEndian ? 0 : 56;
  int length_ = 0;
};
#else
class NameBuilder {
 public:
  NameBuilder() { __builtin_memset(name_.chars, 0, MaxNameLength); }
  bool Full() const { return name_.length == MaxNameLength; }
  void Add(uint8_t c) { name_.chars[name_.length++] = char(c); }
  ShortName Name() const { return name_; }

 private:
  ShortName name_;
};
#endif
static_assert(MaxNameLength == sizeof(uint64_t));

#ifdef HAVE_WIDE_COMPARES
// With the wide compares, the classes of a line's characters are sets of
// positions in 64-bit words, 16 characters classified at a time.

// Population count without the library call the compiler makes where the
// processor's own instruction is not assumed.
int CountBits(uint64_t w) {
  constexpr uint64_t ones = ~uint64_t(0);
  w = w - ((w >> 1) & ones / 3);
  w = (w & ones / 15 * 3) + ((w >> 2) & ones / 15 * 3);
  w = (w + (w >> 4)) & ones / 255 * 15;
  return int((w * (ones / 255)) >> 56);
}

// A set of positions of a line: bit j stands for position j + 1. Most lines
// fit in one word, which keeps the sets in registers. Left uninitialised
// where every word is set anyway, as a cleared set costs a store loop.
template <int Words>
struct Positions {
  static constexpr int Bits = 64;
  uint64_t word[Words];

  Positions operator&(const Positions& o) const {
    Positions r;
    for (int k = 0; k < Words; ++k) r.word[k] = word[k] & o.word[k];
    return r;
  }
  Positions operator|(const Positions& o) const {
    Positions r;
    for (int k = 0; k < Words; ++k) r.word[k] = word[k] | o.word[k];
    return r;
  }
  Positions operator~() const {
    Positions r;
    for (int k = 0; k < Words; ++k) r.word[k] = ~word[k];
    return r;
  }
  // Each position moved one up: the set of positions whose predecessor is in this set.
  Positions Successors() const {
    Positions r;
    for (int k = Words - 1; k > 0; --k) r.word[k] = word[k] << 1 | word[k - 1] >> (Bits - 1);
    r.word[0] = word[0] << 1;
    return r;
  }
  int Count() const {
    int n = 0;
    for (uint64_t w : word) n += w == 0 ? 0 : CountBits(w);
    return n;
  }
};

// The classes of the line's characters as sets of positions, the vowels
// in the first VowelWords words of them only. The line holds more than
// MaxNameLength characters.
template <int Words, int VowelWords = Words>
void Classify(const uint8_t* line, int length, Positions<Words>& letters, Positions<Words>& vowels,
              Positions<Words>& blanks) {
  const __m128i toLower = _mm_set1_epi8(0x20), a = _mm_set1_epi8('a'), z = _mm_set1_epi8(25);
  const __m128i e = _mm_set1_epi8('e'), i = _mm_set1_epi8('i'), o = _mm_set1_epi8('o'), u = _mm_set1_epi8('u');
  const __m128i blank = _mm_set1_epi8(' ');
  // The classes of 16 characters as 16-bit masks.
  auto classes = [&](__m128i c, bool withVowels, unsigned& letter, unsigned& vowel, unsigned& blankAt) {
    __m128i folded = _mm_or_si128(c, toLower);  // letters to lower case
    __m128i offset = _mm_sub_epi8(folded, a);
    letter = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offset, z), offset)));
    vowel = 0;
    if (withVowels) {
      __m128i isVowel = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(folded, a), _mm_cmpeq_epi8(folded, e)),
                                     _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(folded, i), _mm_cmpeq_epi8(folded, o)),
                                                  _mm_cmpeq_epi8(folded, u)));
      vowel = unsigned(_mm_movemask_epi8(isVowel));
    }
    blankAt = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(c, blank)));
  };
  // The whole blocks, a word of each class at a time, gathered where it
  // stays in a register.
  const int whole = length & ~15;
  for (int k = 0; k < Words; ++k) {
    uint64_t letter = 0, vowel = 0, blankAt = 0;
    for (int q = 0; q < 4 && 64 * k + 16 * q < whole; ++q) {
      unsigned l, v, b;
      classes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 64 * k + 16 * q)), k < VowelWords, l, v, b);
      letter |= uint64_t(l) << (16 * q);
      vowel |= uint64_t(v) << (16 * q);
      blankAt |= uint64_t(b) << (16 * q);
    }
    letters.word[k] = letter;
    vowels.word[k] = vowel;
    blanks.word[k] = blankAt;
  }
  // The rest, read without a byte after the line: the 16 bytes that end the
  // line, of which the part before the rest is dropped; or, for a line
  // shorter than a block (at least 8 bytes), its first 8 bytes and its last
  // 8, which overlap them, and whose classes are moved to their places.
  if (whole < length) {
    int drop = 16 - (length - whole), split = 8;
    __m128i c;
    if (length >= 16) {
      c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + length - 16));
    } else {
      c = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(line)),
                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + length - 8)));
      split = length - 8;
      drop = 0;
    }
    auto placed = [&](unsigned mask) { return uint64_t(((mask & 0xFF) | (mask >> 8) << split) >> drop) << (whole & 63); };
    unsigned l, v, b;
    const int word = whole >> 6;
    classes(c, word < VowelWords, l, v, b);
    letters.word[word] |= placed(l);
    vowels.word[word] |= placed(v);
    blanks.word[word] |= placed(b);
  }
}

#ifdef HAVE_WIDER_COMPARES
// Classify for a line of more than 64 characters, 32 at a time, where the
// processor compares that many at once: the vowels of the first 64 only,
// as ShortenLonger asks.
bool widerCompares = false;

// The letters and the blanks of 32 characters, as 32-bit masks.
WIDER_COMPARES inline uint32_t LetterMask32(__m256i c) {
  __m256i offset = _mm256_sub_epi8(_mm256_or_si256(c, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a'));
  return uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(offset, _mm256_set1_epi8(25)), offset)));
}
WIDER_COMPARES inline uint32_t BlankMask32(__m256i c) {
  return uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(c, _mm256_set1_epi8(' '))));
}
WIDER_COMPARES inline __m256i Is32(__m256i folded, char c) { return _mm256_cmpeq_epi8(folded, _mm256_set1_epi8(c)); }
WIDER_COMPARES inline uint32_t VowelMask32(__m256i c) {
  __m256i folded = _mm256_or_si256(c, _mm256_set1_epi8(0x20));
  __m256i vowel = _mm256_or_si256(_mm256_or_si256(Is32(folded, 'a'), Is32(folded, 'e')),
                                  _mm256_or_si256(_mm256_or_si256(Is32(folded, 'i'), Is32(folded, 'o')), Is32(folded, 'u')));
  return uint32_t(_mm256_movemask_epi8(vowel));
}
WIDER_COMPARES inline __m256i Load32(const uint8_t* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }

template <int Words>
WIDER_COMPARES void ClassifyWider(const uint8_t* line, int length, Positions<Words>& letters,
                                  Positions<Words>& vowels, Positions<Words>& blanks) {
  vowels.word[0] = uint64_t(VowelMask32(Load32(line))) | uint64_t(VowelMask32(Load32(line + 32))) << 32;
  for (int k = 1; k < Words; ++k) vowels.word[k] = 0;
  const int whole = length & ~31;
  for (int k = 0; k < Words; ++k) {
    uint64_t letter = 0, blankAt = 0;
    for (int half = 0; half < 2 && 64 * k + 32 * half < whole; ++half) {
      __m256i c = Load32(line + 64 * k + 32 * half);
      letter |= uint64_t(LetterMask32(c)) << (32 * half);
      blankAt |= uint64_t(BlankMask32(c)) << (32 * half);
    }
    letters.word[k] = letter;
    blanks.word[k] = blankAt;
  }
  // The rest: the 32 bytes that end the line, less those before the rest,
  // all in one word.
  if (whole < length) {
    __m256i c = Load32(line + length - 32);
    const int drop = 32 - (length - whole), word = whole >> 6, shift = whole & 63;
    letters.word[word] |= uint64_t(LetterMask32(c) >> drop) << shift;
    blanks.word[word] |= uint64_t(BlankMask32(c) >> drop) << shift;
  }
}
#endif


// The lowest `count` positions of the set, but no more than a name takes.
template <int Words>
Positions<Words> Lowest(const Positions<Words>& set, int count) {
  Positions<Words> lowest{};
  count = std::min(count, MaxNameLength);
  for (int k = 0; k < Words && count > 0; ++k) {
    for (uint64_t w = set.word[k]; w != 0 && count > 0; w &= w - 1, --count) lowest.word[k] |= w & (0 - w);
  }
  return lowest;
}

// The name of the positions that stay: the characters of the first
// MaxNameLength of them.
template <int Words>
ShortName NameOf(const uint8_t* line, const Positions<Words>& kept) {
  NameBuilder name;
  for (int k = 0; k < Words && !name.Full(); ++k) {
    for (uint64_t w = kept.word[k]; w != 0 && !name.Full(); w &= w - 1) {
      name.Add(NameChar[line[k * Positions<Words>::Bits + std::countr_zero(w)]]);
    }
  }
  return name.Name();
}

// The passes are decided on the positions of the line as it was read. Each
// pass decides position i by the characters at i and before it, walking
// downwards, so deleting above i changes nothing below. That a kept
// character follows a letter does not change either: the vowel pass deletes
// only vowels that follow letters, so whatever a deletion uncovers is a
// letter, as the deleted character was. Walking down while the name is too
// long, a pass deletes all the positions it may delete when they are not
// more than the excess, and else the highest `excess` of them, which ends
// the shortening.
template <int Words>
ShortName Shorten(const uint8_t* line, int length) {
  using Set = Positions<Words>;
  Set all;
  for (int k = 0; k < Words; ++k) {
    int bits = std::clamp(length - Set::Bits * k, 0, Set::Bits);
    all.word[k] = bits == Set::Bits ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
  }
  Set letters, vowels, blanks;
  Classify<Words>(line, length, letters, vowels, blanks);
  Set afterLetter = letters.Successors();  // never position 1
  Set notFirst = all;
  notFirst.word[0] &= ~uint64_t(1);
  const Set passes[] = {vowels & afterLetter, (letters | blanks) & afterLetter, ~letters & notFirst};
  Set kept = all;
  int excess = length - MaxNameLength;
  for (const Set& deletable : passes) {
    Set candidates = deletable & kept;
    int n = candidates.Count();
    if (n > excess) return NameOf(line, (kept & ~candidates) | Lowest(candidates, n - excess));
    kept = kept & ~candidates;
    excess -= n;
    if (excess == 0) break;
  }
  return NameOf(line, kept);
}

// Lines of every length take ways of their own, without the branches that
// a line decides.

// The positions `kept` and the lowest `spared` of `rest` (no more than a
// name's worth of them matter), without a branch on the positions.
uint64_t WithLowest(uint64_t kept, uint64_t rest, int spared) {
  for (int k = 0; k < MaxNameLength; ++k) {
    uint64_t lowest = rest & (0 - rest);
    kept |= k < spared ? lowest : 0;
    rest ^= lowest;
  }
  return kept;
}

// The name of the first MaxNameLength positions of `kept`, which holds at
// least that many.
ShortName NameOfWord(const uint8_t* line, uint64_t kept) {
  NameBuilder name;
  for (int k = 0; k < MaxNameLength; ++k, kept &= kept - 1) name.Add(NameChar[line[__builtin_ctzll(kept)]]);
  return name.Name();
}

// Shorten for a line of at most 64 characters, in one word and without a
// branch on what the line holds: a branch that the next line decides the
// other way costs more than all these operations. The passes' sets are
// taken apart first (a vowel after a letter is also a letter after a
// letter, a blank after a letter is also not a letter), and the pass that
// ends the shortening is then chosen by the counts alone.
ShortName ShortenInOneWord(const uint8_t* line, int length) {
  Positions<1> letters, vowels, blanks;
  Classify(line, length, letters, vowels, blanks);
  const uint64_t all = length == 64 ? ~uint64_t(0) : (uint64_t(1) << length) - 1;
  const uint64_t afterLetter = letters.word[0] << 1;
  const uint64_t first = vowels.word[0] & afterLetter;
  const uint64_t second = (letters.word[0] | blanks.word[0]) & afterLetter & ~first;
  const uint64_t third = ~letters.word[0] & all & ~uint64_t(1) & ~second;
  const int excess = length - MaxNameLength;
  const int n1 = CountBits(first), n12 = n1 + CountBits(second), n123 = n12 + CountBits(third);
  // The pass that ends it keeps the lowest `spared` of its positions.
  const bool endsFirst = n1 >= excess, endsSecond = !endsFirst && n12 >= excess;
  const uint64_t last = endsFirst ? first : endsSecond ? second : third;
  const int spared = endsFirst ? n1 - excess : endsSecond ? n12 - excess : std::max(n123 - excess, 0);
  const uint64_t gone = endsFirst ? first : endsSecond ? first | second : first | second | third;
  // At least MaxNameLength positions stay: only the excess is ever deleted.
  return NameOfWord(line, WithLowest(all & ~gone, last, spared));
}

// Longer lines are decided on their first 64 positions, which almost always
// hold the name, and counts of the rest. The vowels are not counted: the
// first two passes together delete the letters and blanks after letters,
// and where the vowel pass alone ends the shortening, the positions that
// this leaves are no more than a name's worth (and exactly a name's worth
// only where both come to the same). Where the first 64 positions keep
// fewer than a name's characters, the whole line is decided.
template <int Words>
ShortName ShortenLonger(const uint8_t* line, int length) {
  using Set = Positions<Words>;
  Set letters, vowels, blanks;
#ifdef HAVE_WIDER_COMPARES
  if (widerCompares) {
    ClassifyWider(line, length, letters, vowels, blanks);
  } else {
    Classify<Words, 1>(line, length, letters, vowels, blanks);
  }
#else
  Classify<Words, 1>(line, length, letters, vowels, blanks);
#endif
  Set all;
  for (int k = 0; k < Words; ++k) {
    int bits = std::clamp(length - 64 * k, 0, 64);
    all.word[k] = bits == 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
  }
  const Set afterLetter = letters.Successors();
  const int excess = length - MaxNameLength;
  const Set firstTwo = (letters | blanks) & afterLetter;
  const int n12 = firstTwo.Count();
  uint64_t kept;
  if (n12 >= excess) {  // the letter pass ends it
    const uint64_t second = firstTwo.word[0] & ~(vowels.word[0] & afterLetter.word[0]);
    kept = WithLowest(all.word[0] & ~firstTwo.word[0], second, n12 - excess);
  } else {
    Set third = ~(letters | (blanks & afterLetter)) & all;
    third.word[0] &= ~uint64_t(1);
    const int n123 = n12 + third.Count();
    kept = WithLowest(all.word[0] & ~firstTwo.word[0] & ~third.word[0], third.word[0], std::max(n123 - excess, 0));
  }
  if (CountBits(kept) >= MaxNameLength) return NameOfWord(line, kept);
  return Shorten<Words>(line, length);
}

#else
// Without them, the line is taken a character at a time, through a table.

// Each position's pass, the first that may delete it, decided by its
// character and the one before it (position 1 is never deleted):
enum : uint8_t { NoPass = 0, VowelPass = 1, LetterPass = 2, OtherPass = 3 };

// For each input byte, its pass after a letter (bits 0 and 1) and after
// anything else (bits 2 and 3), and above them 2 where it is no letter: the
// shift that picks the next position's pass. The map turns nothing into
// a letter or a blank, so the input bytes tell.
constexpr int ShiftBit = 5;
struct PassCodes {
  uint8_t of[256] = {};
  constexpr PassCodes() {
    constexpr uint8_t NotLetter = 2 << ShiftBit;
    for (int c = 0; c < 256; ++c) {
      const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
      const bool vowel = letter && std::string_view("aeiou").find(char(c | 0x20)) != std::string_view::npos;
      const uint8_t afterLetter = vowel ? VowelPass : letter || c == ' ' ? LetterPass : OtherPass;
      const uint8_t afterOther = letter ? NoPass : OtherPass;
      of[c] = uint8_t(afterLetter | afterOther << 2 | (letter ? 0 : NotLetter));
    }
  }
};
constexpr PassCodes Passes;

// The passes walk down from the end of the line and stop once the name is
// short enough, so a pass deletes all its positions where they are not more
// than what is left in excess, and else the highest of them: the pass that
// ends the shortening keeps its lowest `spared`, the passes before it keep
// none, and the name is the first MaxNameLength positions that stay. One
// walk over the line notes and counts each position's pass, without a
// branch; a second from its start gathers the name.
ShortName Shorten(const uint8_t* line, int length) {
  static uint8_t passOf[Text::Capacity];
  int count[4] = {};
  passOf[0] = NoPass;
  int shift = Passes.of[line[0]] >> ShiftBit;
  for (int i = 1; i < length; ++i) {
    const uint8_t code = Passes.of[line[i]];
    const uint8_t pass = code >> shift & 3;
    passOf[i] = pass;
    ++count[pass];
    shift = code >> ShiftBit;
  }
  int excess = length - MaxNameLength;
  int last = VowelPass;
  while (last <= OtherPass && count[last] < excess) excess -= count[last++];
  int spared = last <= OtherPass ? count[last] - excess : 0;

  // Whether a position of each pass stays; the ending pass's while it has
  // some to spare.
  bool stays[4] = {true, false, false, false};
  for (int pass = last + 1; pass <= OtherPass; ++pass) stays[pass] = true;
  if (last <= OtherPass) stays[last] = spared > 0;
  ShortName name{};
  int n = 0;
  for (int i = 0; i < length; ++i) {
    const int pass = passOf[i];
    if (!stays[pass]) continue;
    if (pass == last && --spared == 0) stays[last] = false;
    name.chars[n++] = char(NameChar[line[i]]);
    if (n == MaxNameLength) break;
  }
  name.length = uint8_t(n);
  return name;
}
#endif

// The name of a line that needs no shortening: gathered in a few moves and
// mapped at every place of a name, with no branch per character (what lies
// past the line maps to a character the name's length leaves out).
ShortName NameOfShortLine(const uint8_t* line, int length) {
  uint8_t chars[MaxNameLength] = {};
  if (length >= 4) {  // the first 4 bytes and the last 4, which may overlap
    std::memcpy(chars, line, 4);
    std::memcpy(chars + length - 4, line + length - 4, 4);
  } else if (length > 0) {
    chars[0] = line[0];
    chars[length / 2] = line[length / 2];
    chars[length - 1] = line[length - 1];
  }
  NameBuilder mapped;
#pragma GCC unroll 8
  for (uint8_t c : chars) mapped.Add(NameChar[c]);
  ShortName name = mapped.Name();
  name.length = uint8_t(length);
  return name;
}

}  // namespace

void BuildCharMap() {
#ifdef HAVE_WIDER_COMPARES
  widerCompares = WiderComparesPresent();
#endif
  for (int c = 0; c < 256; ++c) CharMap[c] = c < 0x20 ? '&' : char(c);
  for (const Replacement& r : Replacements) CharMap[r.input] = r.output;
  for (int c = 0; c < 256; ++c) {
    uint8_t mapped = uint8_t(CharMap[uint8_t(UpperChar(char(c)))]);
    NameChar[c] = mapped == ' ' ? '_' : mapped;
  }
}

ShortName SanitiseName(std::string_view nameLine) {
  int length = int(std::min(nameLine.size(), size_t(Text::Capacity)));
  const uint8_t* chars = reinterpret_cast<const uint8_t*>(nameLine.data());
  if (length <= MaxNameLength) return NameOfShortLine(chars, length);
#ifdef HAVE_WIDE_COMPARES
  if (length <= 64) return ShortenInOneWord(chars, length);
  return length <= 128 ? ShortenLonger<2>(chars, length) : ShortenLonger<4>(chars, length);
#else
  return Shorten(chars, length);
#endif
}
