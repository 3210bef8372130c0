#pragma once
// The Qt window's exchange runner: the work on a thread of its own while the window's thread
// paints in a loop that takes no user input, with the wait cursor.

#include "presenter/ExchangeRunner.h"

#include <QObject>

class QWidget;

class TQtExchangeRunner : public QObject, public TThreadedExchangeRunner {
public:
    // in_window: the window whose close waits for the exchange (see DeferClose); in_cancel
    // and in_reset as for TThreadedExchangeRunner.
    TQtExchangeRunner(QWidget* in_window, std::function<void()> in_cancel, std::function<void()> in_reset);

protected:
    void WaitPainting(const std::function<bool()>& in_finished) override;
    void WakeUp() override;
    void CloseAfterAbandon() override;
    // While waiting: swallows the user's input to every object of the application, and
    // turns the window's close into a cancel of the exchange.
    bool eventFilter(QObject* in_watched, QEvent* in_event) override;

private:
    QWidget* m_window;
};
