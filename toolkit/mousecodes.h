#pragma once

#include <Qt>

namespace toolkit {

// The mouse button of an event as one number: 1 left, 2 right, 4 middle (0 for others).
enum MouseButtonCode : int { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

// The modifier keys held, as a bit set: 1 Shift, 2 Ctrl, 4 Alt. "Shift alone" is exactly 1.
enum ShiftStateBit : int { ShiftBit = 1, CtrlBit = 2, AltBit = 4 };

int ButtonCode(Qt::MouseButton button);
// The buttons held during a move, as a bit set of the same codes (left and right: 3).
int ButtonsCode(Qt::MouseButtons buttons);
int ShiftState(Qt::KeyboardModifiers modifiers);

} // namespace toolkit
