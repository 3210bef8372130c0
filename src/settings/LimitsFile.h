#pragma once
// The limits file ("settings.ini"): lower limit, upper limit and arrow step of the nine
// numeric fields, and the two switches. The window and the command-line companion read it
// through this one reader.

#include <cstdint>
#include <string>

// Lower limit, upper limit and arrow step of one field.
struct TValueLimits {
    uint16_t min = 0;
    uint16_t max = 0;
    uint16_t inc = 0;
};

// The limits file's content, in the order it is read.
struct TLimits {
    TValueLimits IMax;
    TValueLimits Offset;
    TValueLimits Gain;
    TValueLimits DitherAmp;
    TValueLimits DitherFreq;
    bool EnableLVDT = false;
    TValueLimits LVDTOffset;
    TValueLimits P;
    TValueLimits I;
    TValueLimits D;
    bool ShowTable = false;
};

// Reads the file (a UTF-8 path) in the order of TLimits; a missing key or file, or a folder
// where the file should be, gives the built-in default. A value that is not an integer
// raises EConvertError: the entries read before it keep their values, those after it stay as
// ref_limits held them. An existing file that cannot be read raises EFileError, whose
// message names the file and the reason.
void ReadLimitsFile(const std::string& in_fileName, TLimits& ref_limits);

// The built-in defaults, as a missing file gives them.
TLimits DefaultLimits();
