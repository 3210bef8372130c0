/*
 * Reads the limits file through a local wrapper around the INI reader that turns every entry into
 * an integer: limits keep its low 16 bits, and switches test it above zero. ReadLimitsFile fills
 * TLimits entry by entry in a fixed order, and each read brings its own text default.
 * DefaultLimits runs the same reader on an empty file name, so the defaults live only in the calls
 * below.
 */
#include "LimitsFile.h"

#include "FileAccess.h"
#include "IniFile.h"
#include "IntegerText.h"

namespace {

class TLimitsReader {
public:
    explicit TLimitsReader(const std::string& in_fileName) : m_ini(PathFromUtf8(in_fileName)) {}

    // The low 16 bits of the value, as the limits keep them (-1 gives 65535).
    uint16_t Limit(const char* in_section, const char* in_key, const char* in_default) const
    {
        // Truncation, not clamping: 70000 is kept as 4464 (70000 - 65536).
        return static_cast<uint16_t>(Integer(in_section, in_key, in_default));
    }
    // A switch is on for every value above 0.
    bool Switch(const char* in_section, const char* in_key, const char* in_default) const
    {
        return Integer(in_section, in_key, in_default) > 0;
    }

private:
    int32_t Integer(const char* in_section, const char* in_key, const char* in_default) const
    {
        // The default is text, so it passes through the same StrToInt conversion as a value read
        // from the file.
        return StrToInt(m_ini.ReadString(in_section, in_key, in_default));
    }

    TIniFile m_ini; // a missing file reads as empty, so every key takes its default
};

} // namespace

void ReadLimitsFile(const std::string& in_fileName, TLimits& ref_limits)
{
    const TLimitsReader file(in_fileName);
    // Each field's keys are read min, max, inc, so a conversion failure on max leaves that field's
    // inc as ref_limits held it.
    auto read = [&file](TValueLimits& out_limits, const char* in_section, const char* in_minKey,
                        const char* in_minDefault, const char* in_maxKey, const char* in_maxDefault,
                        const char* in_incKey, const char* in_incDefault) {
        out_limits.min = file.Limit(in_section, in_minKey, in_minDefault);
        out_limits.max = file.Limit(in_section, in_maxKey, in_maxDefault);
        out_limits.inc = file.Limit(in_section, in_incKey, in_incDefault);
    };
    read(ref_limits.IMax, "imax", "min", "0", "max", "3000", "inc", "50");
    read(ref_limits.Offset, "offset", "min", "0", "max", "200", "inc", "1");
    read(ref_limits.Gain, "gain", "min", "100", "max", "5000", "inc", "50");
    read(ref_limits.DitherAmp, "dither", "amp_min", "100", "amp_max", "5000", "amp_inc", "50");
    read(ref_limits.DitherFreq, "dither", "freq_min", "70", "freq_max", "600", "freq_inc", "1");
    // The LVDT switch is read between the dither and LVDT-offset limits, in the member order of
    // TLimits.
    ref_limits.EnableLVDT = file.Switch("LVDT", "enable_LVDT", "1");
    read(ref_limits.LVDTOffset, "LVDT", "offset_min", "0", "offset_max", "600", "offset_inc", "1");
    read(ref_limits.P, "PID", "P_min", "0", "P_max", "600", "P_inc", "1");
    read(ref_limits.I, "PID", "I_min", "0", "I_max", "600", "I_inc", "1");
    read(ref_limits.D, "PID", "D_min", "0", "D_max", "600", "D_inc", "1");
    // With a default of "0", the table stays hidden unless the file sets show_table above zero.
    ref_limits.ShowTable = file.Switch("others", "show_table", "0");
}

TLimits DefaultLimits()
{
    TLimits limits;
    // No file: every key takes its default, so nothing can fail to convert.
    ReadLimitsFile(std::string(), limits);
    return limits;
}
