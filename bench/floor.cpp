// The floor the filters are measured against: the least a filter of their
// kind has to do. It reads 30720-byte blocks, finds each line end with
// memchr, and writes lines through a 30720-byte buffer with the same line
// end: as NOREP, each line that differs from the one before (memcmp); as
// FILESANE, the first 8 bytes of every line, upper-cased.
// Usage: floor norep|filesane dos|unix   (dos: CR LF, unix: LF)
#include <unistd.h>

#include <cstring>

namespace {

constexpr size_t BlockSize = 30720;
constexpr size_t LongestLine = 255;  // what the measured lines hold at most

char input[LongestLine + BlockSize];
char output[BlockSize];
size_t used = 0;
char previous[LongestLine];

void Flush() {
  for (size_t done = 0; done < used;) {
    ssize_t n = write(1, output + done, used - done);
    if (n <= 0) _exit(1);
    done += size_t(n);
  }
  used = 0;
}

void WriteLine(const char* line, size_t length, const char* end, size_t endLength) {
  if (used + length + endLength > sizeof output) Flush();
  std::memcpy(output + used, line, length);
  std::memcpy(output + used + length, end, endLength);
  used += length + endLength;
}

}  // namespace

int main(int argc, char** argv) {
  bool names = argc > 1 && std::strcmp(argv[1], "filesane") == 0;
  bool unixText = argc > 2 && std::strcmp(argv[2], "unix") == 0;
  const char lineEnd = unixText ? '\n' : '\r';
  const char* end = unixText ? "\n" : "\r\n";
  size_t endLength = unixText ? 1 : 2;

  const char* last = nullptr;  // the line before, in the block or in `previous`
  size_t lastLength = 0;
  size_t carried = 0;          // the start of a line, moved to the front
  bool skipLf = false;         // a CR ended the last block
  for (;;) {
    ssize_t n = read(0, input + carried, BlockSize);
    if (n <= 0) break;
    const char* p = input;
    const char* e = input + carried + n;
    if (skipLf && carried == 0 && *p == '\n') ++p;
    skipLf = false;
    for (const char* q; (q = static_cast<const char*>(std::memchr(p, lineEnd, size_t(e - p)))) != nullptr;) {
      size_t length = size_t(q - p);
      if (names) {
        char name[8];
        size_t k = length < 8 ? length : 8;
        for (size_t i = 0; i < k; ++i) name[i] = p[i] >= 'a' && p[i] <= 'z' ? char(p[i] - 32) : p[i];
        WriteLine(name, k, end, endLength);
      } else if (last == nullptr || length != lastLength || std::memcmp(p, last, length) != 0) {
        WriteLine(p, length, end, endLength);
      }
      last = p;
      lastLength = length;
      p = q + 1;
      if (!unixText) {
        if (p == e) {
          skipLf = true;
        } else if (*p == '\n') {
          ++p;
        }
      }
    }
    if (last != nullptr && last != previous) {
      std::memcpy(previous, last, lastLength);
      last = previous;
    }
    carried = size_t(e - p);
    std::memmove(input, p, carried);
  }
  if (carried > 0) WriteLine(input, carried, end, endLength);
  Flush();
  return 0;
}
