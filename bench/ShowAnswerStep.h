#pragma once

class QuestionViewFrame;
class StepTimer;

// Reads on in a shown question pane as a candidate does (screens screens down, the pane showing
// more of a long text as it goes; step "Read on"), then presses Show Answer and Hide Answer (a
// step each) and prints how far the long text shows and where the pane is scrolled before and
// after: the same figures when the reader is kept in place. Nothing when the frame has no
// Show Answer button.
void showAnswerInPlace(QuestionViewFrame &frame, StepTimer &timer, int screens);
