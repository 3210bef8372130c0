/*
 * Run starts the work on a worker thread and waits in the front end's painting loop until an
 * atomic flag says it has finished; WakeUp prompts the loop to check again. An exception from the
 * work travels back through an exception_ptr and is raised again on the caller's thread after the
 * join. DeferClose marks a running exchange as abandoned and cancels it, so Run later closes the
 * window and raises EExchangeAbandoned. m_busy rejects a nested Run.
 */
#include "ExchangeRunner.h"

#include <atomic>
#include <stdexcept>
#include <thread>
#include <utility>

const char* EExchangeAbandoned::what() const noexcept { return "exchange abandoned: the window closes"; }

TThreadedExchangeRunner::TThreadedExchangeRunner(std::function<void()> in_cancel, std::function<void()> in_reset)
    : m_cancel(std::move(in_cancel)), m_reset(std::move(in_reset))
{
}

void TThreadedExchangeRunner::Run(const std::function<void()>& in_work)
{
    if (m_busy) throw std::logic_error("an exchange with the device is already running");
    // Resetting comes before m_busy is set, so a reset that throws leaves the runner idle.
    if (m_reset) m_reset();
    m_busy = true;
    m_abandoned = false;
    std::atomic<bool> finished{false};
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            in_work();
        } catch (...) {
            error = std::current_exception();
        }
        finished.store(true);
        WakeUp();
    });
    try {
        WaitPainting([&] { return finished.load(); });
    } catch (...) {
        // Whatever left the loop, the work must not outlive the things it refers to.
        if (m_cancel) m_cancel();
        worker.join();
        m_busy = false;
        throw;
    }
    worker.join();
    m_busy = false;
    // Abandoning takes precedence: an error from the work is dropped when the window is closing.
    if (m_abandoned) {
        CloseAfterAbandon();
        throw EExchangeAbandoned();
    }
    if (error) std::rethrow_exception(error);
}

bool TThreadedExchangeRunner::DeferClose()
{
    if (!m_busy) return false;
    // Repeated close requests during one exchange cancel it only once.
    if (!m_abandoned) {
        m_abandoned = true;
        if (m_cancel) m_cancel();
    }
    return true;
}
