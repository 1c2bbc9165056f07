#pragma once
// The keypairs tool (tests/tools/keypairs.cpp), which reads keystrokes
// through the POSIX keyboard and writes each one's pair, as the tests run
// it and read it back.
#include <string>
#include <vector>

namespace e2e {

inline const std::string KeyPairs = KEYPAIRS_PROGRAM;

// The lines a program wrote to the terminal, without the terminal's CRs.
inline std::vector<std::string> ScreenLines(const std::string& screen) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : screen) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The pairs keypairs read: the lines after its READY.
inline std::vector<std::string> PairsRead(const std::string& screen) {
  std::vector<std::string> lines = ScreenLines(screen);
  size_t ready = 0;
  while (ready < lines.size() && lines[ready].find("READY") == std::string::npos) ++ready;
  if (ready == lines.size()) return {};
  return std::vector<std::string>(lines.begin() + long(ready) + 1, lines.end());
}

}  // namespace e2e
