#pragma once
// The Qt controls' own events: their sender is the Qt control. The field models below them
// raise theirs (presenter/ControlEvents.h) and the controls pass them on.

#include "presenter/ControlEvents.h"

#include <functional>

class QObject;

using TControlEvent = std::function<void(QObject* Sender)>;

// Raises an event from the user's input behind the handler guard. An empty event does
// nothing.
void FireControlEvent(const TControlEvent& in_event, QObject* in_sender);
