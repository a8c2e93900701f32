#pragma once

namespace toolkit {

// Shows the application-wide busy pointer for as long as it lives, so the pointer comes back
// however a long operation ends (return, early exit or exception).
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace toolkit
