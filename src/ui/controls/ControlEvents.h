#pragma once
// Events of the window's controls: assignable members, so an object such as a value edit
// control can take an event over by assigning its own handler.

#include <cstdint>
#include <functional>

class QObject;

// Which modifier keys were held, as bits.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;

using TControlEvent = std::function<void(QObject* Sender)>;
// Key is the virtual key code (13 for Enter); a handler may set it to 0 to end its handling.
using TControlKeyEvent = std::function<void(QObject* Sender, uint16_t& Key, TShiftState Shift)>;

// Raises an event from the user's input behind the application's error guard, so that no
// exception leaves a handler into Qt's event loop. An empty event does nothing.
void FireControlEvent(const TControlEvent& in_event, QObject* in_sender);
