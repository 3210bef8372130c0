#include "Win32ExchangeRunner.h"

#include <stdexcept>
#include <utility>

namespace {

// The user's input: keys (Alt+F4 excepted, so the window can still be closed), the mouse in
// the client area, and outside it everywhere but on the close button.
bool IsDroppedInput(const MSG& in_message)
{
    const UINT message = in_message.message;
    if (message >= WM_KEYFIRST && message <= WM_KEYLAST)
        return !(message == WM_SYSKEYDOWN && in_message.wParam == VK_F4);
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) return true;
    if (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) return in_message.wParam != HTCLOSE;
    switch (message) {
    case WM_NCMOUSEHOVER:
    case WM_NCMOUSELEAVE:
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE:
    case WM_INPUT:
    case WM_TOUCH:
        return true;
    }
    // Pen and touch as pointer messages (Windows 8 and later).
    return message >= 0x0245 && message <= 0x0257;
}

} // namespace

TWin32ExchangeRunner::TWin32ExchangeRunner(std::function<void()> in_cancel, std::function<void()> in_reset)
    : TThreadedExchangeRunner(std::move(in_cancel), std::move(in_reset)),
      m_finished(::CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
    if (!m_finished) throw std::runtime_error("CreateEvent failed");
}

TWin32ExchangeRunner::~TWin32ExchangeRunner() { ::CloseHandle(m_finished); }

bool TWin32ExchangeRunner::HandleWindowMessage(HWND in_window, UINT in_message, WPARAM /*in_w*/, LPARAM /*in_l*/,
                                               LRESULT& out_result)
{
    if (!Busy()) return false;
    switch (in_message) {
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        out_result = TRUE;
        return true;
    case WM_CLOSE:
        m_closing = in_window;
        DeferClose();
        out_result = 0;
        return true;
    }
    return false;
}

void TWin32ExchangeRunner::WaitPainting(const std::function<bool()>& in_finished)
{
    ::ResetEvent(m_finished);
    const HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    bool quit = false;
    WPARAM quitCode = 0;
    // Dispatches what waits, dropping the user's input; a quit request is kept for the
    // window's own message loop.
    const auto dispatchWaiting = [&] {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                quitCode = message.wParam;
            } else if (!IsDroppedInput(message)) {
                ::DispatchMessageW(&message); // no TranslateMessage: no key gets here but Alt+F4
            }
        }
    };
    while (!in_finished()) {
        ::MsgWaitForMultipleObjectsEx(1, &m_finished, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        dispatchWaiting();
    }
    // What the user pressed in the last moment is dropped too, not left for the window.
    dispatchWaiting();
    if (quit) ::PostQuitMessage(static_cast<int>(quitCode));
    ::SetCursor(previous);
}

void TWin32ExchangeRunner::WakeUp() { ::SetEvent(m_finished); }

void TWin32ExchangeRunner::CloseAfterAbandon()
{
    if (m_closing) ::PostMessageW(m_closing, WM_CLOSE, 0, 0);
    m_closing = nullptr;
}
