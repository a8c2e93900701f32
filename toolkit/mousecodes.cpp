/*
 * Converts Qt mouse buttons and keyboard modifiers into the numeric codes of mousecodes.h.
 */
#include "mousecodes.h"

namespace toolkit {

int ButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return LeftButton;
    case Qt::RightButton:
        return RightButton;
    case Qt::MiddleButton:
        return MiddleButton;
    default:
        // Back, forward and other extra buttons give 0; callers treat that as "no code".
        return 0;
    }
}

int ButtonsCode(Qt::MouseButtons buttons)
{
    int code = 0;
    // Left and middle held together give 1 | 4 = 5; any other button adds nothing.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (buttons.testFlag(button))
            code |= ButtonCode(button);
    }
    return code;
}

// Meta and keypad modifiers are not counted; Shift with Ctrl gives 1 | 2 = 3.
int ShiftState(Qt::KeyboardModifiers modifiers)
{
    int state = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        state |= ShiftBit;
    if (modifiers.testFlag(Qt::ControlModifier))
        state |= CtrlBit;
    if (modifiers.testFlag(Qt::AltModifier))
        state |= AltBit;
    return state;
}

} // namespace toolkit
