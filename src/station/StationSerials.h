#pragma once
// Serial numbers for a station's units: listed in a file, one a line in the order of the
// ports, or counted up from a first one.

#include <string>
#include <vector>

// The serial number after in_serial: its last run of digits counted up, keeping its width
// unless it overflows ("A-0099" -> "A-0100", "X9" -> "X10"). Throws std::invalid_argument when
// in_serial holds no digit.
std::string NextSerial(const std::string& in_serial);

// in_count serial numbers, in_first the first.
std::vector<std::string> CountedSerials(const std::string& in_first, std::size_t in_count);

// The serial numbers of a file's text: one a line (LF or CR LF), blanks around each dropped,
// blank lines at the end ignored. Throws std::invalid_argument naming the line for a blank
// line among them and for a number given twice: each unit's record must be its own.
std::vector<std::string> SerialsOfText(const std::string& in_text);

// Throws std::invalid_argument naming the first serial number given twice.
void CheckSerialsUnique(const std::vector<std::string>& in_serials);
