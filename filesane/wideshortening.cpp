#include "filesane/wideshortening.h"

#ifdef HAVE_WIDE_COMPARES

#include <algorithm>

#include "filesane/namebuilder.h"

namespace {

#ifdef HAVE_WIDER_COMPARES
bool widerCompares = false;
#endif

// Population count without the library call the compiler makes where the
// processor's own instruction is not assumed: the bits added up in pairs,
// the pairs in fours, the fours in bytes, and the eight bytes summed into
// the top one by a multiplication.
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

// The classes of 16 characters as 16-bit masks, one bit a character.
// Setting bit 5 folds A-Z onto a-z, and no other byte lands there; a folded
// character is a letter when its distance above 'a', taken as an unsigned
// byte, is at most 25 ('z'): SSE2 has no unsigned compare of bytes, but the
// lesser of the distance and 25 is the distance exactly when it is no
// greater. The blank is compared unfolded, as folding would make NUL one.
struct Classes16 {
  unsigned letters, vowels, blanks;
};
inline Classes16 Classify16(__m128i c, bool withVowels) {
  const __m128i folded = _mm_or_si128(c, _mm_set1_epi8(0x20));
  const __m128i offset = _mm_sub_epi8(folded, _mm_set1_epi8('a'));
  Classes16 r;
  r.letters = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(25)), offset)));
  r.vowels = 0;
  if (withVowels) {
    auto is = [folded](char v) { return _mm_cmpeq_epi8(folded, _mm_set1_epi8(v)); };
    r.vowels = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(is('a'), is('e')),
                                                       _mm_or_si128(_mm_or_si128(is('i'), is('o')), is('u')))));
  }
  r.blanks = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(c, _mm_set1_epi8(' '))));
  return r;
}

// The letters and the blanks of a line of more than MaxNameLength
// characters as sets of positions, and the vowels of its first 64
// positions, the only ones a shortening looks at.
template <int Words>
void Classify(const uint8_t* line, int length, Positions<Words>& letters, Positions<Words>& blanks,
              uint64_t& vowels) {
  // The whole blocks, a word of each class at a time, gathered where it
  // stays in a register.
  const int whole = length & ~15;
  for (int k = 0; k < Words; ++k) {
    uint64_t letter = 0, vowel = 0, blankAt = 0;
    for (int q = 0; q < 4 && 64 * k + 16 * q < whole; ++q) {
      Classes16 c = Classify16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 64 * k + 16 * q)), k == 0);
      letter |= uint64_t(c.letters) << (16 * q);
      vowel |= uint64_t(c.vowels) << (16 * q);
      blankAt |= uint64_t(c.blanks) << (16 * q);
    }
    letters.word[k] = letter;
    blanks.word[k] = blankAt;
    if (k == 0) vowels = vowel;
  }
  // The rest, read without a byte after the line: the 16 bytes that end the
  // line, of which the bits before the rest are dropped; or, for a line
  // shorter than a block, its first 8 bytes and its last 8, which overlap
  // them, the classes of the last 8 moved up to their positions. The rest
  // lies within one word, as a word holds four whole blocks.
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
    const int word = whole >> 6;
    Classes16 classes = Classify16(c, word == 0);
    letters.word[word] |= placed(classes.letters);
    blanks.word[word] |= placed(classes.blanks);
    if (word == 0) vowels |= placed(classes.vowels);
  }
}

#ifdef HAVE_WIDER_COMPARES
// Classify for a line of more than 64 characters, 32 at a time, where the
// processor compares that many at once; the tricks of Classify16.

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
                                  Positions<Words>& blanks, uint64_t& vowels) {
  vowels = uint64_t(VowelMask32(Load32(line))) | uint64_t(VowelMask32(Load32(line + 32))) << 32;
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

// The positions `kept` and the lowest `spared` of `rest` (no more than a
// name's worth of them matter), without a branch on the positions: `rest &
// (0 - rest)` is its lowest position, taken or not by the count alone.
uint64_t WithLowest(uint64_t kept, uint64_t rest, int spared) {
  for (int k = 0; k < MaxNameLength; ++k) {
    uint64_t lowest = rest & (0 - rest);
    kept |= k < spared ? lowest : 0;
    rest ^= lowest;
  }
  return kept;
}

// The name of the first MaxNameLength positions of `kept`, which holds at
// least that many: the lowest position each time, then that one cleared.
ShortName NameOfWord(const uint8_t* line, uint64_t kept) {
  NameBuilder name;
  for (int k = 0; k < MaxNameLength; ++k, kept &= kept - 1) name.Add(NameChar[line[__builtin_ctzll(kept)]]);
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

// A line of at most 64 characters, in one word and without a branch on
// what the line holds: a branch that the next line decides the other way
// costs more than all these operations. The passes' sets are taken apart
// first (a vowel after a letter is also a letter after a letter, a blank
// after a letter is also not a letter), and the pass that ends the
// shortening is then chosen by the counts alone.
ShortName ShortenInOneWord(const uint8_t* line, int length) {
  Positions<1> letters, blanks;
  uint64_t vowels;
  Classify(line, length, letters, blanks, vowels);
  const uint64_t all = length == 64 ? ~uint64_t(0) : (uint64_t(1) << length) - 1;
  const uint64_t afterLetter = letters.word[0] << 1;
  const uint64_t first = vowels & afterLetter;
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
// fewer than a name's characters, the line is left undecided.
template <int Words>
bool ShortenLonger(const uint8_t* line, int length, ShortName& name) {
  using Set = Positions<Words>;
  Set letters, blanks;
  uint64_t vowels;
#ifdef HAVE_WIDER_COMPARES
  if (widerCompares) {
    ClassifyWider(line, length, letters, blanks, vowels);
  } else {
    Classify(line, length, letters, blanks, vowels);
  }
#else
  Classify(line, length, letters, blanks, vowels);
#endif
  Set all;
  for (int k = 0; k < Words; ++k) {
    int bits = std::clamp(length - Set::Bits * k, 0, Set::Bits);
    all.word[k] = bits == Set::Bits ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
  }
  const Set afterLetter = letters.Successors();
  const int excess = length - MaxNameLength;
  const Set firstTwo = (letters | blanks) & afterLetter;
  const int n12 = firstTwo.Count();
  uint64_t kept;
  if (n12 >= excess) {  // the letter pass ends it
    const uint64_t second = firstTwo.word[0] & ~(vowels & afterLetter.word[0]);
    kept = WithLowest(all.word[0] & ~firstTwo.word[0], second, n12 - excess);
  } else {
    Set third = ~(letters | (blanks & afterLetter)) & all;
    third.word[0] &= ~uint64_t(1);
    const int n123 = n12 + third.Count();
    kept = WithLowest(all.word[0] & ~firstTwo.word[0] & ~third.word[0], third.word[0], std::max(n123 - excess, 0));
  }
  if (CountBits(kept) < MaxNameLength) return false;
  name = NameOfWord(line, kept);
  return true;
}

}  // namespace

void StartWideShortening() {
#ifdef HAVE_WIDER_COMPARES
  widerCompares = WiderComparesPresent();
#endif
}

bool ShortenWide(const uint8_t* line, int length, ShortName& name) {
  if (length <= 64) {
    name = ShortenInOneWord(line, length);
    return true;
  }
  return length <= 128 ? ShortenLonger<2>(line, length, name) : ShortenLonger<4>(line, length, name);
}

#endif
