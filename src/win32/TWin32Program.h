#pragma once
// The Windows program put together: the layer's window behaviour (TfrmMain) shown by the
// native window, with the system's dialogs and the exchange with the device on a thread of its
// own while the window paints. The program entry and the start benchmark build it alike.

#include "TWin32MainWindow.h"
#include "Win32ExchangeRunner.h"
#include "dialogs/TWin32Dialogs.h"

#include "presenter/TfrmMain.h"

#include <memory>

class TWin32Program {
public:
    // The window, created and set up (FormCreate ran), not yet shown, over the program's
    // settings header ref_header, which outlives it. in_dialogs: the system's dialogs, or
    // (tests) dialogs that record some.
    TWin32Program(TSettingsHeader& ref_header, const TConfigPlaces& in_configPlaces,
                  std::unique_ptr<TWin32Dialogs> in_dialogs = nullptr);
    ~TWin32Program();

    TWin32MainWindow& Window() { return *m_window; }
    TfrmMain& Layer() { return m_frmMain; }
    // Shows the window and runs its messages until it is closed.
    int Run(int in_show);

private:
    std::unique_ptr<TWin32Dialogs> m_dialogs;
    std::unique_ptr<TWin32ExchangeRunner> m_exchangeRunner; // outlives the layer that uses it
    TfrmMain m_frmMain;
    // Made over the layer's models, and shown to the layer when it starts.
    std::unique_ptr<TWin32MainWindow> m_window;
};
