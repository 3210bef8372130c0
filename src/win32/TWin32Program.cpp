/*
 * Builds and runs the Windows program. The constructor makes the dialogs and the layer, registers
 * the common control classes, creates the window over the layer's models and makes it the dialogs'
 * owner. It then creates the exchange runner, which cancels and resets through the layer's device,
 * and routes the window's messages, clicks, close query and destruction to the runner, the layer
 * or the message loop before starting the layer. Run shows the window and pumps messages until
 * WM_QUIT, which the window's destruction posts.
 */
#include "TWin32Program.h"

#include "dialogs/Win32Boxes.h"
#include "presenter/ErrorBox.h"

#include <commctrl.h>

#include <utility>

// m_dialogs comes first among the members, so it is ready when m_frmMain takes *m_dialogs; a null
// in_dialogs gets the system's dialogs.
TWin32Program::TWin32Program(TSettingsHeader& ref_header, const TConfigPlaces& in_configPlaces, std::unique_ptr<TWin32Dialogs> in_dialogs)
    : m_dialogs(in_dialogs ? std::move(in_dialogs) : std::make_unique<TWin32Dialogs>()),
      m_frmMain(ref_header, *m_dialogs, in_configPlaces, ApplicationTitle())
{
    // Registered before the window exists, because the window's controls use up-down, list view
    // and status bar classes.
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                 ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&classes);
    m_window = std::make_unique<TWin32MainWindow>(m_frmMain.Models());
    // Dialogs opened from now on are owned by the window.
    m_dialogs->SetOwner(m_window->Handle());
    m_exchangeRunner = std::make_unique<TWin32ExchangeRunner>([this] { m_frmMain.Device().CancelTransfers(); },
                                                             [this] { m_frmMain.Device().ResetCancel(); });
    m_frmMain.Device().UseExchangeRunner(m_exchangeRunner.get());
    m_window->MessageFilter = [this](HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l, LRESULT& out_result) {
        return m_exchangeRunner->HandleWindowMessage(in_window, in_message, in_w, in_l, out_result);
    };
    m_window->OnClick = [this](TCommand in_command) { m_frmMain.Click(in_command); };
    m_window->OnDestroyed = [] { ::PostQuitMessage(0); };
    m_window->OnCloseQuery = [this] { return m_frmMain.CloseQuery(); };
    // Comes last, so everything the layer shows or triggers at start reaches a fully hooked
    // window.
    m_frmMain.Start(*m_window);
}

TWin32Program::~TWin32Program()
{
    // The dialogs drop the window handle before the window is destroyed.
    m_dialogs->SetOwner(nullptr);
    m_window.reset();
}

int TWin32Program::Run(int in_show)
{
    ::ShowWindow(m_window->Handle(), in_show);
    ::UpdateWindow(m_window->Handle());
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab, Enter and access keys are handled by the window and are not translated or
        // dispatched again.
        if (m_window->Handle() && m_window->IsDialogMessage(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    // The exit code that PostQuitMessage gave WM_QUIT, 0 from OnDestroyed.
    return static_cast<int>(message.wParam);
}
