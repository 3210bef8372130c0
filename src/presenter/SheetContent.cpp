/*
 * Fills the commissioning sheet's texts: time stamps formatted by a small pattern language, the
 * origin of the shown values, the serial line settings, and a file name made from the typed device
 * name. FormatLocalTime serves both the origin's time in the language's pattern and the file
 * name's fixed date pattern. IsLetterOrNumber decides which typed characters survive into that
 * name, and SheetNoteFields lists the dialog's note fields with their members and lengths.
 */
#include "SheetContent.h"

#include "Texts.h"
#include "Utf8Text.h"

#include "CalendarTime.h"
#include "ComPortSettingsTexts.h"
#include "TComPort.h"

#include <cstdio>
#include <ctime>

namespace {

std::string Padded(int in_number, int in_digits)
{
    char text[16];
    // %0*d takes the width from in_digits, so Padded(5, 4) gives "0005" and Padded(7, 2) gives
    // "07".
    std::snprintf(text, sizeof text, "%0*d", in_digits, in_number);
    return text;
}

// Letters and digits of the scripts device names are written in stay in a file name;
// blanks, punctuation, symbols, control characters and emoji do not.
bool IsLetterOrNumber(char32_t in_code)
{
    // In ASCII only 0-9 and a-z pass; OR-ing 0x20 folds upper case onto lower, so 'A' (0x41)
    // becomes 0x61 and passes.
    if (in_code < 0x80) return (in_code >= '0' && in_code <= '9') || ((in_code | 0x20u) >= 'a' && (in_code | 0x20u) <= 'z');
    // Latin-1's letters and digits among its symbols: ª ² ³ µ ¹ º ¼ ½ ¾.
    if (in_code < 0xC0) {
        for (const char32_t kept : {0xAAu, 0xB2u, 0xB3u, 0xB5u, 0xB9u, 0xBAu, 0xBCu, 0xBDu, 0xBEu})
            if (in_code == kept) return true;
        return false;
    }
    // From U+00C0 on a character is kept unless it lies in one of these closed ranges, so U+00E4
    // passes while U+00D7 does not.
    const std::pair<char32_t, char32_t> others[] = {
        {0xD7, 0xD7},       {0xF7, 0xF7},       {0x0300, 0x036F}, // × ÷ combining marks
        {0x2000, 0x2BFF},                                         // spaces, punctuation, symbols, arrows
        {0x2E00, 0x2E7F},   {0x3000, 0x303F},                     // more punctuation
        {0xD800, 0xF8FF},                                         // surrogates, private use
        {0xFE00, 0xFE0F},   {0xFE30, 0xFE6F},                     // variation selectors, forms
        {0xFF00, 0xFF0F},   {0xFF1A, 0xFF20},   {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, // full-width punctuation
        {0xFFF0, 0xFFFF},   {0x1F000, 0x1FAFF},                   // specials (U+FFFD), emoji
        {0xE0000, 0x10FFFF},                                      // tags, private use
    };
    for (const auto& [first, last] : others)
        if (in_code >= first && in_code <= last) return false;
    return true;
}

} // namespace

TLocalTime TLocalTime::Now()
{
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    const std::tm local = LocalCalendarTime(std::time(nullptr));
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

std::string FormatLocalTime(const std::string& in_pattern, const TLocalTime& in_time)
{
    // At each position the fields are tried in this order; "MM" and "mm" differ in case, so months
    // and minutes never clash.
    const std::pair<const char*, std::string> fields[] = {
        {"yyyy", Padded(in_time.Year, 4)}, {"MM", Padded(in_time.Month, 2)}, {"dd", Padded(in_time.Day, 2)},
        {"HH", Padded(in_time.Hour, 2)},   {"mm", Padded(in_time.Minute, 2)},
    };
    std::string text;
    for (std::size_t pos = 0; pos < in_pattern.size();) {
        // A quote opens literal text that is copied unchanged, so field letters inside quotes stay
        // letters; a quote never closed copies the rest of the pattern.
        if (in_pattern[pos] == '\'') {
            // Quoted text up to the closing quote, in which "''" is one quote, as outside.
            const bool doubled = pos + 1 < in_pattern.size() && in_pattern[pos + 1] == '\'';
            if (doubled) {
                text += '\'';
                pos += 2;
                continue;
            }
            // Inside quotes a doubled quote yields one quote and skips both; a single quote ends
            // the run, and the ++pos after the loop steps over it.
            for (++pos; pos < in_pattern.size(); ++pos) {
                if (in_pattern[pos] != '\'') text += in_pattern[pos];
                else if (pos + 1 < in_pattern.size() && in_pattern[pos + 1] == '\'') text += in_pattern[pos++];
                else break;
            }
            ++pos;
            continue;
        }
        bool replaced = false;
        for (const auto& [field, value] : fields) {
            if (in_pattern.compare(pos, std::char_traits<char>::length(field), field) != 0) continue;
            text += value;
            pos += std::char_traits<char>::length(field);
            replaced = true;
            break;
        }
        // A character that starts no field is copied as is, like the ':' in "HH:mm", so hour 9 and
        // minute 5 give "09:05".
        if (!replaced) text += in_pattern[pos++];
    }
    return text;
}

std::string ValuesOriginText(const std::optional<TValuesOrigin>& in_origin, TLanguage in_language)
{
    // Without an origin the sheet shows the edited text and formats no time.
    if (!in_origin) return Text(TText::OriginEdited, in_language);
    const std::string time = FormatLocalTime(Text(TText::OriginTimeFormat, in_language), in_origin->Time);
    // Read and written values show place and time; loaded and saved ones show only the place,
    // though the time is formatted for them too.
    switch (in_origin->Kind) {
    case TValuesOrigin::TKind::Read: return FormatText(TText::OriginRead, {in_origin->Place, time}, in_language);
    case TValuesOrigin::TKind::Written: return FormatText(TText::OriginWritten, {in_origin->Place, time}, in_language);
    case TValuesOrigin::TKind::Loaded: return FormatText(TText::OriginLoaded, {in_origin->Place}, in_language);
    case TValuesOrigin::TKind::Saved: return FormatText(TText::OriginSaved, {in_origin->Place}, in_language);
    }
    // Reached only for a Kind value outside the four cases.
    return {};
}

std::string LineSettingsText(const TComPort& in_comPort, TLanguage in_language)
{
    using namespace ComPortSettingsTexts;
    const TBaudRate baudRate = in_comPort.BaudRate();
    // A custom rate is shown as its number; otherwise the enum value indexes BaudRates, as every
    // other setting indexes its own table.
    const std::string rate = baudRate == brCustom ? std::to_string(in_comPort.CustomBaudRate())
                                                  : BaudRates()[static_cast<std::size_t>(baudRate)];
    return FormatText(TText::SheetLineSettings,
                      {rate, DataBits()[static_cast<std::size_t>(in_comPort.DataBits())],
                       Parities()[static_cast<std::size_t>(in_comPort.Parity.Bits)],
                       StopBits()[static_cast<std::size_t>(in_comPort.StopBits())],
                       FlowControls()[static_cast<std::size_t>(FlowControlSummary(in_comPort.FlowControl))]},
                      in_language);
}

std::string SheetFileName(const TSheetNotes& in_notes, const TLocalTime& in_date, TLanguage in_language)
{
    // Letters (umlauts too), digits, '.', '-' and '+' stay; every run of anything else, path
    // separators and characters Windows refuses among them, becomes one '_'.
    std::string device;
    const std::string& typed = in_notes.Device;
    // NextCodePoint moves pos past one code point, so [start, pos) holds that character's UTF-8
    // bytes, copied whole when kept.
    for (std::size_t pos = 0; pos < typed.size();) {
        const std::size_t start = pos;
        const char32_t code = NextCodePoint(typed, pos);
        const bool kept = IsLetterOrNumber(code) || code == '.' || code == '-' || code == '+';
        // A run of dropped characters becomes one '_': "A / B" gives "A_B".
        if (kept) device.append(typed, start, pos - start);
        else if (device.empty() || device.back() != '_') device += '_';
    }
    // What is left of "../" or a closing full stop says nothing.
    const auto isFiller = [](char in_character) { return in_character == '_' || in_character == '.'; };
    while (!device.empty() && isFiller(device.front())) device.erase(0, 1);
    while (!device.empty() && isFiller(device.back())) device.pop_back();
    // Trimming '_' and '.' at both ends turns "../x." into "x"; a name left empty drops the device
    // part and its '_'.
    std::string name = Text(TText::SheetFilePrefix, in_language);
    if (!device.empty()) name += device + '_';
    // The date uses the fixed pattern "yyyy-MM-dd", not the language's origin pattern, so the
    // name's form does not depend on the language.
    return name + FormatLocalTime("yyyy-MM-dd", in_date) + ".pdf";
}

const std::array<TSheetNoteField, 4>& SheetNoteFields()
{
    // Built once on the first call; device, place and name share the line length, while the remark
    // has its own length.
    static const std::array<TSheetNoteField, 4> fields = {{
        {TText::SheetDialogDevice, &TSheetNotes::Device, SheetNoteLineLength},
        {TText::SheetDialogPlace, &TSheetNotes::Place, SheetNoteLineLength},
        {TText::SheetDialogName, &TSheetNotes::Name, SheetNoteLineLength},
        {TText::SheetDialogRemark, &TSheetNotes::Remark, SheetNoteRemarkLength},
    }};
    return fields;
}
