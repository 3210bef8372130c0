#pragma once
// "--set NAME=VALUE": a named field and its new value, checked against the limits file
// before anything is sent, so a script never writes something other than what it asked for.

#include "LimitsFile.h"
#include "SettingsFields.h"

#include <string>
#include <vector>

// The limits that --set values must keep, and where they come from (for messages).
struct TLimitsSource {
    TLimits Limits;
    std::string Description; // "limits file /path/settings.ini" or "built-in limits"
};

// --limits FILE (must exist), else the window's "settings.ini" when there is one, else the
// built-in defaults. Raises ECtlFailure(ExitFile) for a file that cannot be read.
TLimitsSource LoadLimits(const std::string& in_limitsFile);

struct TFieldChange {
    const TSettingsField* Field;
    uint16_t Value; // the value for people (Hz for the dither frequency)
};

// The fields named by an option such as --keep, from the fields' table; a name that is none
// raises ECtlFailure(ExitUsage) naming the option and the fields there are.
std::vector<const TSettingsField*> NamedFields(const std::vector<std::string>& in_names, const std::string& in_option);

// Parses and checks every assignment; the first that fails raises ECtlFailure(ExitUsage)
// with a message naming it, the allowed range and where the range comes from.
std::vector<TFieldChange> ParseFieldChanges(const std::vector<std::string>& in_assignments,
                                            const TLimitsSource& in_limits);

void ApplyFieldChanges(const std::vector<TFieldChange>& in_changes, TSettingsHeader& ref_header);

// Checks every named field of a header from a file as a --set value is checked; the first
// outside its range raises ECtlFailure(ExitUsage) with --set's message, naming in_source.
void CheckHeaderFields(const TSettingsHeader& in_header, const TLimitsSource& in_limits, const std::string& in_source);

// Each named field outside its range, as "input_mode=7680 (1..3)"; empty when all lie within.
// An answer of the device is checked so: the rest of an earlier answer shifts the words, and
// a shifted header's fields rarely all lie within their ranges.
std::vector<std::string> FieldsOutsideLimits(const TSettingsHeader& in_header, const TLimitsSource& in_limits);

// For a command's help: each field's name, meaning and allowed range.
std::string FieldsHelpText(const TLimitsSource& in_limits);
