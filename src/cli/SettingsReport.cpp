/*
 * Shows a settings header as text for people and as JSON. PrintReport and ReportJson cover every
 * word from 1 to WordCount and name the words the fields' table knows. PrintDifferences and
 * DifferencesJson cover only a given list of differing words, with both headers' field values
 * beside them. Text lines are formatted through Line; ordered_json keeps keys in the order they
 * are added.
 */
#include "SettingsReport.h"

#include "SettingsFields.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::string Line(const char* in_format, ...)
{
    // Output longer than 255 characters is cut by vsnprintf rather than overflowing the buffer.
    char text[256];
    va_list arguments;
    va_start(arguments, in_format);
    std::vsnprintf(text, sizeof text, in_format, arguments);
    va_end(arguments);
    return text;
}

// The field's value for people, with the raw divisor beside a dither frequency.
std::string ValueText(const TSettingsField& in_field, const TSettingsHeader& in_header)
{
    std::string text = FieldValueText(in_field, in_header);
    if (in_field.Kind == TFieldKind::DitherFrequency)
        text += " (divisor " + std::to_string(in_header.getHeaderWord(in_field.WordNumber)) + ")";
    return text;
}

} // namespace

void PrintReport(std::ostream& ref_out, const TSettingsHeader& in_header)
{
    ref_out << "word  hex   decimal  field                value\n";
    for (int32_t number = 1; number <= TSettingsHeader::WordCount; ++number) {
        const uint16_t word = in_header.getHeaderWord(number);
        const TSettingsField* field = FieldOfWord(number);
        // Words without a field show only their number, hex and decimal value.
        if (field)
            ref_out << Line("%4d  %04X  %7u  %-20s %s\n", number, word, word, field->Key, ValueText(*field, in_header).c_str());
        else
            ref_out << Line("%4d  %04X  %7u\n", number, word, word);
    }
}

nlohmann::ordered_json ReportJson(const TSettingsHeader& in_header)
{
    nlohmann::ordered_json words = nlohmann::ordered_json::array();
    for (int32_t number = 1; number <= TSettingsHeader::WordCount; ++number) words.push_back(in_header.getHeaderWord(number));
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // "fields" holds GetFieldValue's values for people, while "words" keeps the raw words.
    for (const TSettingsField& field : SettingsFields()) fields[field.Key] = GetFieldValue(field, in_header);
    return {{"words", words}, {"fields", fields}};
}

void PrintDifferences(std::ostream& ref_out, const TSettingsHeader& in_a, const TSettingsHeader& in_b,
                      const std::vector<TWordDifference>& in_differences)
{
    for (const TWordDifference& difference : in_differences) {
        ref_out << Line("word %2d: %5u | %5u", difference.WordNumber, difference.A, difference.B);
        if (const TSettingsField* field = FieldOfWord(difference.WordNumber))
            ref_out << "  " << field->Key << ": " << FieldValueText(*field, in_a) << " | " << FieldValueText(*field, in_b);
        ref_out << '\n';
    }
}

nlohmann::ordered_json DifferencesJson(const TSettingsHeader& in_a, const TSettingsHeader& in_b,
                                       const std::vector<TWordDifference>& in_differences)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TWordDifference& difference : in_differences) {
        // "field" stays null for a word with no name; field_a and field_b are added only for named
        // words.
        nlohmann::ordered_json entry = {{"word", difference.WordNumber}, {"field", nullptr}, {"a", difference.A}, {"b", difference.B}};
        if (const TSettingsField* field = FieldOfWord(difference.WordNumber)) {
            entry["field"] = field->Key;
            entry["field_a"] = GetFieldValue(*field, in_a);
            entry["field_b"] = GetFieldValue(*field, in_b);
        }
        list.push_back(entry);
    }
    // "equal" is true exactly when the list of differences is empty.
    return {{"equal", in_differences.empty()}, {"differences", list}};
}
