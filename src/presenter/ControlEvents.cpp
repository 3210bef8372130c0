/*
 * Calls an assigned field event through RunGuarded; an unassigned one does nothing.
 */
#include "ControlEvents.h"

#include "HandlerGuard.h"

void FireControlEvent(const TFieldEvent& in_event, TObject* in_sender)
{
    if (in_event) RunGuarded([&] { in_event(in_sender); });
}
