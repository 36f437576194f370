#pragma once

class QWidget;

// The calculator launcher. It opens the suite's own small calculator as a child window of
// `parent`, with the object name "SciCalc", its top right corner at (x, y) in the parent's
// client coordinates. `options` is accepted for the callers' sake (they always pass 133) and
// selects nothing. Returns non-zero on success and 0 when no calculator could be created
// (no parent). The parent owns the calculator; closing it frees it.
int LoadCalc(QWidget *parent, int x, int y, int options);

// The first direct child of `parent` named "SciCalc", or nullptr. The callers never keep the
// calculator's pointer: they find it again here, move it, raise it or close it.
QWidget *FindCalc(QWidget *parent);
