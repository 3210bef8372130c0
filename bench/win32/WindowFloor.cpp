// The floor for the window's start under Wine (bench/win32/run.sh): the main window's native
// controls, each of the kind the window uses at its place in the design (DesignLayout), with
// the window's fonts and a menu bar, shown and painted with "Bereit." in a status bar, then
// closed; no layer, no models, no behaviour. What the window costs beyond this is ours; up to
// it is Wine's price for the controls. Prints the microseconds from entry to the end of the
// first paint, as the other two programs do. WindowFloor --show stays open (to set it beside
// the window by eye).
#include "Win32.h"
#include "WindowClass.h"
#include "controls/TWin32Control.h"
#include "controls/TWin32Panel.h"
#include "controls/TWin32Picture.h"
#include "presenter/DesignLayout.h"
#include "resources/ResourceIds.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The input mode's items: 0..10 V, 0..10 mA, 4..20 mA.
constexpr int InputModeCount = 3;

LRESULT CALLBACK WindowProc(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l)
{
    LRESULT result = 0;
    // The logo paints itself, as in the window.
    if (TWin32Control::Reflect(in_message, in_w, in_l, result)) return result;
    if (in_message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(in_window, in_message, in_w, in_l);
}

HWND Child(HWND in_parent, const wchar_t* in_class, const std::wstring& in_text, DWORD in_style, const RECT& in_at,
           DWORD in_exStyle = 0)
{
    return ::CreateWindowExW(in_exStyle, in_class, in_text.c_str(), WS_CHILD | WS_VISIBLE | in_style, in_at.left,
                             in_at.top, in_at.right - in_at.left, in_at.bottom - in_at.top, in_parent, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

bool StartsWith(const std::string& in_text, const char* in_prefix) { return in_text.rfind(in_prefix, 0) == 0; }

} // namespace

int main(int argc, char** argv)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                       ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&classes);
    RegisterWindowClass(L"WindowFloor", WindowProc);

    // The window's two menus and the language submenu.
    const HMENU header = ::CreatePopupMenu(), extras = ::CreatePopupMenu(), language = ::CreatePopupMenu(),
                bar = ::CreateMenu();
    UINT id = 1001;
    for (const wchar_t* item : {L"&Laden ...", L"&Speichern unter ..."}) ::AppendMenuW(header, MF_STRING, id++, item);
    for (const wchar_t* item : {L"Deutsch", L"English"}) ::AppendMenuW(language, MF_STRING, id++, item);
    for (const wchar_t* item : {L"Mit &Gerät vergleichen", L"Mit &Datei vergleichen ...", L"&Frühere Stände ..."})
        ::AppendMenuW(extras, MF_STRING, id++, item);
    ::AppendMenuW(extras, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(extras, MF_STRING, id++, L"Datenblatt als &PDF ...");
    ::AppendMenuW(extras, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(extras, MF_POPUP, reinterpret_cast<UINT_PTR>(language), L"Sprache / Language");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(header), L"&Header");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(extras), L"E&xtras");

    HWND window = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"WindowFloor", L"Floor", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, bar,
                                    ::GetModuleHandleW(nullptr), nullptr);
    if (!window) return 1;
    const int dotsPerInch = DotsPerInchOf(window);
    const double scale = DesignScale(dotsPerInch);
    const HFONT font = MakeWindowFont(DesignFontPoints, dotsPerInch);
    const HFONT largeFont = MakeWindowFont(DesignOf("lbLinkHomepage").FontPoints, dotsPerInch);
    const HFONT linkFont = MakeWindowFont(DesignOf("lbLinkHomepage").FontPoints, dotsPerInch, true);
    // The two controls of the window that have no model: its own.
    TWin32Picture logo;
    TWin32Panel panel;

    // Every control of the design that the window makes at its start (the word table only
    // when it is to be seen, which the defaults do not ask for).
    std::map<std::string, HWND> parents{{"", window}};
    for (const TControlDesign& control : MainWindowDesign()) {
        const std::string name = control.Name;
        const HWND parent = parents.at(control.Parent);
        const RECT at = {ScaledPixels(control.Rect.Left, scale), ScaledPixels(control.Rect.Top, scale),
                         ScaledPixels(control.Rect.Left + control.Rect.Width, scale),
                         ScaledPixels(control.Rect.Top + control.Rect.Height, scale)};
        const std::wstring text(name.begin(), name.end());
        const HFONT controlFont = control.FontPoints >= 10 ? largeFont : font;
        std::vector<HWND> made;
        if (StartsWith(name, "btn")) {
            made.push_back(Child(parent, L"BUTTON", text, BS_PUSHBUTTON | WS_TABSTOP, at));
        } else if (name == "imgLogo") {
            logo.Place(at);
            logo.Create(parent, {IDB_LOGO, IDB_LOGO_2X});
            made.push_back(logo.Handle());
        } else if (name == "lbLinkHomepage") {
            SetWindowFont(Child(parent, L"STATIC", text, SS_CENTER | SS_NOPREFIX | SS_NOTIFY, at), linkFont);
        } else if (StartsWith(name, "lb")) {
            // A field's name ends at its spin edit, its range begins after it.
            const bool range = name.find("_MinMax") != std::string::npos;
            const DWORD alignment = name == "lbSupportedType" ? SS_CENTER : range ? SS_LEFT : SS_RIGHT;
            made.push_back(Child(parent, L"STATIC", text, alignment | SS_NOPREFIX, at));
        } else if (name == "panelSettings") {
            panel.Place(at);
            panel.Create(parent);
            parents[name] = panel.Handle();
            made.push_back(panel.Handle());
        } else if (StartsWith(name, "rg")) {
            made.push_back(Child(parent, L"BUTTON", text, BS_GROUPBOX | WS_CLIPSIBLINGS, at));
            const int height = at.bottom - at.top, top = at.top + height * 16 / 75, bottom = at.bottom - height * 3 / 75;
            const int left = at.left + (at.right - at.left) * 8 / 89;
            for (int index = 0; index < InputModeCount; ++index) {
                const RECT item = {left, top + (bottom - top) * index / InputModeCount, at.right - 2,
                                   top + (bottom - top) * (index + 1) / InputModeCount};
                made.push_back(Child(parent, L"BUTTON", L"Modus " + std::to_wstring(index),
                                     BS_RADIOBUTTON | (index == 0 ? WS_GROUP | WS_TABSTOP : 0), item));
            }
        } else if (StartsWith(name, "cb")) {
            made.push_back(Child(parent, L"BUTTON", text, BS_CHECKBOX | WS_GROUP | WS_TABSTOP, at));
        } else if (StartsWith(name, "se")) {
            const int arrows = std::min<int>(::MulDiv(::GetSystemMetrics(SM_CXVSCROLL), at.bottom - at.top, 26),
                                             at.right - at.left);
            made.push_back(Child(parent, L"EDIT", L"0", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                                 {at.left, at.top, at.right - arrows, at.bottom}, WS_EX_CLIENTEDGE));
            const HWND upDown = Child(parent, UPDOWN_CLASSW, L"", 0, {0, 0, 0, 0});
            ::MoveWindow(upDown, at.right - arrows, at.top, arrows, at.bottom - at.top, FALSE);
        }
        for (HWND each : made) SetWindowFont(each, controlFont);
    }
    const HWND statusBar = Child(window, STATUSCLASSNAMEW, L"", 0, {0, 0, 0, 0});
    SetWindowFont(statusBar, font);
    ::SendMessageW(statusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"Bereit."));
    RECT barPlace;
    ::GetWindowRect(statusBar, &barPlace);
    RECT frame = {0, 0, ScaledPixels(DesignClientWidth, scale),
                  ScaledPixels(DesignClientHeight, scale) + (barPlace.bottom - barPlace.top)};
    ::AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, TRUE, WS_EX_CONTROLPARENT);
    ::SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(statusBar, WM_SIZE, 0, 0);

    ::ShowWindow(window, SW_SHOWNORMAL);
    ::UpdateWindow(window);
    const Clock::time_point painted = Clock::now();
    if (argc < 2 || std::string(argv[1]) != "--show") ::PostMessageW(window, WM_CLOSE, 0, 0);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    const Clock::time_point end = Clock::now();
    for (HFONT made : {font, largeFont, linkFont}) ::DeleteObject(made);
    std::printf("first paint %lld us, closed %lld us\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(painted - start).count()),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(end - start).count()));
    return 0;
}
