#include "GdiSheetPainter.h"

#include "FileAccess.h"
#include "SystemFunction.h"
#include "Utf16.h"
#include "presenter/SheetLayout.h"
#include "presenter/Texts.h"

// The print dialog of Windows 2000 and later is declared only beside the COM interfaces.
#include <objbase.h>
#include <commdlg.h>
#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <system_error>
#include <utility>

namespace {

// The device's fonts for the sheet, made once each, measured on the device itself.
class TGdiSheetFonts : public ISheetMeasurer {
public:
    explicit TGdiSheetFonts(HDC in_dc)
        : m_dc(in_dc), m_dotsPerMmX(::GetDeviceCaps(in_dc, LOGPIXELSX) / 25.4),
          m_dotsPerMmY(::GetDeviceCaps(in_dc, LOGPIXELSY) / 25.4)
    {
    }

    ~TGdiSheetFonts()
    {
        for (const auto& [font, handle] : m_fonts) ::DeleteObject(handle);
    }
    TGdiSheetFonts(const TGdiSheetFonts&) = delete;
    TGdiSheetFonts& operator=(const TGdiSheetFonts&) = delete;

    // Selects the font into the device context.
    void Select(const TSheetFont& in_font) const { ::SelectObject(m_dc, Font(in_font)); }

    double TextWidth(const TSheetFont& in_font, const std::string& in_text) const override
    {
        Select(in_font);
        const std::wstring text = Utf16FromUtf8(in_text);
        SIZE size{};
        ::GetTextExtentPoint32W(m_dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx / m_dotsPerMmX;
    }

    double LineHeight(const TSheetFont& in_font) const override
    {
        Select(in_font);
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(m_dc, &metrics);
        return metrics.tmHeight / m_dotsPerMmY;
    }

    double DotsPerMmX() const { return m_dotsPerMmX; }
    double DotsPerMmY() const { return m_dotsPerMmY; }

private:
    HFONT Font(const TSheetFont& in_font) const
    {
        const std::pair<double, bool> key{in_font.Points, in_font.Bold};
        auto found = m_fonts.find(key);
        if (found == m_fonts.end()) {
            // A negative height is the character height without the internal leading: the
            // point size as every program means it.
            const int height = -static_cast<int>(std::lround(in_font.Points * ::GetDeviceCaps(m_dc, LOGPIXELSY) / 72.0));
            const HFONT font = ::CreateFontW(height, 0, 0, 0, in_font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                             DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                             VARIABLE_PITCH | FF_SWISS, SheetFontFamily);
            found = m_fonts.emplace(key, font).first;
        }
        return found->second;
    }

    HDC m_dc;
    double m_dotsPerMmX;
    double m_dotsPerMmY;
    mutable std::map<std::pair<double, bool>, HFONT> m_fonts;
};

[[noreturn]] void ThrowPrintError(DWORD in_error, TLanguage in_language)
{
    const std::error_code code(static_cast<int>(in_error), std::system_category());
    throw ESheetFileError(FormatText(TText::SheetPrintFailed, {SystemErrorText(code)}, in_language));
}

// The print dialog's answer, given back to the system however the printing ends.
struct TPrintDialogResult {
    PRINTDLGEXW dialog{};
    ~TPrintDialogResult()
    {
        if (dialog.hDC) ::DeleteDC(dialog.hDC);
        if (dialog.hDevMode) ::GlobalFree(dialog.hDevMode);
        if (dialog.hDevNames) ::GlobalFree(dialog.hDevNames);
    }
};

// A DEVMODE that asks for A4 in portrait; the dialog fills in the rest from the printer.
HGLOBAL A4DevMode()
{
    const HGLOBAL handle = ::GlobalAlloc(GHND, sizeof(DEVMODEW));
    if (!handle) return nullptr;
    auto* mode = static_cast<DEVMODEW*>(::GlobalLock(handle));
    mode->dmSize = sizeof(DEVMODEW);
    mode->dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    mode->dmPaperSize = DMPAPER_A4;
    mode->dmOrientation = DMORIENT_PORTRAIT;
    ::GlobalUnlock(handle);
    return handle;
}

} // namespace

void PaintCommissioningSheet(HDC in_dc, const TSheetContent& in_content)
{
    const int savedState = ::SaveDC(in_dc);
    ::SetMapMode(in_dc, MM_TEXT);
    ::SetBkMode(in_dc, TRANSPARENT);
    ::SetTextColor(in_dc, RGB(0, 0, 0));
    const TGdiSheetFonts fonts(in_dc);
    const TSheetLayout layout = LayOutSheet(in_content, fonts);
    // Page millimetres to device units; a printer's device units start at its printable area.
    const int offsetX = ::GetDeviceCaps(in_dc, PHYSICALOFFSETX);
    const int offsetY = ::GetDeviceCaps(in_dc, PHYSICALOFFSETY);
    const auto x = [&](double in_mm) { return static_cast<int>(std::lround(in_mm * fonts.DotsPerMmX())) - offsetX; };
    const auto y = [&](double in_mm) { return static_cast<int>(std::lround(in_mm * fonts.DotsPerMmY())) - offsetY; };

    for (const TSheetText& text : layout.Texts) {
        fonts.Select(text.Font);
        const bool right = text.Align == TSheetAlign::Right;
        ::SetTextAlign(in_dc, TA_TOP | TA_NOUPDATECP | (right ? TA_RIGHT : TA_LEFT));
        const std::wstring wide = Utf16FromUtf8(text.Text);
        ::TextOutW(in_dc, x(right ? text.Left + text.Width : text.Left), y(text.Top), wide.c_str(),
                   static_cast<int>(wide.size()));
    }
    for (const TSheetRule& rule : layout.Rules) {
        const int width = std::max(1, static_cast<int>(std::lround(rule.Thickness * fonts.DotsPerMmY())));
        LOGBRUSH brush{BS_SOLID, RGB(0, 0, 0), 0};
        const HPEN pen = ::ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, width, &brush, 0, nullptr);
        const HGDIOBJ old = ::SelectObject(in_dc, pen);
        ::MoveToEx(in_dc, x(rule.X1), y(rule.Y1), nullptr);
        ::LineTo(in_dc, x(rule.X2), y(rule.Y2));
        ::SelectObject(in_dc, old);
        ::DeleteObject(pen);
    }
    ::RestoreDC(in_dc, savedState);
}

