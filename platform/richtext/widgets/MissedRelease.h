#pragma once

#include <memory>

class QMouseEvent;

// A drag of a text edit's selection takes the button's release for itself, so Qt's edit never
// sees it: were the pointer outside the view when the drag began, the edit's scrolling timer goes
// on sending it moves "with the button down", and the next one starts a second drag of its own,
// which the next click drops (the text doubled where it lands). Such an edit takes a move that
// says the left button is down while it is not as the release it missed.

// Whether event is a move that says the left button is down while it is not.
bool IsMoveAfterMissedRelease(const QMouseEvent &event);
// The release that move stands for, at its place.
std::unique_ptr<QMouseEvent> MissedReleaseFor(const QMouseEvent &event);
