#pragma once

#include <functional>

// The toggle state of the Caps Lock and Num Lock keys, read from the X server's keyboard
// indicators when the program runs on X11; elsewhere both read as off.
class KeyStates
{
public:
    KeyStates();

    bool isCapsLockOn() const;
    bool isNumLockOn() const;
    // Replaces the indicator reading (bit 0 Caps Lock, bit 1 Num Lock); empty: the X server's.
    void setIndicatorReader(std::function<unsigned()> reader) { m_reader = std::move(reader); }

private:
    unsigned indicators() const;

    void *m_display = nullptr;
    using IndicatorFunction = int (*)(void *display, unsigned deviceSpec, unsigned *state);
    IndicatorFunction m_getIndicatorState = nullptr;
    std::function<unsigned()> m_reader;
};
