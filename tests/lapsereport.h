#pragma once
// LAPSE's report as the tests read it back.
#include <regex>
#include <string>

namespace lapsereport {

struct ParsedReport {
  bool found = false;
  std::string before;  // what the command wrote ahead of the report
  std::string date, command;
  double start = 0, finish = 0, elapsed = 0;  // seconds
};

// The report at the end of the output, and what came before it.
inline ParsedReport Parse(const std::string& out) {
  static const std::string Time = "(\\d\\d):(\\d\\d):(\\d\\d)\\.(\\d\\d)";
  static const std::regex Report(" \r\nLAPSE 1\\.0\xE1[^\r\n]*\r\n"
                                 "        Date: (\\d\\d/\\d\\d/\\d{4})\r\n"
                                 "Command line: ([^\r\n]*)\r\n"
                                 "  Start time: " + Time + "\r\n"
                                 " Finish time: " + Time + "\r\n"
                                 "Elapsed time: " + Time + "\r\n");
  std::smatch m;
  ParsedReport r;
  if (!std::regex_search(out, m, Report) || m.suffix().length() != 0) return r;
  auto seconds = [&m](int first) {
    return std::stoi(m[first]) * 3600.0 + std::stoi(m[first + 1]) * 60.0 + std::stoi(m[first + 2]) +
           std::stoi(m[first + 3]) / 100.0;
  };
  r.found = true;
  r.before = m.prefix();
  r.date = m[1];
  r.command = m[2];
  r.start = seconds(3);
  r.finish = seconds(7);
  r.elapsed = seconds(11);
  return r;
}

}  // namespace lapsereport
