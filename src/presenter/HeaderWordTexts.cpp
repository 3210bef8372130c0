#include "HeaderWordTexts.h"

#include "Texts.h"

#include "SettingsFields.h"

#include <cstdio>

std::string HeaderWordKey(int32_t in_index) { return FormatText(TText::TableKey, {std::to_string(in_index)}); }

std::string HeaderWordText(uint16_t in_word)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%04X (%u)", unsigned{in_word}, unsigned{in_word});
    return text;
}

std::string HeaderWordWithField(const TSettingsHeader& in_header, int32_t in_index)
{
    std::string text = HeaderWordText(in_header.getHeaderWord(in_index));
    if (const TSettingsField* field = FieldOfWord(in_index)) text += "  " + FieldValueText(*field, in_header);
    return text;
}

std::string HeaderWordFieldLabel(int32_t in_index)
{
    const TSettingsField* field = FieldOfWord(in_index);
    return field ? field->Label : std::string();
}
