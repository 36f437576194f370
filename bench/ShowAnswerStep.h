#pragma once

class QuestionViewFrame;
class StepTimer;

// Reads on in a shown question pane as a candidate does (screens screens down, the pane showing
// more of a long text as it goes; step "Read on"), then presses Show Answer and Hide Answer (a
// step each) and prints how far the long text shows and where the pane is scrolled before and
// after: the same figures when the reader is kept in place. Nothing when the frame has no
// Show Answer button.
void showAnswerInPlace(QuestionViewFrame &frame, StepTimer &timer, int screens);

// Goes to the end of the shown pane with Ctrl+End and back with Ctrl+Home (a step each), then
// reads on with pageDowns presses of Page Down (one step), the pane moving the window of its long
// texts as it goes; prints which parts of the first long text show after each.
void jumpAndPageThrough(QuestionViewFrame &frame, StepTimer &timer, int pageDowns);
