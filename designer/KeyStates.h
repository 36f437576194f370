#pragma once

// The toggle state of the Caps Lock and Num Lock keys, read from the X server's keyboard
// indicators when the program runs on X11; elsewhere both read as off.
class KeyStates
{
public:
    KeyStates();

    bool isCapsLockOn() const;
    bool isNumLockOn() const;

private:
    unsigned indicators() const;

    void *m_display = nullptr;
    using IndicatorFunction = int (*)(void *display, unsigned deviceSpec, unsigned *state);
    IndicatorFunction m_getIndicatorState = nullptr;
};
