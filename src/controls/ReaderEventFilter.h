#pragma once

class QAccessibleEvent;

// Keeps from screen readers the events of widgets they never meet: the
// backdrops, covers and layout containers that the named groups leave out
// (AccessibleGroup). A mix switch shows, hides and enables dozens of them; a
// flood of such events makes a reader drop the events that matter and answer
// key presses late. Every other event goes to the toolkit's bridge.
class ReaderEventFilter
{
public:
    static void install();

private:
    static void filter(QAccessibleEvent *event);
};
