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
    // The window, created and set up (FormCreate ran), not yet shown. The settings header
    // must exist.
    explicit TWin32Program(const TConfigPlaces& in_configPlaces);
    ~TWin32Program();

    TWin32MainWindow& Window() { return *m_window; }
    TfrmMain& Layer() { return m_frmMain; }
    // Shows the window and runs its messages until it is closed.
    int Run(int in_show);

private:
    // The layer is made before the window that shows its models: it sees the window through
    // this, and nothing once the window is gone.
    class TViewRelay : public TMainView {
    public:
        TMainView* target = nullptr;
        void ShowCaption(const std::string& in_caption) override
        {
            if (target) target->ShowCaption(in_caption);
        }
        void ShowControlText(const std::string& in_control, int in_item, const std::string& in_text) override
        {
            if (target) target->ShowControlText(in_control, in_item, in_text);
        }
        void ShowChecked(const std::string& in_control, bool in_checked) override
        {
            if (target) target->ShowChecked(in_control, in_checked);
        }
        void ShowEnabled(const std::string& in_control, bool in_enabled) override
        {
            if (target) target->ShowEnabled(in_control, in_enabled);
        }
        void ShowVisible(const std::string& in_control, bool in_visible) override
        {
            if (target) target->ShowVisible(in_control, in_visible);
        }
        void ShowBusy(bool in_busy) override
        {
            if (target) target->ShowBusy(in_busy);
        }
    };

    TWin32Dialogs m_dialogs;
    TViewRelay m_view;
    std::unique_ptr<TWin32ExchangeRunner> m_exchangeRunner; // outlives the layer that uses it
    TfrmMain m_frmMain;
    std::unique_ptr<TWin32MainWindow> m_window;
};
