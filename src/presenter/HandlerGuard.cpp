#include "HandlerGuard.h"

#include "ExchangeRunner.h"

#include <cstdio>
#include <exception>

void THandlerGuard::Run(const std::function<void()>& in_handler)
{
    if (m_depth > 0)
        in_handler();
    else
        RunOutermost(in_handler);
}

void THandlerGuard::RunApart(const std::function<void()>& in_handler)
{
    const int outer = m_depth;
    m_depth = 0;
    RunOutermost(in_handler);
    m_depth = outer;
}

void THandlerGuard::RunOutermost(const std::function<void()>& in_handler)
{
    std::string message;
    try {
        ++m_depth;
        in_handler();
        --m_depth;
        return;
    } catch (const EExchangeAbandoned&) {
        --m_depth;
        return; // the window closes: nothing more to show
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = m_texts.Text(TText::UnknownError);
    }
    --m_depth;
    // The report may run its own event loop (a box); by now the guard is left, so handlers
    // that run meanwhile are guarded on their own.
    if (m_report)
        m_report(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}
