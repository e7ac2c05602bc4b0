#ifndef KorToolBarH
#define KorToolBarH

#include <QToolBar>

class QAction;

/*! A bar of auto-raised 32 x 32 tool buttons, laid out left to right in the order of addition.
	Where the window is too narrow for all of them, the last ones are reached through the bar's
	extension button, so the bar never makes the window wider than the screen. */
class KorToolBar : public QToolBar {
	Q_OBJECT
public:
	explicit KorToolBar(QWidget * parent = nullptr);

	/*! Appends a button with the action as its default action. */
	void addToolButton(QAction * action);
	/*! Appends a separator between groups of buttons. */
	void addSeparator();
};

#endif // KorToolBarH
