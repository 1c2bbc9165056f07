#pragma once
// PRYM's whole run: switches, prompt, the wait for one acceptable key or the
// timeout, and the key's name on the standard output or in the master
// environment. Ends the program with its exit code.
[[noreturn]] void RunPrompter();
