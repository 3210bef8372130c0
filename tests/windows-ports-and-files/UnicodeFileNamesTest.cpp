// File names travel as UTF-8 and must reach Windows as the names the user typed, not as
// their bytes read in the ANSI code page ("Jürgen.hdr" saved as "JÃ¼rgen.hdr").

#include "uSettingsHeader.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

// The names in a folder as the system lists them.
std::vector<std::wstring> NamesIn(const std::filesystem::path& in_folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = ::FindFirstFileW((in_folder / L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return names;
}

std::string Utf8Path(const std::filesystem::path& in_path)
{
    const auto text = in_path.u8string();
    return std::string(text.begin(), text.end());
}

TEST(UnicodeFileNames, AHeaderFileIsSavedUnderTheNameGiven)
{
    TTemporaryFolder folder;
    TSettingsHeader header;
    header.setHeaderWord(1, 0x1234);
    header.SaveToFile(Utf8Path(folder.Path()) + "\\J\xC3\xBCrgen.hdr");
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::wstring>{L"J\u00FCrgen.hdr"});

    TSettingsHeader reloaded;
    reloaded.LoadFromFile(Utf8Path(folder.Path()) + "\\J\xC3\xBCrgen.hdr");
    EXPECT_EQ(reloaded.getHeaderWord(1), 0x1234);
}

TEST(UnicodeFileNames, AHeaderFileWithAnUmlautInItsNameLoads)
{
    TTemporaryFolder folder;
    const std::wstring name = (folder.Path() / L"J\u00F6rg.hdr").wstring();
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << ::GetLastError();
    unsigned char bytes[32] = {0xAB, 0xCD};
    DWORD written = 0;
    ::WriteFile(file, bytes, sizeof bytes, &written, nullptr);
    ::CloseHandle(file);

    TSettingsHeader header;
    header.LoadFromFile(Utf8Path(folder.Path()) + "\\J\xC3\xB6rg.hdr");
    EXPECT_EQ(header.getHeaderWord(1), 0xABCD);
}

// The error names the file as the user wrote it.
TEST(UnicodeFileNames, AnErrorNamesTheFileInUtf8)
{
    TTemporaryFolder folder;
    TSettingsHeader header;
    try {
        header.LoadFromFile(Utf8Path(folder.Path()) + "\\J\xC3\xB6rg-fehlt.hdr");
        FAIL() << "a missing file loaded";
    } catch (const EHeaderFileError& error) {
        EXPECT_NE(std::string(error.what()).find("\\J\xC3\xB6rg-fehlt.hdr kann nicht"), std::string::npos) << error.what();
    }
}

} // namespace
