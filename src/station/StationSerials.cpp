/*
 * Turns serial numbers into the ordered list a station's units take. NextSerial counts up the last
 * run of digits. CountedSerials repeats that from a first number. SerialsOfText splits a file's
 * text into trimmed lines, refuses blank lines between them, and hands the lines to
 * CheckSerialsUnique, which refuses the first repeat.
 */
#include "StationSerials.h"

#include <set>
#include <stdexcept>

std::string NextSerial(const std::string& in_serial)
{
    // Only the last run of digits counts. In "B7-X" the 7 is counted, giving "B8-X", and
    // characters after the run stay as they are.
    const std::size_t last = in_serial.find_last_of("0123456789");
    if (last == std::string::npos) throw std::invalid_argument("serial number " + in_serial + " has no digits to count up");
    std::string next = in_serial;
    std::size_t at = last;
    for (;;) {
        // Carries as in adding by hand. A digit below 9 takes the increment and ends the step. A 9
        // becomes 0 and the carry moves one place left.
        if (next[at] != '9') {
            ++next[at];
            return next;
        }
        next[at] = '0';
        // The carry ran out of digits, either at the start of the string or at a non-digit. A new
        // leading 1 widens the run: "X99" becomes "X00", then "X100".
        if (at == 0 || next[at - 1] < '0' || next[at - 1] > '9') {
            next.insert(at, 1, '1');
            return next;
        }
        --at;
    }
}

std::vector<std::string> CountedSerials(const std::string& in_first, std::size_t in_count)
{
    // The result is discarded. With in_count 0 the call still throws for a first number without
    // digits.
    NextSerial(in_first); // refuses a first number without digits, also for a single unit
    std::vector<std::string> serials;
    // The first number goes in as given. NextSerial runs once more after the last push, so 3 from
    // "A8" gives A8, A9 and A10, and computes an unused A11.
    for (std::string serial = in_first; serials.size() < in_count; serial = NextSerial(serial)) serials.push_back(serial);
    return serials;
}

std::vector<std::string> SerialsOfText(const std::string& in_text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < in_text.size()) {
        std::size_t end = in_text.find('\n', start);
        if (end == std::string::npos) end = in_text.size();
        std::string line = in_text.substr(start, end - start);
        const std::size_t first = line.find_first_not_of(" \t\r");
        // Trims spaces, tabs and the CR of CR LF at both ends. A line of blanks only becomes
        // empty.
        line = first == std::string::npos ? std::string() : line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        lines.push_back(line);
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    // Counts from 1, so the message names the line as an editor shows it.
    for (std::size_t index = 0; index < lines.size(); ++index)
        if (lines[index].empty())
            throw std::invalid_argument("line " + std::to_string(index + 1) + " is blank: each line names the unit of one port");
    CheckSerialsUnique(lines);
    return lines;
}

void CheckSerialsUnique(const std::vector<std::string>& in_serials)
{
    std::set<std::string> seen;
    for (const std::string& serial : in_serials)
        if (!seen.insert(serial).second) throw std::invalid_argument("serial number " + serial + " is given twice");
}
