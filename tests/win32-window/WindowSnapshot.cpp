// Starts the window as the program does, with the program's settings folder FOLDER (its INI
// files, or none), shows it on the display Wine draws on, and writes what the screen shows of
// it (frame and menu included) to a 24-bit BMP file: WindowSnapshot OUTPUT.bmp FOLDER
// (scripts/screenshot-win32.sh makes a PNG of it).
#include "TWin32Program.h"
#include "Utf16.h"

#include "ConfigFiles.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Copies the screen area into a 24-bit bottom-up DIB section (positive biHeight) and writes the
// BMP file header, info header and pixel rows; returns false if the file cannot be opened, any
// write fails or the close fails.
bool WriteBitmap(const std::wstring& in_file, HDC in_screen, const RECT& in_area)
{
    const int width = in_area.right - in_area.left, height = in_area.bottom - in_area.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP picture = ::CreateDIBSection(in_screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC memory = ::CreateCompatibleDC(in_screen);
    const HGDIOBJ old = ::SelectObject(memory, picture);
    ::BitBlt(memory, 0, 0, width, height, in_screen, in_area.left, in_area.top, SRCCOPY);
    ::GdiFlush();
    // BMP rows are padded to a multiple of 4 bytes, as the DIB section's rows are, so the bits go
    // out as one block: a width of 101 gives 303 bytes, padded to 304. GdiFlush above makes the
    // BitBlt finish before the bits are read.
    const DWORD rowBytes = static_cast<DWORD>((width * 3 + 3) & ~3);
    BITMAPFILEHEADER file{};
    // The BMP file signature "BM" as a little-endian WORD.
    file.bfType = 0x4D42;
    // A 24-bit image has no colour table, so the pixels start right after the two headers.
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + rowBytes * static_cast<DWORD>(height);
    FILE* out = _wfopen(in_file.c_str(), L"wb");
    bool written = out && std::fwrite(&file, sizeof file, 1, out) == 1 &&
                   std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
                   std::fwrite(bits, rowBytes * static_cast<DWORD>(height), 1, out) == 1;
    // The file is closed even when a write failed.
    if (out) written = std::fclose(out) == 0 && written;
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(picture);
    return written;
}

// Dispatches only what is already queued, without waiting, so the caller can sleep between rounds.
void Pump()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fputs("usage: WindowSnapshot OUTPUT.bmp FOLDER\n", stderr);
        return 2;
    }
    TSettingsHeader header;
    TWin32Program program(header, ConfigPlacesFor(std::filesystem::path(argv[2])));
    TWin32MainWindow& window = program.Window();
    ::SetWindowPos(window.Handle(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE);
    ::ShowWindow(window.Handle(), SW_SHOWNORMAL);
    ::SetForegroundWindow(window.Handle());
    // Twenty rounds of 50 ms give the window about a second to lay out and paint before the
    // capture.
    for (int round = 0; round < 20; ++round) {
        Pump();
        ::Sleep(50);
    }
    // Screen coordinates including frame and menu, matching the screen DC's origin.
    RECT area;
    ::GetWindowRect(window.Handle(), &area);
    const HDC screen = ::GetDC(nullptr);
    const bool written = WriteBitmap(argv[1], screen, area);
    ::ReleaseDC(nullptr, screen);
    return written ? 0 : 1;
}
