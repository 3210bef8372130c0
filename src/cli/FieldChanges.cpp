/*
 * Turns --set NAME=VALUE arguments into checked field changes and checks whole headers against the
 * limits. LoadLimits takes the --limits file, else settings.ini when there is one, else the
 * built-in values, and records where the limits came from. ParseFieldChanges, CheckHeaderFields
 * and FieldsHelpText all get their ranges through AllowedRange, so errors and help name the same
 * source. ParseFieldChanges rejects a bad argument before anything is applied. ApplyFieldChanges
 * checks nothing itself, so its changes should come from ParseFieldChanges. FieldsOutsideLimits
 * lists fields outside their ranges instead of raising.
 */
#include "FieldChanges.h"

#include "CtlFailure.h"
#include "CtlFiles.h"
#include "FileAccess.h"
#include "IntegerText.h"
#include "ConfigFiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

std::string FieldNames()
{
    std::string names;
    // Joins the keys in table order with ", ", to list the valid names after an unknown one.
    for (const TSettingsField& field : SettingsFields()) names += (names.empty() ? "" : ", ") + std::string(field.Key);
    return names;
}

struct TRange {
    uint16_t Min;
    uint16_t Max;
    std::string Source;
};

// The range always comes from FieldRange; only the source text differs. Input modes and switches
// are described by their kind, numbers and the dither frequency by where the limits came from.
TRange AllowedRange(const TSettingsField& in_field, const TLimitsSource& in_limits)
{
    const TFieldRange range = FieldRange(in_field, in_limits.Limits);
    switch (in_field.Kind) {
    case TFieldKind::InputMode: return {range.Min, range.Max, "the input modes"};
    case TFieldKind::Switch: return {range.Min, range.Max, "a switch"};
    case TFieldKind::Number:
    case TFieldKind::DitherFrequency: break;
    }
    return {range.Min, range.Max, in_limits.Description};
}

// in_what: "--set imax_mA=5000" or "file /x/unit.hdr: imax_mA=5000".
void CheckRange(const TSettingsField& in_field, int64_t in_value, const TLimitsSource& in_limits, const std::string& in_what)
{
    const TRange range = AllowedRange(in_field, in_limits);
    // The value is still int64_t here, so a negative value, or anything above 65535 (Max is a
    // uint16_t), fails before it is narrowed. For example, imax_mA=70000 is rejected here instead
    // of wrapping.
    if (in_value < range.Min || in_value > range.Max)
        throw ECtlFailure(ExitUsage, in_what + ": " + in_field.Key + " must lie within " + std::to_string(range.Min) + ".." +
                                         std::to_string(range.Max) + " (" + range.Source + "); nothing was sent");
}

// What each field means, for people who know the device but not the word map.
const char* FieldMeaning(const TSettingsField& in_field)
{
    // The table is looked up by key; a field without an entry gets an empty meaning, so its help
    // line ends after the range.
    static const std::pair<const char*, const char*> meanings[] = {
        {"input_mode", "input mode: 1 = \u00B110 V, 2 = \u00B110 mA, 3 = 4..20 mA"},
        {"imax_mA", "maximum output current in mA"},
        {"offset", "offset"},
        {"gain", "gain"},
        {"dither_amplitude", "dither amplitude"},
        {"dither_frequency_Hz", "dither frequency in Hz (the word holds the divisor 4000000 / Hz - 1)"},
        {"lvdt", "LVDT feedback: 1 on, 0 off (settings.ini's enable_LVDT must allow changing it)"},
        {"lvdt_offset", "LVDT offset"},
        {"p", "P share of the control loop"},
        {"i", "I share of the control loop"},
        {"d", "D share of the control loop"},
    };
    for (const auto& [key, meaning] : meanings)
        if (std::string(key) == in_field.Key) return meaning;
    return "";
}

} // namespace

TLimitsSource LoadLimits(const std::string& in_limitsFile)
{
    std::filesystem::path file = PathOfArgument(in_limitsFile);
    if (in_limitsFile.empty()) {
        file = LimitsFile(ThisProgramConfigPlaces());
        // A missing default file means the built-in limits, not an error; a missing --limits file
        // is an error.
        if (!FileExists(file, "limits file")) return {DefaultLimits(), "built-in limits"};
    } else if (!FileExists(file, "limits file")) {
        throw ECtlFailure(ExitFile, "limits file " + AbsolutePathText(file) + " does not exist");
    }
    // Limits start from the built-in values before the file is read into them.
    TLimitsSource source{DefaultLimits(), "limits file " + AbsolutePathText(file)};
    try {
        ReadLimitsFile(file.u8string(), source.Limits);
    } catch (const EConvertError& error) {
        throw ECtlFailure(ExitFile, source.Description + ": \"" + error.Text() + "\" is not an integer");
    } catch (const std::system_error& error) {
        throw ECtlFailure(ExitFile, source.Description + ": " + EnglishErrorText(error.code()));
    }
    return source;
}

