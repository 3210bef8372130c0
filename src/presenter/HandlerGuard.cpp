#include "HandlerGuard.h"

#include "ExchangeRunner.h"
#include "Texts.h"

#include <cstdio>
#include <exception>

namespace {

THandlerErrorReport g_report;
int g_guardDepth = 0;

class TGuardDepth {
public:
    TGuardDepth() { ++g_guardDepth; }
    ~TGuardDepth() { --g_guardDepth; }
    TGuardDepth(const TGuardDepth&) = delete;
    TGuardDepth& operator=(const TGuardDepth&) = delete;
};

} // namespace

void SetHandlerErrorReport(THandlerErrorReport in_report) { g_report = std::move(in_report); }

void RunGuarded(const std::function<void()>& in_handler)
{
    if (g_guardDepth > 0) {
        in_handler();
        return;
    }
    std::string message;
    try {
        TGuardDepth depth;
        in_handler();
        return;
    } catch (const EExchangeAbandoned&) {
        return; // the window closes: nothing more to show
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = Text(TText::UnknownError);
    }
    // The report may run its own event loop (a box); by now the guard is left, so handlers
    // that run meanwhile are guarded on their own.
    if (g_report)
        g_report(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}
