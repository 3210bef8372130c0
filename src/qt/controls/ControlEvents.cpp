/*
 * Runs a control's event handler through RunGuarded and skips empty events.
 */
#include "ControlEvents.h"

#include "presenter/HandlerGuard.h"

void FireControlEvent(const TControlEvent& in_event, QObject* in_sender)
{
    if (in_event) RunGuarded([&] { in_event(in_sender); });
}
