#pragma once
// Where a command's exchange with the device runs. The user still waits for it as for a
// blocking call (no input is taken, commands run one after another), but a front end may run
// it on a thread of its own while the window's thread keeps painting, so that the desktop
// never marks the window "not responding" during a time-out.

#include <exception>
#include <functional>

// Raised by Run when the window was asked to close while the exchange ran: the exchange was
// cancelled, and the command ends without showing anything more, for the window is going.
// The handler guard lets it pass silently.
class EExchangeAbandoned : public std::exception {
public:
    const char* what() const noexcept override;
};

class TExchangeRunner {
public:
    virtual ~TExchangeRunner() = default;
    // Runs in_work and returns once it ended; an exception that left in_work is raised again
    // here, on the caller's thread. in_work talks to the device only: it may run on another
    // thread, so it touches no control and nothing the window's thread may read meanwhile.
    // Boxes and status texts stay with the caller, before and after Run.
    virtual void Run(const std::function<void()>& in_work) = 0;
};

// Runs the work on the caller's thread, which blocks meanwhile (tests, tools).
class TDirectExchangeRunner : public TExchangeRunner {
public:
    void Run(const std::function<void()>& in_work) override { in_work(); }
};

// The work on a thread of its own while the front end's thread waits in a loop of its
// toolkit (painting, taking no input). A front end derives and supplies that loop.
class TThreadedExchangeRunner : public TExchangeRunner {
public:
    // in_cancel ends a running exchange early; it is called on the window's thread while the
    // work runs (the port's CancelTransfers). in_reset readies the port for the next exchange;
    // it is called on the window's thread before each one (the port's ResetCancel). Either
    // may be empty.
    TThreadedExchangeRunner(std::function<void()> in_cancel, std::function<void()> in_reset);

    // A second Run while one is waiting (a handler reached through the wait loop) raises
    // std::logic_error: exchanges never overlap.
    void Run(const std::function<void()>& in_work) final;

    // True from the start of Run until the work ended and its wait loop was left.
    bool Busy() const { return m_busy; }
    // For the front end's close request: false when no exchange runs (close now). Otherwise
    // the exchange is cancelled, Run raises EExchangeAbandoned once it ended, the front end
    // closes the window again after that (CloseAfterAbandon), and the result is true.
    bool DeferClose();

protected:
    // Waits on the window's thread until in_finished() gives true, painting and taking no
    // input; WakeUp (from the work's thread) tells it to look again.
    virtual void WaitPainting(const std::function<bool()>& in_finished) = 0;
    // Called on the work's thread after in_finished() became true.
    virtual void WakeUp() = 0;
    // Called on the window's thread after an abandoned exchange ended, before Run raises
    // EExchangeAbandoned: asks the window to close again once the handler has returned.
    virtual void CloseAfterAbandon() = 0;

private:
    std::function<void()> m_cancel;
    std::function<void()> m_reset;
    bool m_busy = false;
    bool m_abandoned = false;
};
