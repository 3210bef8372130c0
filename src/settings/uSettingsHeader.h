#pragma once
// The device's settings header: sixteen unsigned 16-bit words, indexed 1 to 16, with one
// setter per named word, the dither frequency conversion and the 32-byte header file.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// One settings word; the file and the serial line carry its high byte first.
class TSettingsWord {
public:
    TSettingsWord() = default;

    uint16_t Value() const { return m_value; }
    void SetValue(uint16_t in_value) { m_value = in_value; }

    uint8_t GetHighByte() const { return static_cast<uint8_t>(m_value >> 8); }
    uint8_t GetLowByte() const { return static_cast<uint8_t>(m_value & 255); }
    void SetValueBytes(uint8_t in_high, uint8_t in_low)
    {
        m_value = static_cast<uint16_t>(in_high * 256 + in_low);
    }

private:
    uint16_t m_value = 0;
};

// Raised by SaveToFile and LoadFromFile; the message names the file and the system's reason.
class EHeaderFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a file named as a header file holds, as far as telling a header file goes: its first
// 32 bytes and its size. Size: none when the file has more than 32 bytes but the system does
// not tell how many (a FIFO, a device).
struct THeaderFileHead {
    std::string Bytes;
    std::optional<std::uintmax_t> Size;
    // Exactly a header's 32 bytes.
    bool IsHeader() const;
};
// Reads at most 33 bytes, so a huge or endless file costs nothing more; raises
// std::system_error when the file cannot be read.
THeaderFileHead ReadHeaderFileHead(const std::string& in_fileName);

// Raised by LoadFromFile for a file that is not empty but holds other than a header's 32
// bytes; the message names the file and its size.
class EHeaderFileSize : public EHeaderFileError {
public:
    EHeaderFileSize(const std::string& in_fileName, std::optional<std::uintmax_t> in_size);
    const std::string& FileName() const { return m_fileName; } // the full path
    std::optional<std::uintmax_t> Size() const { return m_size; }

private:
    std::string m_fileName;
    std::optional<std::uintmax_t> m_size;
};

class TSettingsHeader {
public:
    static constexpr int32_t WordCount = 16;
    static constexpr std::size_t FileSize = 2 * WordCount;

    TSettingsHeader();

    // Gives the header sixteen words of value 0.
    void Reset();

    // The header's own word for 1..16: the reference stays valid as long as the header and
    // always shows the word's current value. Any other index yields a word of value 0 that
    // is not part of the header.
    const TSettingsWord& getHeaderWordAsSettingsValue(int32_t in_index) const;

    // The word's value; 0 for an index outside 1..16. The byte form uses (byte AND 127).
    uint16_t getHeaderWord(int32_t in_index) const;
    uint16_t getHeaderWord(uint8_t in_wordNumber) const;

    // An index outside 1..16 changes nothing. The byte form uses (byte AND 127).
    void setHeaderWord(int32_t in_index, uint16_t in_value);
    void setHeaderWord(int32_t in_index, const TSettingsWord& in_value);
    void setHeaderWord(uint8_t in_wordNumber, uint16_t in_value);

    // Setters of the named words; each stores its value unchecked and returns 0.
    int32_t setInputMode(uint8_t in_code);   // word 1: 1, 2 or 3
    int32_t setIMax(uint16_t in_value);      // word 2
    int32_t setOffset(uint16_t in_value);    // word 3
    int32_t setGain(uint16_t in_value);      // word 4
    int32_t setDitherAmp(uint16_t in_value); // word 5
    int32_t setDitherFreq(uint16_t in_freq); // word 6 = divisor for in_freq Hz
    int32_t setLVDT(bool in_bOn);            // word 7: 1 or 0
    int32_t setLVDTOffset(uint16_t in_value); // word 8
    int32_t setP(uint16_t in_value);         // word 9
    int32_t setI(uint16_t in_value);         // word 10
    int32_t setD(uint16_t in_value);         // word 11

    // The frequency in Hz that word 6 stands for, 4000000 / (divisor + 1), at most 65535.
    uint16_t getDitherFreq() const;

    // The header file: exactly 32 bytes, word 1 first, each word high byte first.
    // Both raise EHeaderFileError; a failed load leaves every word as it was. A file of other
    // than 32 bytes is no header file: loading it raises EHeaderFileSize (an empty one the
    // open error), rather than taking text or another file's bytes for settings.
    void SaveToFile(const std::string& in_sFileName) const;
    void LoadFromFile(const std::string& in_sFileName);

    // The 32 bytes of the file and serial line form, and their reverse (shorter input is
    // padded with zero bytes, longer input is cut at 32 bytes).
    std::string ToBytes() const;
    void FromBytes(const std::string& in_bytes);

private:
    static bool IsValidIndex(int32_t in_index) { return in_index >= 1 && in_index <= WordCount; }

    std::array<TSettingsWord, WordCount> m_arrSettingsValue;
};
