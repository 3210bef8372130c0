#pragma once
// Events of the window's controls: assignable members, so an object such as a value edit
// control can take an event over by assigning its own handler.

#include <cstdint>
#include <functional>

// The root of everything that raises events: the sender a handler is given.
class TObject {
public:
    virtual ~TObject() = default;
};

// Which modifier keys were held, as bits.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;

// The virtual key codes the layer looks at.
inline constexpr uint16_t VirtualKeyEnter = 13;
inline constexpr uint16_t VirtualKeyUp = 38;
inline constexpr uint16_t VirtualKeyDown = 40;

using TFieldEvent = std::function<void(TObject* Sender)>;
// Key is the virtual key code; a handler may set it to 0 to end its handling.
using TFieldKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
