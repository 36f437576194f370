/*
 * Reads the keyboard indicator word from an injected reader or, on X11, through
 * XkbGetIndicatorState found in the already loaded X library; each lock query tests one bit of
 * that word.
 */
#include "KeyStates.h"

#include <QGuiApplication>

#include <dlfcn.h>

namespace {

// The device spec passed to XkbGetIndicatorState to ask about the core keyboard.
constexpr unsigned coreKeyboard = 0x0100;
constexpr unsigned capsLockIndicator = 0x01;
constexpr unsigned numLockIndicator = 0x02;

} // namespace

KeyStates::KeyStates()
{
#if QT_CONFIG(xcb)
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return;
    // The X library is already loaded by the platform plugin; it is only looked up here.
    void *library = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return;
    m_getIndicatorState = reinterpret_cast<IndicatorFunction>(::dlsym(library, "XkbGetIndicatorState"));
    m_display = x11->display();
#endif
}

unsigned KeyStates::indicators() const
{
    if (m_reader)
        return m_reader();
    unsigned state = 0;
    // A nonzero return means the query failed, and both locks then read as off, as they also do
    // when the function or display was never found.
    if (m_getIndicatorState && m_display && m_getIndicatorState(m_display, coreKeyboard, &state) != 0)
        return 0;
    return state;
}

bool KeyStates::isCapsLockOn() const
{
    return (indicators() & capsLockIndicator) != 0;
}

bool KeyStates::isNumLockOn() const
{
    return (indicators() & numLockIndicator) != 0;
}
