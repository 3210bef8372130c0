// The limits file as the program reads it. Each input is read twice, into two tables that
// start from different values: the entries the reader got to agree, the rest keep what
// their table held. So a read that succeeds sets every entry, and one that stops at a value
// that is not an integer has set exactly the entries before it, as the window relies on.

#include "FuzzSupport.h"
#include "IntegerText.h"
#include "LimitsFile.h"

#include <cstring>
#include <system_error>
#include <vector>

namespace {

// The entries in the order the reader sets them (a switch as 0 or 1).
std::vector<int32_t> Entries(const TLimits& in_limits)
{
    std::vector<int32_t> entries;
    auto add = [&entries](const TValueLimits& in_value) {
        entries.insert(entries.end(), {in_value.min, in_value.max, in_value.inc});
    };
    add(in_limits.IMax);
    add(in_limits.Offset);
    add(in_limits.Gain);
    add(in_limits.DitherAmp);
    add(in_limits.DitherFreq);
    entries.push_back(in_limits.EnableLVDT);
    add(in_limits.LVDTOffset);
    add(in_limits.P);
    add(in_limits.I);
    add(in_limits.D);
    entries.push_back(in_limits.ShowTable);
    return entries;
}

TLimits Filled(uint16_t in_limit, bool in_switch)
{
    TLimits limits;
    for (TValueLimits* value : {&limits.IMax, &limits.Offset, &limits.Gain, &limits.DitherAmp, &limits.DitherFreq,
                                &limits.LVDTOffset, &limits.P, &limits.I, &limits.D})
        *value = {in_limit, in_limit, in_limit};
    limits.EnableLVDT = limits.ShowTable = in_switch;
    return limits;
}

// What a read ended with: empty for success, else the kind of error and its message.
std::string Read(const std::string& in_path, TLimits& ref_limits)
{
    try {
        ReadLimitsFile(in_path, ref_limits);
        return {};
    } catch (const EConvertError& error) {
        return std::string("conversion: ") + error.what();
    } catch (const std::system_error& error) {
        return std::string("file: ") + error.what();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    const std::string path = Scratch().Write("settings.ini", in_data, in_size);
    const std::string text(reinterpret_cast<const char*>(in_data), in_size);

    TLimits first = Filled(0x1234, false);
    TLimits second = Filled(0xBEEF, true);
    const std::string outcome = Read(path, first);
    FUZZ_CHECK(Read(path, second) == outcome, "the same file read twice ends differently");

    const std::vector<int32_t> firstEntries = Entries(first);
    const std::vector<int32_t> secondEntries = Entries(second);
    const std::vector<int32_t> firstStart = Entries(Filled(0x1234, false));
    const std::vector<int32_t> secondStart = Entries(Filled(0xBEEF, true));
    // The entries set are a leading run; the others hold their start values.
    size_t set = 0;
    while (set < firstEntries.size() && firstEntries[set] == secondEntries[set]) ++set;
    for (size_t k = set; k < firstEntries.size(); ++k)
        FUZZ_CHECK(firstEntries[k] == firstStart[k] && secondEntries[k] == secondStart[k],
                   "entry " + std::to_string(k) + " was set after an entry that was not");

    if (outcome.empty()) {
        FUZZ_CHECK(set == firstEntries.size(), "a successful read left entry " + std::to_string(set) + " unset");
        // Without a single key the file gives the defaults.
        if (text.find('=') == std::string::npos)
            FUZZ_CHECK(firstEntries == Entries(DefaultLimits()), "a file without keys is not the defaults");
    } else if (outcome.rfind("conversion: ", 0) == 0) {
        FUZZ_CHECK(set < firstEntries.size(), "a failed read set every entry");
        // The message quotes a value of the file (every default reads).
        const std::string suffix = "'' ist kein gültiger Integer-Wert";
        const std::string message = outcome.substr(std::strlen("conversion: "));
        FUZZ_CHECK(message.rfind("''", 0) == 0 && message.size() >= 2 + suffix.size()
                       && message.compare(message.size() - suffix.size(), suffix.size(), suffix) == 0,
                   "message: " + message);
        // At most the first 40 characters of the value show.
        const std::string value = message.substr(2, message.size() - 2 - suffix.size());
        FUZZ_CHECK(text.find(value) != std::string::npos, "the quoted value is not in the file: " + value);
        size_t characters = 0;
        for (const char c : value) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        FUZZ_CHECK(characters <= 40, "the message shows " + std::to_string(characters) + " characters");
    } else {
        FUZZ_CHECK(set == 0, "a file error after entries were set: " + outcome);
        FUZZ_CHECK(outcome.find(path) != std::string::npos, "the file error does not name the file: " + outcome);
    }
    // A NUL byte would silently end the text: such a file is no settings file.
    if (text.find('\0') != std::string::npos)
        FUZZ_CHECK(outcome.rfind("file: ", 0) == 0, "a file holding a NUL byte reads: " + outcome);
    return 0;
}
