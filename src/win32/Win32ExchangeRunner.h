#pragma once
// The Win32 window's exchange runner: the work on a thread of its own while the window's
// thread waits in MsgWaitForMultipleObjects, dispatching what paints and ticks (WM_PAINT,
// WM_TIMER, sent and posted messages) and dropping the user's keyboard and mouse input, with
// the wait cursor. So the window never turns "not responding" during a time-out, and the user
// still cannot start a second command or type into a field meanwhile.
//
// The window procedure hands every message to HandleWindowMessage first:
//
//   LRESULT result;
//   if (m_exchangeRunner.HandleWindowMessage(in_window, in_message, in_w, in_l, result)) return result;

#include "Win32.h"
#include "presenter/ExchangeRunner.h"

class TWin32ExchangeRunner : public TThreadedExchangeRunner {
public:
    // in_cancel and in_reset as for TThreadedExchangeRunner (the port's CancelTransfers and
    // ResetCancel).
    TWin32ExchangeRunner(std::function<void()> in_cancel, std::function<void()> in_reset);
    ~TWin32ExchangeRunner() override;
    TWin32ExchangeRunner(const TWin32ExchangeRunner&) = delete;
    TWin32ExchangeRunner& operator=(const TWin32ExchangeRunner&) = delete;

    // While an exchange runs: WM_SETCURSOR keeps the wait cursor, and WM_CLOSE cancels the
    // exchange and comes again once it ended (Run then raises EExchangeAbandoned). True when
    // the message was handled here, its result in out_result.
    bool HandleWindowMessage(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l, LRESULT& out_result);

protected:
    void WaitPainting(const std::function<bool()>& in_finished) override;
    void WakeUp() override;
    void CloseAfterAbandon() override;

private:
    HANDLE m_finished; // set by the work's thread when it ended
    HWND m_closing = nullptr; // the window whose close waits for the exchange
};
