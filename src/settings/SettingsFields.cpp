/*
 * Keeps one static table of the header's eleven named words and answers lookups by word number or
 * by key, ignoring case. Reading, writing, range checks and text all branch on a field's kind:
 * InputMode and Switch use fixed codes and dedicated setters, while Number and DitherFrequency go
 * through the row's member pointers. GetFieldValue feeds both FieldsOutsideRange and
 * FieldValueText, so the dither field is judged and shown in Hz rather than as its stored divisor.
 */
#include "SettingsFields.h"

#include <algorithm>
#include <cctype>

const std::vector<TSettingsField>& SettingsFields()
{
    // Rows must stay in word order, with WordNumber equal to position plus one, because
    // FieldOfWord indexes the vector by word number minus one.
    static const std::vector<TSettingsField> fields = {
        {1, "input_mode", "Eingang", "", TFieldKind::InputMode, nullptr, nullptr},
        {2, "imax_mA", "IMax [mA]", "mA", TFieldKind::Number, &TLimits::IMax, &TSettingsHeader::setIMax},
        {3, "offset", "Offset", "", TFieldKind::Number, &TLimits::Offset, &TSettingsHeader::setOffset},
        {4, "gain", "Gain", "", TFieldKind::Number, &TLimits::Gain, &TSettingsHeader::setGain},
        {5, "dither_amplitude", "Dither Amplitude", "", TFieldKind::Number, &TLimits::DitherAmp, &TSettingsHeader::setDitherAmp},
        {6, "dither_frequency_Hz", "Dither Frequency [Hz]", "Hz", TFieldKind::DitherFrequency, &TLimits::DitherFreq,
         &TSettingsHeader::setDitherFreq},
        {7, "lvdt", "LVDT", "", TFieldKind::Switch, nullptr, nullptr},
        {8, "lvdt_offset", "LVDT Offset", "", TFieldKind::Number, &TLimits::LVDTOffset, &TSettingsHeader::setLVDTOffset},
        {9, "p", "P-Anteil", "", TFieldKind::Number, &TLimits::P, &TSettingsHeader::setP},
        {10, "i", "I-Anteil", "", TFieldKind::Number, &TLimits::I, &TSettingsHeader::setI},
        {11, "d", "D-Anteil", "", TFieldKind::Number, &TLimits::D, &TSettingsHeader::setD},
    };
    return fields;
}

const TSettingsField* FieldOfWord(int32_t in_wordNumber)
{
    const auto& fields = SettingsFields();
    // Word 12 gives nullptr because the table has 11 rows; 0 and negatives are rejected before the
    // subtraction.
    if (in_wordNumber < 1 || in_wordNumber > static_cast<int32_t>(fields.size())) return nullptr;
    return &fields[static_cast<std::size_t>(in_wordNumber - 1)];
}

const TSettingsField* FindSettingsField(const std::string& in_key)
{
    auto sameText = [&in_key](const char* in_other) {
        const std::string other(in_other);
        // Sizes are compared first so std::equal never reads past in_key; bytes go through
        // unsigned char because tolower takes only unsigned char values or EOF.
        return other.size() == in_key.size() &&
               std::equal(other.begin(), other.end(), in_key.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    for (const auto& field : SettingsFields())
        if (sameText(field.Key)) return &field;
    return nullptr;
}

uint32_t GetFieldValue(const TSettingsField& in_field, const TSettingsHeader& in_header)
{
    const uint16_t word = in_header.getHeaderWord(in_field.WordNumber);
    switch (in_field.Kind) {
    // A stored divisor of 9999 gives 4000000 / 10000 = 400 Hz.
    case TFieldKind::DitherFrequency: return in_header.getDitherFreq();
    case TFieldKind::Switch: return word != 0 ? 1 : 0;
    case TFieldKind::InputMode:
    case TFieldKind::Number: break;
    }
    return word;
}

TFieldRange FieldRange(const TSettingsField& in_field, const TLimits& in_limits)
{
    switch (in_field.Kind) {
    case TFieldKind::InputMode: return {1, 3};
    case TFieldKind::Switch: return {0, 1};
    case TFieldKind::Number:
    case TFieldKind::DitherFrequency: break;
    }
    // Only Number and DitherFrequency reach this line, and each of their rows carries a non-null
    // Limits pointer.
    const TValueLimits& limits = in_limits.*in_field.Limits;
    return {limits.min, limits.max};
}

std::vector<const TSettingsField*> FieldsOutsideRange(const TSettingsHeader& in_header, const TLimits& in_limits)
{
    std::vector<const TSettingsField*> outside;
    for (const TSettingsField& field : SettingsFields()) {
        const uint32_t value = GetFieldValue(field, in_header);
        const TFieldRange range = FieldRange(field, in_limits);
        // A switch is judged after folding to 0 or 1, so any non-zero LVDT word passes, while an
        // input mode of 0 or 4 fails.
        if (value < range.Min || value > range.Max) outside.push_back(&field);
    }
    return outside;
}

void SetFieldValue(const TSettingsField& in_field, TSettingsHeader& ref_header, uint16_t in_value)
{
    switch (in_field.Kind) {
    // The value is narrowed to 8 bits, so 257 is stored as 1.
    case TFieldKind::InputMode: ref_header.setInputMode(static_cast<uint8_t>(in_value)); return;
    case TFieldKind::Switch: ref_header.setLVDT(in_value != 0); return;
    case TFieldKind::Number:
    case TFieldKind::DitherFrequency: break;
    }
    (ref_header.*in_field.Setter)(in_value);
}

std::string InputModeText(uint16_t in_code)
{
    switch (in_code) {
    case 1: return "+ - 10 V";
    case 2: return "+ - 10 mA";
    case 3: return "4.. 20 mA";
    default: return std::to_string(in_code);
    }
}

std::string FieldValueText(const TSettingsField& in_field, const TSettingsHeader& in_header)
{
    const uint32_t value = GetFieldValue(in_field, in_header);
    switch (in_field.Kind) {
    case TFieldKind::InputMode: return InputModeText(static_cast<uint16_t>(value));
    case TFieldKind::Switch: return value != 0 ? "on" : "off";
    case TFieldKind::Number:
    case TFieldKind::DitherFrequency: break;
    }
    std::string text = std::to_string(value);
    // Unitless rows hold an empty string, giving a bare "20"; others get a space, as in "1500 mA".
    if (*in_field.Unit != '\0') text += std::string(" ") + in_field.Unit;
    return text;
}

TSettingsHeader WithFieldsOf(TSettingsHeader in_to, const TSettingsHeader& in_from, const std::vector<const TSettingsField*>& in_fields)
{
    // Raw words are copied, not values for people: dither words 9998 and 9999 both read as 400 Hz,
    // and writing 400 back would store 9999.
    for (const TSettingsField* field : in_fields) in_to.setHeaderWord(field->WordNumber, in_from.getHeaderWord(field->WordNumber));
    return in_to;
}
