#pragma once
// The program's arguments and console output in UTF-8 on every system. Windows hands a
// narrow main() its arguments in the ANSI code page ("Prüfung.hdr" arrives as bytes that are
// no UTF-8) and shows UTF-8 output on a console in the console's code page.

#include <string>
#include <vector>

// The arguments as UTF-8, the program's name first: on Windows taken from the UTF-16
// command line, elsewhere argv as it is.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// On Windows, standard output and error that are a console get the text as UTF-16, so any
// character shows; pipes and files keep getting the UTF-8 bytes. Elsewhere nothing changes.
void PrepareConsoleOutput();

// Whether standard error is a terminal a person watches (progress lines go there only then).
bool StandardErrorIsTerminal();
