#pragma once
// The guard every handler runs behind, so that no exception leaves a handler into a
// toolkit's event dispatch. The window owns one: its field models raise their events through
// it, its commands run behind it, and its error box shows what it caught.

#include "Texts.h"

#include <functional>
#include <string>

// Shows the message (UTF-8) of an error that left a handler.
using THandlerErrorReport = std::function<void(const std::string& in_message)>;

class THandlerGuard {
public:
    // An empty report writes errors to the standard error stream; an error without a message
    // is reported in in_texts' language.
    explicit THandlerGuard(const TTexts& in_texts, THandlerErrorReport in_report = {})
        : m_texts(in_texts), m_report(std::move(in_report))
    {
    }
    THandlerGuard(const THandlerGuard&) = delete;
    THandlerGuard& operator=(const THandlerGuard&) = delete;

    void SetReport(THandlerErrorReport in_report) { m_report = std::move(in_report); }

    // Runs in_handler; an exception that leaves it is reported and goes no further. A run
    // inside another one lets the exception pass to the outer one, so a cascade of nested
    // handlers ends where the user's action began and reports once. An abandoned exchange
    // (the window closes meanwhile, ExchangeRunner.h) ends the handler without a report.
    void Run(const std::function<void()>& in_handler);
    // The same for a handler that a dialog's own event loop runs while another handler waits
    // for the dialog: its error is reported at once, since it must not pass through that loop.
    void RunApart(const std::function<void()>& in_handler);

private:
    void RunOutermost(const std::function<void()>& in_handler);

    const TTexts& m_texts;
    THandlerErrorReport m_report;
    int m_depth = 0;
};
