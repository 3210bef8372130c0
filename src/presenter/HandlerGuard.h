#pragma once
// The one guard every handler runs behind, so that no exception leaves a handler into a
// toolkit's event dispatch. The controls raise their events through it; what shows the
// error is handed to it by the window (the error box).

#include <functional>
#include <string>

// Shows the message (UTF-8) of an error that left a handler.
using THandlerErrorReport = std::function<void(const std::string& in_message)>;

// Where errors go; an empty report writes them to the standard error stream.
void SetHandlerErrorReport(THandlerErrorReport in_report);

// Runs in_handler; an exception that leaves it is reported and goes no further. A guard
// inside another one lets the exception pass to the outer one, so a cascade of nested
// handlers ends where the user's action began and reports once. An abandoned exchange
// (the window closes meanwhile, ExchangeRunner.h) ends the handler without a report.
void RunGuarded(const std::function<void()>& in_handler);
