/*
 * Holds the header as WordCount TSettingsWord entries addressed by 1-based word numbers, with
 * typed setters for the named words and a byte form for the file. Indexed reads and writes go
 * through getHeaderWordAsSettingsValue or setHeaderWord(int32_t, ...), which check the index, so a
 * bad number reads as 0 and a write to one is dropped. The uint8_t overloads keep only the low
 * seven bits of the number before that check. Each word takes two bytes, high byte first.
 */
#include "uSettingsHeader.h"

#include <algorithm>

namespace {

// Word numbers of the named words.
constexpr uint8_t WordInputMode = 1;
constexpr uint8_t WordIMax = 2;
constexpr uint8_t WordOffset = 3;
constexpr uint8_t WordGain = 4;
constexpr uint8_t WordDitherAmp = 5;
constexpr uint8_t WordDitherFreq = 6;
constexpr uint8_t WordLVDT = 7;
constexpr uint8_t WordLVDTOffset = 8;
constexpr uint8_t WordP = 9;
constexpr uint8_t WordI = 10;
constexpr uint8_t WordD = 11;

// Frequency and word are linked through this clock: Hz = 4000000 / (word + 1).
constexpr uint32_t DitherClock = 4000000;

// Clears bit 7, so byte 0x82 addresses word 2; IsValidIndex still judges the result.
int32_t IndexFromByte(uint8_t in_wordNumber) { return in_wordNumber & 127; }

} // namespace

TSettingsHeader::TSettingsHeader() { Reset(); }

void TSettingsHeader::Reset()
{
    for (TSettingsWord& word : m_arrSettingsValue) word.SetValue(0);
}

const TSettingsWord& TSettingsHeader::getHeaderWordAsSettingsValue(int32_t in_index) const
{
    // Read-only and shared: no caller can change it, so it stays 0.
    static const TSettingsWord zeroWord;
    // Word numbers start at 1, hence the minus one.
    return IsValidIndex(in_index) ? m_arrSettingsValue[static_cast<std::size_t>(in_index - 1)] : zeroWord;
}

uint16_t TSettingsHeader::getHeaderWord(int32_t in_index) const
{
    return getHeaderWordAsSettingsValue(in_index).Value();
}

uint16_t TSettingsHeader::getHeaderWord(uint8_t in_wordNumber) const
{
    return getHeaderWord(IndexFromByte(in_wordNumber));
}

void TSettingsHeader::setHeaderWord(int32_t in_index, uint16_t in_value)
{
    if (IsValidIndex(in_index)) m_arrSettingsValue[static_cast<std::size_t>(in_index - 1)].SetValue(in_value);
}

void TSettingsHeader::setHeaderWord(int32_t in_index, const TSettingsWord& in_value)
{
    setHeaderWord(in_index, in_value.Value());
}

void TSettingsHeader::setHeaderWord(uint8_t in_wordNumber, uint16_t in_value)
{
    setHeaderWord(IndexFromByte(in_wordNumber), in_value);
}

int32_t TSettingsHeader::setInputMode(uint8_t in_code)
{
    // No range check: codes other than 1 to 3 are stored as given.
    setHeaderWord(WordInputMode, static_cast<uint16_t>(in_code));
    return 0;
}

int32_t TSettingsHeader::setIMax(uint16_t in_value) { setHeaderWord(WordIMax, in_value); return 0; }
int32_t TSettingsHeader::setOffset(uint16_t in_value) { setHeaderWord(WordOffset, in_value); return 0; }
int32_t TSettingsHeader::setGain(uint16_t in_value) { setHeaderWord(WordGain, in_value); return 0; }
int32_t TSettingsHeader::setDitherAmp(uint16_t in_value) { setHeaderWord(WordDitherAmp, in_value); return 0; }

int32_t TSettingsHeader::setDitherFreq(uint16_t in_freq)
{
    // Integer form of min(65535, 4000000 / f - 1), with 0 Hz taken as 1 Hz.
    const uint32_t frequency = std::max<uint32_t>(in_freq, 1);
    // 400 Hz gives 4000000 / 400 - 1 = 9999; 1 Hz gives 3999999, capped to 65535. As in_freq is at
    // most 65535, the quotient is at least 61 and the subtraction cannot wrap.
    const uint32_t divisor = std::min<uint32_t>(DitherClock / frequency - 1, 65535);
    setHeaderWord(WordDitherFreq, static_cast<uint16_t>(divisor));
    return 0;
}

uint16_t TSettingsHeader::getDitherFreq() const
{
    const uint32_t divisor = getHeaderWord(WordDitherFreq);
    // A divisor of 9999 gives 400 Hz; a divisor of 0 gives 4000000, capped to 65535.
    return static_cast<uint16_t>(std::min<uint32_t>(DitherClock / (divisor + 1), 65535));
}

int32_t TSettingsHeader::setLVDT(bool in_bOn) { setHeaderWord(WordLVDT, static_cast<uint16_t>(in_bOn ? 1 : 0)); return 0; }
int32_t TSettingsHeader::setLVDTOffset(uint16_t in_value) { setHeaderWord(WordLVDTOffset, in_value); return 0; }
int32_t TSettingsHeader::setP(uint16_t in_value) { setHeaderWord(WordP, in_value); return 0; }
int32_t TSettingsHeader::setI(uint16_t in_value) { setHeaderWord(WordI, in_value); return 0; }
int32_t TSettingsHeader::setD(uint16_t in_value) { setHeaderWord(WordD, in_value); return 0; }

std::string TSettingsHeader::ToBytes() const
{
    std::string bytes;
    bytes.reserve(FileSize);
    for (int32_t index = 1; index <= WordCount; ++index) {
        const TSettingsWord& word = getHeaderWordAsSettingsValue(index);
        // A word of 0x1234 is written as 0x12 then 0x34.
        bytes.push_back(static_cast<char>(word.GetHighByte()));
        bytes.push_back(static_cast<char>(word.GetLowByte()));
    }
    return bytes;
}

void TSettingsHeader::FromBytes(const std::string& in_bytes)
{
    // Longer input is cut to FileSize and shorter input is padded with zero bytes, so words past
    // the end of the input read as 0.
    std::string padded = in_bytes.substr(0, FileSize);
    padded.resize(FileSize, '\0');
    for (int32_t index = 1; index <= WordCount; ++index) {
        const std::size_t offset = 2 * static_cast<std::size_t>(index - 1);
        TSettingsWord word;
        // The two bytes are passed in file order, the order ToBytes writes them.
        word.SetValueBytes(static_cast<uint8_t>(padded[offset]), static_cast<uint8_t>(padded[offset + 1]));
        setHeaderWord(index, word);
    }
}
