/*
 * Builds the word table's texts: keys by index, values as hex plus decimal, and, for a word that
 * FieldOfWord maps to a field, that field's value or its label in the chosen language.
 */
#include "HeaderWordTexts.h"

#include "Texts.h"

#include "SettingsFields.h"

#include <cstdio>

std::string HeaderWordKey(int32_t in_index, TLanguage in_language)
{
    return FormatText(TText::TableKey, {std::to_string(in_index)}, in_language);
}

std::string HeaderWordText(uint16_t in_word)
{
    char text[32];
    // %04X pads to four upper-case hex digits, so 1500 gives "0x05DC (1500)"; the longest text,
    // "0xFFFF (65535)", fits the buffer.
    std::snprintf(text, sizeof text, "0x%04X (%u)", unsigned{in_word}, unsigned{in_word});
    return text;
}

std::string HeaderWordWithField(const TSettingsHeader& in_header, int32_t in_index)
{
    std::string text = HeaderWordText(in_header.getHeaderWord(in_index));
    if (const TSettingsField* field = FieldOfWord(in_index)) text += "  " + FieldValueText(*field, in_header);
    return text;
}

std::string HeaderWordFieldLabel(int32_t in_index, TLanguage in_language)
{
    // The window's own labels, in word order (1 .. 11).
    static constexpr TText Labels[] = {TText::InputMode, TText::IMax,   TText::Offset,     TText::Gain,
                                       TText::DitherAmp, TText::DitherFreq, TText::LVDT, TText::LVDTOffset,
                                       TText::P,         TText::I,      TText::D};
    // Labels is indexed only after FieldOfWord finds a field; word 1 reads Labels[0], the input
    // mode.
    if (!FieldOfWord(in_index)) return {};
    const std::string& label = Text(Labels[in_index - 1], in_language);
    // The check box's label keeps blanks before its text; a column shows it without them.
    const std::size_t start = label.find_first_not_of(' ');
    // A label made only of blanks gives empty text.
    return start == std::string::npos ? std::string() : label.substr(start);
}
