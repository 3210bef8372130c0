// Resolves a shortcut (.lnk) as the Start menu does, for the installer's check in
// scripts/test-package.sh: ShortcutTarget LINK prints, as UTF-8 lines, "target: PATH",
// "arguments: TEXT" and "folder: PATH" (the working folder). Exit code 1 when the shortcut
// cannot be read.
#include "Utf16.h"
#include "Win32.h"

#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

namespace {

// Each of the shell link's strings, read into a buffer of the largest path it may hold.
template <typename TGetter>
std::string Read(TGetter in_get)
{
    wchar_t text[32768] = {};
    if (FAILED(in_get(text, 32768))) return {};
    return Utf8FromUtf16(text);
}

int Resolve(const wchar_t* in_link)
{
    IShellLinkW* link = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&link))))
        return 1;
    int result = 1;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(in_link, STGM_READ))) {
            // The path as stored: no search for a moved target (SLGP_RAWPATH keeps variables).
            const std::string target = Read([&](wchar_t* out_text, int in_size) {
                return link->GetPath(out_text, in_size, nullptr, SLGP_RAWPATH);
            });
            std::printf("target: %s\n", target.c_str());
            std::printf("arguments: %s\n",
                        Read([&](wchar_t* out_text, int in_size) { return link->GetArguments(out_text, in_size); })
                            .c_str());
            std::printf("folder: %s\n", Read([&](wchar_t* out_text, int in_size) {
                                            return link->GetWorkingDirectory(out_text, in_size);
                                        }).c_str());
            result = target.empty() ? 1 : 0;
        }
        file->Release();
    }
    link->Release();
    return result;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ShortcutTarget LINK\n");
        return 2;
    }
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    const int result = Resolve(argv[1]);
    ::CoUninitialize();
    return result;
}
