#ifndef Panelo_ScreenFitH
#define Panelo_ScreenFitH

class QCoreApplication;
class QScrollArea;
class QWidget;

namespace Panelo {

/*! Moves the layout of the widget (a dialog page, a tab) into a scroll area that becomes the
	widget's only child. The area asks for the size its content wants, so nothing changes on a
	large screen, but it may shrink below it and scrolls then. Returns the area; nullptr (and
	nothing changed) when the widget has no layout. */
QScrollArea * wrapInScrollArea(QWidget * widget);

/*! Puts a scroll area where the widget stands (in a splitter, a dock widget or a layout of its
	parent) and the widget into it, with the same content-sized hint. Returns the area; nullptr
	(and nothing changed) when the widget stands in none of them. */
QScrollArea * scrollAreaAround(QWidget * widget);

/*! Holds a top-level window to the available area of its screen: larger windows shrink to it
	(never below their minimum size), windows beyond an edge are moved back. */
void fitToScreen(QWidget * window);

/*! Makes a dialog (not an assistant) whose smallest size is larger than the available area of its screen fit it:
	its content, all but its bottom row of buttons, moves into a scroll area, so that the
	buttons stay in view. Returns true when it did; false for a window that fits, has no layout
	or has been wrapped before. */
bool scrollContentToFit(QWidget * window);

/*! Applies scrollContentToFit() and fitToScreen() to every window and dialog of the application
	as it is shown (not to menus, tool tips and other pop-ups). A message box is measured once it
	has wrapped its text and taken its place, and again after each of its relayouts and once the window manager
	tells of a frame other than the one it was fitted with (the box and its frame fit the screen together): a
	word wider than its text's room (a long path; words joined by no-break spaces count as one, which breaks
	after its no-break spaces first) gets break opportunities, a box wider than the screen is narrowed, a
	taller one widened (its text wraps anew; one taller than three quarters of the screen as far as its
	lines need on a screen with room for them), texts taller than the screen even then scroll together (the
	text and the informative text, wrapped to the scroll area's width) above the check box and the buttons, a
	box whose check box's text is wider is widened as far as the screen allows (a text wider still shows in
	lines, at most as many as a quarter of the screen holds, the last one ending in an ellipsis and the whole
	text as the check box's tool tip then: the check box's text() is the shown one then), and the box is centred
	over its window and held to the screen (also where the window system places it beyond). A box that sizes
	itself anew while it shows (its details shown or hidden, a new text) or lays itself out anew (an icon, a check box,
	an informative text or details given, while it shows or between two shows) is fitted and centred
	again, the fit's labels and scroll area back in their places (a refit that finds the box as it would make it
	changes nothing, so that a fitted box keeps its size while it waits for the user); a new text that no longer needs to
	scroll drops the scroll area, and an informative text taken away takes the fit's label of it along.
	A label the box left unwrapped that is wider than its room wraps.
	Break opportunities go only between whole characters (never inside an emoji or before an accent
	given as a combining mark). The text and
	the informative text are treated alike; the break opportunities show in labels of the fit's own
	(never inside a tag of a rich text): the box's text(), informativeText() and what the user copies
	from it stay the program's text. Once per application; later calls do nothing. */
void installScreenFit(QCoreApplication * application);

} // namespace Panelo

#endif // Panelo_ScreenFitH