namespace {

// Whether the system has a printer to print on: its default one.
bool HasDefaultPrinter()
{
    static const auto defaultPrinter =
        SystemFunction<decltype(&::GetDefaultPrinterW)>(L"winspool.drv", "GetDefaultPrinterW");
    DWORD length = 0;
    return defaultPrinter(nullptr, &length) || ::GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

} // namespace

TSheetPrinting PrintCommissioningSheet(HWND in_owner, const TSheetContent& in_content)
{
    // The print dialog hosts COM objects (the printers' property pages): the window's thread
    // is an apartment while it runs, unless it is one already.
    // The window loads the dialog's libraries only when a sheet is printed: imported, they
    // would cost every start.
    static const auto enterApartment = SystemFunction<decltype(&::CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    static const auto leaveApartment = SystemFunction<decltype(&::CoUninitialize)>(L"ole32.dll", "CoUninitialize");
    static const auto printDialog = SystemFunction<decltype(&::PrintDlgExW)>(L"comdlg32.dll", "PrintDlgExW");
    static const auto dialogError =
        SystemFunction<decltype(&::CommDlgExtendedError)>(L"comdlg32.dll", "CommDlgExtendedError");
    struct TComApartment {
        const bool entered = SUCCEEDED(enterApartment(nullptr, COINIT_APARTMENTTHREADED));
        ~TComApartment()
        {
            if (entered) leaveApartment();
        }
    } apartment;
    TPrintDialogResult result;
    PRINTDLGEXW& dialog = result.dialog;
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = in_owner;
    dialog.hDevMode = A4DevMode();
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_NOCURRENTPAGE | PD_USEDEVMODECOPIESANDCOLLATE;
    dialog.nCopies = 1;
    dialog.nStartPage = START_PAGE_GENERAL;
    const HRESULT shown = printDialog(&dialog);
    if (FAILED(shown)) ThrowPrintError(static_cast<DWORD>(shown), in_content.Language);
    // Without a printer the dialog says so itself and ends as if cancelled.
    if (dialog.dwResultAction != PD_RESULT_PRINT)
        return HasDefaultPrinter() ? TSheetPrinting::Cancelled : TSheetPrinting::NoPrinter;
    if (!dialog.hDC) ThrowPrintError(dialogError(), in_content.Language);

    const std::wstring title = Utf16FromUtf8(Text(TText::SheetTitle, in_content.Language)); // the print queue's name for it
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = title.c_str();
    if (::StartDocW(dialog.hDC, &document) <= 0) {
        // A printer that asks for a file ("Microsoft Print to PDF") fails so when the user
        // cancels its prompt: cancelled, as in the print dialog.
        const DWORD error = ::GetLastError();
        if (error == ERROR_CANCELLED) return TSheetPrinting::Cancelled;
        ThrowPrintError(error, in_content.Language);
    }
    if (::StartPage(dialog.hDC) <= 0) {
        const DWORD error = ::GetLastError();
        ::AbortDoc(dialog.hDC);
        ThrowPrintError(error, in_content.Language);
    }
    PaintCommissioningSheet(dialog.hDC, in_content);
    const bool ended = ::EndPage(dialog.hDC) > 0 && ::EndDoc(dialog.hDC) > 0;
    if (!ended) {
        const DWORD error = ::GetLastError();
        ::AbortDoc(dialog.hDC);
        ThrowPrintError(error, in_content.Language);
    }
    return TSheetPrinting::Printed;
}
