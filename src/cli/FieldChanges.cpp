#include "FieldChanges.h"

#include "CtlFailure.h"
#include "FileAccess.h"
#include "IntegerText.h"
#include "ConfigFiles.h"

#include <filesystem>
#include <system_error>

namespace {

std::string FieldNames()
{
    std::string names;
    for (const TSettingsField& field : SettingsFields()) names += (names.empty() ? "" : ", ") + std::string(field.Key);
    return names;
}

struct TRange {
    uint16_t Min;
    uint16_t Max;
    std::string Source;
};

TRange AllowedRange(const TSettingsField& in_field, const TLimitsSource& in_limits)
{
    switch (in_field.Kind) {
    case TFieldKind::InputMode: return {1, 3, "the input modes"};
    case TFieldKind::Switch: return {0, 1, "a switch"};
    case TFieldKind::Number:
    case TFieldKind::DitherFrequency: break;
    }
    const TValueLimits& limits = in_limits.Limits.*in_field.Limits;
    return {limits.min, limits.max, in_limits.Description};
}

} // namespace

TLimitsSource LoadLimits(const std::string& in_limitsFile)
{
    std::filesystem::path file = std::filesystem::u8path(in_limitsFile);
    if (in_limitsFile.empty()) {
        file = LimitsFile(ThisProgramConfigPlaces());
        if (!std::filesystem::exists(file)) return {DefaultLimits(), "built-in limits"};
    } else if (!std::filesystem::exists(file)) {
        throw ECtlFailure(ExitFile, "limits file " + AbsolutePathText(file) + " does not exist");
    }
    TLimitsSource source{DefaultLimits(), "limits file " + AbsolutePathText(file)};
    try {
        ReadLimitsFile(file.u8string(), source.Limits);
    } catch (const EConvertError& error) {
        throw ECtlFailure(ExitFile, source.Description + ": " + error.what());
    } catch (const std::system_error& error) {
        throw ECtlFailure(ExitFile, source.Description + ": " + SystemErrorText(error.code()));
    }
    return source;
}

std::vector<TFieldChange> ParseFieldChanges(const std::vector<std::string>& in_assignments,
                                            const TLimitsSource& in_limits)
{
    std::vector<TFieldChange> changes;
    for (const std::string& assignment : in_assignments) {
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos)
            throw ECtlFailure(ExitUsage, "--set " + assignment + ": expected NAME=VALUE");
        const std::string name = assignment.substr(0, equals), valueText = assignment.substr(equals + 1);
        const TSettingsField* field = FindSettingsField(name);
        if (!field) throw ECtlFailure(ExitUsage, "--set " + assignment + ": no field \"" + name + "\"; the fields are " + FieldNames());
        const auto value = TryStrToInt(valueText);
        if (!value) throw ECtlFailure(ExitUsage, "--set " + assignment + ": \"" + valueText + "\" is not an integer");
        const TRange range = AllowedRange(*field, in_limits);
        if (*value < range.Min || *value > range.Max)
            throw ECtlFailure(ExitUsage, "--set " + assignment + ": " + field->Key + " must lie within " +
                                             std::to_string(range.Min) + ".." + std::to_string(range.Max) + " (" +
                                             range.Source + "); nothing was sent");
        if (field->Kind == TFieldKind::Switch && !in_limits.Limits.EnableLVDT)
            throw ECtlFailure(ExitUsage, "--set " + assignment + ": " + in_limits.Description +
                                             " does not allow changing " + field->Key + " (enable_LVDT); nothing was sent");
        changes.push_back({field, static_cast<uint16_t>(*value)});
    }
    return changes;
}

void ApplyFieldChanges(const std::vector<TFieldChange>& in_changes, TSettingsHeader& ref_header)
{
    for (const TFieldChange& change : in_changes) SetFieldValue(*change.Field, ref_header, change.Value);
}
