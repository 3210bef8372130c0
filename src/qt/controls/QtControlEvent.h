#pragma once
// The Qt controls' own events: their sender is the Qt control. The field models below them
// raise theirs behind the window's guard (presenter/FieldModels.h) and the controls pass them
// on; a control's event of its own (a label's click) goes to a handler that guards itself.

#include <functional>

class QObject;

using TControlEvent = std::function<void(QObject* Sender)>;
