/*
 * Registers a window class of its own once and creates one panel of it; the panel's procedure
 * hands its children's notifications back to their objects through Reflect and otherwise only
 * paints its border.
 */
#include "TWin32Panel.h"


namespace {
constexpr wchar_t PanelClass[] = L"SettingsToolPanel";
}

void TWin32Panel::Create(HWND in_parent)
{
    // Registered on the first Create only; later calls reuse the class.
    static const ATOM registered = [] {
        WNDCLASSEXW panel{};
        panel.cbSize = sizeof panel;
        panel.lpfnWndProc = PanelProc;
        panel.hInstance = ::GetModuleHandleW(nullptr);
        panel.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        // A system colour index plus one is how a window class names that colour's brush.
        panel.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        panel.lpszClassName = PanelClass;
        return ::RegisterClassExW(&panel);
    }();
    (void)registered;
    // Not clipping its children: the ground shows through the radio group's box.
    CreateChild(in_parent, PanelClass, L"", 0, WS_EX_CONTROLPARENT);
}

LRESULT CALLBACK TWin32Panel::PanelProc(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l)
{
    LRESULT result = 0;
    // Checked first, so a child's notification or colour request goes to the child's object before
    // anything else here.
    if (Reflect(in_message, in_w, in_l, result)) return result;
    if (in_message == WM_PAINT) {
        PAINTSTRUCT paint;
        const HDC context = ::BeginPaint(in_window, &paint);
        RECT client;
        ::GetClientRect(in_window, &client);
        ::DrawEdge(context, &client, BDR_RAISEDINNER, BF_RECT);
        ::EndPaint(in_window, &paint);
        return 0;
    }
    return ::DefWindowProcW(in_window, in_message, in_w, in_l);
}
