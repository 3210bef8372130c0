#pragma once
// Walking a UTF-8 text character by character, for what must never split a character or take
// a damaged one for another (the sheet's file name and line breaks, what a field takes when
// typed, a text cut short for a message).

#include <cstddef>
#include <string_view>

// The character that starts at ref_pos, which moves past it. A byte that starts no valid
// sequence (or an overlong one, or a surrogate) is U+FFFD and one byte long.
char32_t NextCodePoint(std::string_view in_text, std::size_t& ref_pos);
