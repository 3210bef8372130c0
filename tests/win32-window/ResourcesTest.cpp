// What the manifest and the resources give a program of the window, read back from the
// running test program, which carries the same resources.
#include "ResourceIds.h"
#include "Utf16.h"
#include "Win32.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(Manifest, NarrowApiSpeaksUtf8CommonControlsSixAndPerMonitorDpi)
{
    EXPECT_EQ(::GetACP(), static_cast<UINT>(CP_UTF8));

    // Common controls 6 come from the side-by-side assembly that the manifest names (Wine's
    // DllGetVersion says 5.81 for both versions, so the loaded file is what tells).
    ACTCTX_SECTION_KEYED_DATA redirection{};
    redirection.cbSize = sizeof redirection;
    EXPECT_TRUE(::FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll",
                                           &redirection));
    HMODULE comctl = ::GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(comctl, nullptr);
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(comctl, path, MAX_PATH);
    EXPECT_NE(std::wstring(path).find(L"common-controls_6595b64144ccf1df_6."), std::wstring::npos)
        << Utf8FromUtf16(path);

    // Per monitor (Wine 8 knows no second version of it: the context is not V2's there, on
    // Windows 10 it is).
    EXPECT_EQ(::GetAwarenessFromDpiAwarenessContext(::GetThreadDpiAwarenessContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

std::wstring VersionText(const std::vector<char>& in_info, const wchar_t* in_name)
{
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040704B0\\") + in_name;
    if (!::VerQueryValueW(in_info.data(), path.c_str(), &value, &length) || length == 0) return {};
    return static_cast<const wchar_t*>(value);
}

TEST(Resources, VersionIsTheProjectsVersion)
{
    wchar_t program[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    const DWORD size = ::GetFileVersionInfoSizeW(program, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(::GetFileVersionInfoW(program, 0, size, info.data()));

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    wchar_t numbers[64];
    wsprintfW(numbers, L"%u.%u.%u", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
              HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(Utf8FromUtf16(numbers), SETTINGSTOOL_VERSION);
    EXPECT_EQ(Utf8FromUtf16(VersionText(info, L"ProductVersion")), SETTINGSTOOL_VERSION);
    EXPECT_EQ(VersionText(info, L"ProductName"), L"K-Serie Settingstool");
}

#pragma pack(push, 2)
struct TIconDirectoryEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST(Resources, IconHoldsEverySizeFromHundredToTwoHundredPercentAndExplorers)
{
    HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(IDI_PROGRAM), MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_NE(found, nullptr);
    const auto* group = static_cast<const WORD*>(::LockResource(::LoadResource(nullptr, found)));
    const auto* entries = reinterpret_cast<const TIconDirectoryEntry*>(group + 3);
    std::vector<int> sizes;
    for (WORD i = 0; i < group[2]; ++i) sizes.push_back(entries[i].width == 0 ? 256 : entries[i].width);
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));
}

// A picture's pixel as 0xRRGGBB, painted on white.
struct TCanvas {
    explicit TCanvas(int in_width, int in_height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = in_width;
        info.bmiHeader.biHeight = -in_height; // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = ::CreateCompatibleDC(nullptr);
        bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels), nullptr, 0);
        old = ::SelectObject(dc, bitmap);
        RECT all{0, 0, in_width, in_height};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        width = in_width;
    }
    ~TCanvas()
    {
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
    std::uint32_t At(int in_x, int in_y) const
    {
        ::GdiFlush();
        return pixels[in_y * width + in_x] & 0xFFFFFF;
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    std::uint32_t* pixels = nullptr;
    int width;
};

// The artwork's colours: a blue tile, a white mark, an orange bar at the bottom.
constexpr std::uint32_t White = 0xFFFFFF, Blue = 0x123F8C, Orange = 0xF08A1C;

TEST(Resources, IconIsTheArtworkRightWayUpWithTransparentCorners)
{
    HICON icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PROGRAM),
                                                 IMAGE_ICON, 32, 32, 0));
    ASSERT_NE(icon, nullptr);
    TCanvas canvas(32, 32);
    ASSERT_TRUE(::DrawIconEx(canvas.dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.At(0, 0), White);    // the tile's rounded corner lets the background through
    EXPECT_EQ(canvas.At(2, 16), Blue);    // the tile left of the mark's bar
    EXPECT_EQ(canvas.At(6, 16), White);   // the bar
    EXPECT_EQ(canvas.At(16, 30), Orange); // the bottom bar, so the rows are not upside down
    ::DestroyIcon(icon);
}

TEST(Resources, LogoFitsItsBoxAtOneAndTwoTimesTheDesignSize)
{
    struct {
        int id, width, height;
    } const logos[] = {{IDB_LOGO, 194, 75}, {IDB_LOGO_2X, 388, 150}};
    for (const auto& logo : logos) {
        HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(logo.id),
                                                           IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(bitmap, nullptr) << logo.id;
        BITMAP shape{};
        ::GetObjectW(bitmap, sizeof shape, &shape);
        EXPECT_EQ(shape.bmWidth, logo.width);
        EXPECT_EQ(shape.bmHeight, logo.height);
        // The orange rule runs below the blue band, a sixth of the height above the bottom.
        TCanvas canvas(logo.width, logo.height);
        HDC source = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(source, bitmap);
        ::BitBlt(canvas.dc, 0, 0, logo.width, logo.height, source, 0, 0, SRCCOPY);
        ::SelectObject(source, old);
        ::DeleteDC(source);
        EXPECT_EQ(canvas.At(0, 0), White);
        EXPECT_EQ(canvas.At(logo.width / 2, logo.height * 190 / 229), Orange) << logo.id;
        ::DeleteObject(bitmap);
    }
}

} // namespace