std::vector<TFieldChange> ParseFieldChanges(const std::vector<std::string>& in_assignments,
                                            const TLimitsSource& in_limits)
{
    std::vector<TFieldChange> changes;
    for (const std::string& assignment : in_assignments) {
        // The split is at the first '=', so "gain=1=2" gives the value "1=2", which TryStrToInt
        // rejects; "=5" has an empty name and finds no field.
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos)
            throw ECtlFailure(ExitUsage, "--set " + assignment + ": expected NAME=VALUE");
        const std::string name = assignment.substr(0, equals), valueText = assignment.substr(equals + 1);
        const TSettingsField* field = FindSettingsField(name);
        if (!field) throw ECtlFailure(ExitUsage, "--set " + assignment + ": no field \"" + name + "\"; the fields are " + FieldNames());
        const auto value = TryStrToInt(valueText);
        if (!value) throw ECtlFailure(ExitUsage, "--set " + assignment + ": \"" + valueText + "\" is not an integer");
        // Each assignment is compared with those already accepted, so "--set gain=1 --set gain=2"
        // fails on the second and names 1.
        for (const TFieldChange& earlier : changes)
            if (earlier.Field == field)
                throw ECtlFailure(ExitUsage, "--set " + assignment + ": " + field->Key + " is already set (to " +
                                                 std::to_string(earlier.Value) + "); give each field once");
        // The range is checked before the enable_LVDT permission, so an out-of-range switch value
        // gets the range message even where changing it is not allowed.
        CheckRange(*field, *value, in_limits, "--set " + assignment);
        if (field->Kind == TFieldKind::Switch && !in_limits.Limits.EnableLVDT)
            throw ECtlFailure(ExitUsage, "--set " + assignment + ": " + in_limits.Description +
                                             " does not allow changing " + field->Key + " (enable_LVDT); nothing was sent");
        // The narrowing keeps the value, since CheckRange bounded it to the field's uint16_t
        // range.
        changes.push_back({field, static_cast<uint16_t>(*value)});
    }
    return changes;
}

void ApplyFieldChanges(const std::vector<TFieldChange>& in_changes, TSettingsHeader& ref_header)
{
    // Changes are applied in the order given; each field appears once, as ParseFieldChanges
    // ensures.
    for (const TFieldChange& change : in_changes) SetFieldValue(*change.Field, ref_header, change.Value);
}

void CheckHeaderFields(const TSettingsHeader& in_header, const TLimitsSource& in_limits, const std::string& in_source)
{
    for (const TSettingsField& field : SettingsFields()) {
        const uint32_t value = GetFieldValue(field, in_header);
        // Only the fields in the table are checked, and the first one out of range raises; the
        // unnamed words are not checked.
        CheckRange(field, value, in_limits, in_source + ": " + field.Key + "=" + std::to_string(value));
    }
}

std::vector<std::string> FieldsOutsideLimits(const TSettingsHeader& in_header, const TLimitsSource& in_limits)
{
    std::vector<std::string> outside;
    for (const TSettingsField* field : FieldsOutsideRange(in_header, in_limits.Limits)) {
        const TFieldRange range = FieldRange(*field, in_limits.Limits);
        // Formats each field as "input_mode=7680 (1..3)", with ranges from FieldRange as
        // AllowedRange uses.
        outside.push_back(std::string(field->Key) + "=" + std::to_string(GetFieldValue(*field, in_header)) + " (" +
                          std::to_string(range.Min) + ".." + std::to_string(range.Max) + ")");
    }
    return outside;
}

std::string FieldsHelpText(const TLimitsSource& in_limits)
{
    std::string text = "Fields (NAME for --set NAME=VALUE; ranges of the " + in_limits.Description + "):\n";
    for (const TSettingsField& field : SettingsFields()) {
        const TRange range = AllowedRange(field, in_limits);
        const std::string rangeText = std::to_string(range.Min) + ".." + std::to_string(range.Max);
        char line[200];
        // %-20s pads the key to 20 characters, wider than the longest key "dither_frequency_Hz";
        // snprintf cuts a line longer than 199 characters.
        std::snprintf(line, sizeof line, "  %-20s %-10s %s\n", field.Key, rangeText.c_str(), FieldMeaning(field));
        text += line;
    }
    // Words 12 to 16 are not in the fields' table, so they appear in no line above.
    return text + "Words 12 to 16 have no name; they are kept as they are.\n";
}

std::vector<const TSettingsField*> NamedFields(const std::vector<std::string>& in_names, const std::string& in_option)
{
    std::vector<const TSettingsField*> fields;
    // Names keep their order and repeats are not removed; the first unknown name raises, listing
    // every field as FieldNames does.
    for (const std::string& name : in_names) {
        const TSettingsField* field = FindSettingsField(name);
        if (!field) {
            std::string known;
            for (const TSettingsField& each : SettingsFields()) known += (known.empty() ? "" : ", ") + std::string(each.Key);
            throw ECtlFailure(ExitUsage, in_option + " " + name + ": no such field; the fields are " + known);
        }
        fields.push_back(field);
    }
    return fields;
}
