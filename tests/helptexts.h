#pragma once
// Each program's help as it writes it in the DOS text (lines ended by CR LF,
// code page 437): the one copy that the unit tests, the end-to-end tests on
// the host and under Wine, and the DOSBox tests compare with.
#include <string>

namespace helptexts {

// PRYM's help screen for /?: the banner and 23 lines, the last without a
// line end.
inline const std::string Prym =
    "Prym 0.03  Names the key pressed, for batch files\r\n"
    "PRYM.EXE  is  a symbolic implementation of the DOS CHOICE command  with  names\r\n"
    "for all keys. It writes the key name to the standard output or sets it into an\r\n"
    "environment variable. Keys above ASCII 127 are output as a number of 128..255.\r\n"
    "\r\n"
    "Syntax:    PRYM switches text\r\n"
    "\r\n"
    "Switches:\r\n"
    "/codes     Display key code of pressed key.\r\n"
    "/k:list    Specifies a comma delimited list of allowable key  names,  such  as\r\n"
    "           /k:A,B,C,D,F1,ESC,CTRLC or /k:\"a,B,ESC\". The default is any key.\r\n"
    "/keys      Show key names - writes the key names to the standard output.\r\n"
    "/t:d,n     Default output is d after n seconds, such as /t:timeout,15\r\n"
    "/s         Treat alphabetic keys as case sensitive. Would require /k:\"a,b,c\".\r\n"
    "/set:e     Sets  environment variable e instead of writing the key name to the\r\n"
    "           standard output.\r\n"
    "text       Prompt string to display.  Use  quotes  to  allow  leading/trailing\r\n"
    "           space.\r\n"
    "/@row,col  The screen position to write the prompt\r\n"
    "Colons  are optional in the switch parameters. Switch parameters are converted\r\n"
    "to uppercase unless they are enclosed in double quotes.\r\n"
    "\r\n"
    "Errorlevels:\r\n"
    "  0 - normal exit;  1 - option error;  5 - Esc was pressed;  6 - Timeout";

// The line after each of PRYM's option and environment errors.
inline const std::string PrymHint = "Use PRYM /? for a brief help screen.\r\n";

// NOREP's help screen, on the console.
inline const std::string Norep =
    "NOREP 0.02  Copyright notice: free for any use, no warranty.\r\n"
    "Removes duplicate adjacent lines from the standard input and writes\r\n"
    "the rest of the lines to the standard output.\r\n"
    "\r\n"
    "Syntax:\r\n"
    "\r\n"
    "  NOREP switches <file1 >file2\r\n"
    "\r\n"
    "Switches:\r\n"
    "\r\n"
    " /sn - n is the start column of the comparision. The default is 1.\r\n"
    " /cn - n is the count of columns to compare. The default is 255.\r\n";

// FILESANE's help, for /? as the first word.
inline const std::string Filesane =
    "FILESANE v0.01  Copyright notice: free for any use, no warranty.\r\n"
    "Converts standard input string to valid file name\r\n"
    "and writes the result to the standard output.\r\n";

// LAPSE's help screen, on the standard error: the banner (E1h is code page
// 437's beta), an empty line, and the text.
inline const std::string Lapse =
    "LAPSE 1.0\xE1  Free for any use, no warranty.\r\n"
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

// KEYDRAIN has a help only on the hosts, for --help.
inline const std::string Keydrain =
    "Usage: keydrain\r\n"
    "Throws away the keys typed ahead, so that none of them answers what a batch\r\n"
    "file or a script asks next. Writes nothing; the exit code is always 0.\r\n";

// menv's, for /? and on POSIX for --help.
inline const std::string Menv =
    "MENV: the SET command of the master environment.\r\n"
    "menv              lists every variable\r\n"
    "menv NAME         writes the value of NAME\r\n"
    "menv NAME=value   sets NAME; an empty value deletes it\r\n"
    "menv /sh          writes the variables as shell assignments for eval\r\n";

}  // namespace helptexts
