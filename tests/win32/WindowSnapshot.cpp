// Shows the main window on the display Wine draws on, and writes what the screen shows of it
// (frame and menu included) to a 24-bit BMP file: WindowSnapshot OUTPUT.bmp [en]
// (scripts/screenshot-win32.sh makes a PNG of it).
#include "TWin32MainWindow.h"
#include "Utf16.h"

#include "presenter/Texts.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Copies in_area of the screen into a bottom-up 24-bit DIB and writes it as a BMP file; false when
// opening, any write or the close fails.
bool WriteBitmap(const std::wstring& in_file, HDC in_screen, const RECT& in_area)
{
    const int width = in_area.right - in_area.left, height = in_area.bottom - in_area.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height makes the DIB bottom-up, the row order BMP files use, so the bits go to
    // the file unchanged.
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
    // 24-bit rows are padded to a multiple of 4 bytes: a width of 101 gives 303 bytes, rounded to
    // 304.
    const DWORD rowBytes = static_cast<DWORD>((width * 3 + 3) & ~3);
    BITMAPFILEHEADER file{};
    // "BM" read as a little-endian 16-bit value.
    file.bfType = 0x4D42;
    // Pixels follow the two headers directly; a 24-bit bitmap has no colour table.
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + rowBytes * static_cast<DWORD>(height);
    FILE* out = _wfopen(in_file.c_str(), L"wb");
    bool written = out && std::fwrite(&file, sizeof file, 1, out) == 1 &&
                   std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
                   std::fwrite(bits, rowBytes * static_cast<DWORD>(height), 1, out) == 1;
    // The file is closed even when a write failed, and a failing close fails the result too.
    if (out) written = std::fclose(out) == 0 && written;
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(picture);
    return written;
}

// Delivers queued messages with no dialog routing, since only painting is needed.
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
    if (argc < 2) {
        std::fputs("usage: WindowSnapshot OUTPUT.bmp [en]\n", stderr);
        return 2;
    }
    // Any second argument but "en" keeps the default language.
    if (argc > 2 && std::wstring(argv[2]) == L"en") SetLanguage(TLanguage::English);
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                 ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&classes);
    TMainWindowModels models;
    TWin32MainWindow window(models);
    ShowMainWindowTexts(window);
    window.ShowCaption(FormatText(TText::WindowCaption, {SETTINGSTOOL_VERSION}));
    // Each range label shows the unset text, so the picture does not depend on a settings file.
    for (TTextModel* range : {&models.lbIMax_MinMax, &models.lbOffset_MinMax, &models.lbGain_MinMax,
                              &models.lbDitherAmp_MinMax, &models.lbDitherFreq_MinMax, &models.lbLVDTOffset_MinMax,
                              &models.lbP_MinMax, &models.lbI_MinMax, &models.lbD_MinMax})
        range->SetText(Text(TText::RangeUnset));
    ::SetWindowPos(window.Handle(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE);
    ::ShowWindow(window.Handle(), SW_SHOWNORMAL);
    ::SetForegroundWindow(window.Handle());
    // About a second of pumping, 20 rounds of 50 ms, lets the window show and paint before the
    // screen is copied.
    for (int round = 0; round < 20; ++round) {
        Pump();
        ::Sleep(50);
    }
    // The window rectangle includes the frame and menu, in screen coordinates, as BitBlt from the
    // screen DC needs.
    RECT area;
    ::GetWindowRect(window.Handle(), &area);
    const HDC screen = ::GetDC(nullptr);
    const bool written = WriteBitmap(argv[1], screen, area);
    ::ReleaseDC(nullptr, screen);
    // 0 for a written file, 1 for a failed write, 2 for a missing argument.
    return written ? 0 : 1;
}
