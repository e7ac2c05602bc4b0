#include "KorToolBar.h"

#include <QToolButton>

KorToolBar::KorToolBar(QWidget * parent) :
	QToolBar(parent)
{
	// a tool bar of its own widget, not of the main window: it neither moves nor floats, and
	// the buttons that do not fit a narrow window are reached through its extension button
	setMovable(false);
	setFloatable(false);
	setIconSize(QSize(32, 32));
	setToolButtonStyle(Qt::ToolButtonIconOnly);
	setContentsMargins(0, 0, 0, 0);
	setPalette(QPalette());
	setAutoFillBackground(true);
	setFixedHeight(32);
}


void KorToolBar::addToolButton(QAction * action) {
	addAction(action);
	if (QToolButton * button = qobject_cast<QToolButton *>(widgetForAction(action)))
		button->setAutoRaise(true);
}


void KorToolBar::addSeparator() {
	QToolBar::addSeparator();
}
