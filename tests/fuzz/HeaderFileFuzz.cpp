// The header file load: it either fails, naming the file, with every word as it was, or
// gives exactly the file's 32 bytes; every file of another size fails. What is loaded saves
// back as those 32 bytes.

#include "FuzzSupport.h"
#include "uSettingsHeader.h"

#include <fstream>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    const std::string path = Scratch().Write("input.hdr", in_data, in_size);
    TSettingsHeader header;
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index)
        header.setHeaderWord(index, static_cast<uint16_t>(0xA5C3 + 0x0101 * index));
    const std::string before = header.ToBytes();

    try {
        header.LoadFromFile(path);
    } catch (const EHeaderFileError& error) {
        FUZZ_CHECK(in_size != TSettingsHeader::FileSize, std::string("a file of 32 bytes does not load: ") + error.what());
        FUZZ_CHECK(header.ToBytes() == before, "a failed load changed the header");
        FUZZ_CHECK(std::string(error.what()).find(path) != std::string::npos,
                   std::string("the error does not name the file: ") + error.what());
        return 0;
    }
    FUZZ_CHECK(in_size == TSettingsHeader::FileSize, "a file of other than 32 bytes loads");
    const std::string expected(reinterpret_cast<const char*>(in_data), in_size);
    FUZZ_CHECK(header.ToBytes() == expected, "the header is not the file's 32 bytes");

    const std::string saved = Scratch().File("saved.hdr");
    header.SaveToFile(saved);
    std::ifstream file(saved, std::ios::binary);
    FUZZ_CHECK(std::string(std::istreambuf_iterator<char>(file), {}) == expected, "the saved file differs");
    return 0;
}
