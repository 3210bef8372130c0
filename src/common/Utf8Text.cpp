/*
 * Decodes the UTF-8 character at ref_pos and moves ref_pos past it; ref_pos must lie inside
 * in_text. Any invalid, truncated, overlong or surrogate sequence gives U+FFFD and advances only
 * one byte, so the next call starts again at the following byte.
 */
#include "Utf8Text.h"

char32_t NextCodePoint(std::string_view in_text, std::size_t& ref_pos)
{
    constexpr char32_t Replacement = 0xFFFD;
    const auto byte = [&](std::size_t in_at) { return static_cast<unsigned char>(in_text[in_at]); };
    const unsigned char lead = byte(ref_pos);
    std::size_t length = 1;
    char32_t code = lead;
    char32_t least = 0;
    // Lead bytes 0x80..0xC1 and 0xF5..0xFF get length 0 and are replaced at once.
    if (lead >= 0xF0 && lead <= 0xF4) { length = 4; code = lead & 0x07u; least = 0x10000; }
    else if (lead >= 0xE0) { length = lead <= 0xEF ? 3 : 0; code = lead & 0x0Fu; least = 0x800; }
    else if (lead >= 0xC2) { length = 2; code = lead & 0x1Fu; least = 0x80; }
    else if (lead >= 0x80) length = 0;
    if (length == 0 || ref_pos + length > in_text.size()) {
        ++ref_pos;
        return Replacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(ref_pos + i);
        if ((next & 0xC0u) != 0x80u) {
            ++ref_pos;
            return Replacement;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    // For example, E0 80 80 decodes to 0, which is below least 0x800, so it is overlong and
    // replaced.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++ref_pos;
        return Replacement;
    }
    ref_pos += length;
    return code;
}
