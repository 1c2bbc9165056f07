#pragma once
// LAPSE's report as the tests read it back, and its help screen.
#include <regex>
#include <string>

namespace e2e {

// What follows the banner line of the help screen.
inline const std::string LapseHelpLines =
    "\r\n"
    "LAPSE times batch or program execution time. It executes the command line with\r\n"
    "a copy of the command processor. Timing begins when the command processor has\r\n"
    "been loaded (the load time of the executed process is included in the time).\r\n"
    "To time a directory listing do:\r\n"
    "      LAPSE DIR\r\n"
    "To send the output of LAPSE and the directory listing to a file do:\r\n"
    "      LAPSE DIR >FILE\r\n"
    "To keep I/O redirection of LAPSE separate from the executed process, just\r\n"
    "enclose the command in double quotes. LAPSE`s output will go to the console\r\n"
    "and the command`s output will go to the specified file:\r\n"
    "      LAPSE \"DIR >FILE\"\r\n"
    "Or, to send LAPSE`s output to one file and a command with re-directable output\r\n"
    "to another file:\r\n"
    "      LAPSE \"DIR >FILE1\" >FILE2\r\n"
    "Which is the same as:\r\n"
    "      LAPSE >FILE2 \"DIR >FILE1\"\r\n";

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

}  // namespace e2e
