#pragma once
// The named words of the header: word number, name, unit, and how a value for people is
// read from and written to the header. Reports, comparisons and the command-line companion
// use this one table; the window's fields keep their own edit cascade.

#include "LimitsFile.h"
#include "uSettingsHeader.h"

#include <cstdint>
#include <string>
#include <vector>

// How a field's value for people relates to its word.
enum class TFieldKind {
    Number,          // the word itself
    InputMode,       // the word's code: 1, 2 or 3 (InputModeText)
    DitherFrequency, // Hz through the header's conversion; the word holds the divisor
    Switch,          // 1 (any non-zero word) or 0
};

struct TSettingsField {
    int32_t WordNumber;            // 1 to 11
    const char* Key;               // the name scripts use: "imax_mA", "dither_frequency_Hz", ...
    const char* Label;             // the window's label: "IMax [mA]", "P-Anteil", ...
    const char* Unit;              // "mA", "Hz" or empty
    TFieldKind Kind;
    TValueLimits TLimits::*Limits; // the field's entry in the limits file; nullptr when none
    // The header's setter of a Number or DitherFrequency field; nullptr for the other kinds,
    // whose setters take a code or a switch.
    int32_t (TSettingsHeader::*Setter)(uint16_t);
};

// Words 1 to 11, in word order.
const std::vector<TSettingsField>& SettingsFields();
// The field of a word number; nullptr for words without a meaning (12 to 16) and bad numbers.
const TSettingsField* FieldOfWord(int32_t in_wordNumber);
// The field with this key, compared without regard to case; nullptr when there is none.
const TSettingsField* FindSettingsField(const std::string& in_key);

// in_to with the words of in_fields taken from in_from: the words themselves, as a field's
// value for people need not give back the same word.
TSettingsHeader WithFieldsOf(TSettingsHeader in_to, const TSettingsHeader& in_from,
                             const std::vector<const TSettingsField*>& in_fields);

// The field's value for people (see TFieldKind).
uint32_t GetFieldValue(const TSettingsField& in_field, const TSettingsHeader& in_header);
// Writes the value for people through the header's setter of the field.
void SetFieldValue(const TSettingsField& in_field, TSettingsHeader& ref_header, uint16_t in_value);
// The values a field may hold for people: the input modes 1..3, a switch 0..1, a number or
// the dither frequency within its entry of the limits file.
struct TFieldRange {
    uint16_t Min;
    uint16_t Max;
};
TFieldRange FieldRange(const TSettingsField& in_field, const TLimits& in_limits);
// The fields whose value for people lies outside their range, in word order: a file, an
// answer shifted by the rest of an earlier one or a blank unit can hold such words.
std::vector<const TSettingsField*> FieldsOutsideRange(const TSettingsHeader& in_header, const TLimits& in_limits);

// The value for people as text with its unit: "1500 mA", "400 Hz", "+ - 10 V", "on", "20".
std::string FieldValueText(const TSettingsField& in_field, const TSettingsHeader& in_header);

// The input mode's text as the window's radio group names it, without surrounding blanks
// ("+ - 10 V", "+ - 10 mA", "4.. 20 mA"); any other code as its number.
std::string InputModeText(uint16_t in_code);
