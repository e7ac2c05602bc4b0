/*
 * Horizontal bar, 32 pixels high, that lines up action buttons, widgets and gaps from the left. A
 * stretch added in the constructor has to remain the last layout entry, so new entries go in at
 * insertPosition().
 */
#include <PLANO/ToolBar.h>

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>

namespace PLANO {

ToolBar::ToolBar(QWidget * parent) :
	QWidget(parent)
{
	m_layout = new QHBoxLayout(this);
	m_layout->setSpacing(0);
	m_layout->setContentsMargins(0, 0, 0, 0);
	// Takes the free space at the right end and so pushes the entries to the left.
	m_layout->addStretch();
	setPalette(QPalette());
	setAutoFillBackground(true);
	setMinimumHeight(32);
	setMaximumHeight(32);
}


void ToolBar::addAction(QAction * action) {
	QToolButton * button = new QToolButton(this);
	button->setIconSize(QSize(32, 32));
	// The button takes icon, text and checked state from the action and triggers it on a click.
	button->setDefaultAction(action);
	button->setAutoRaise(true);
	m_layout->insertWidget(insertPosition(), button);
}


void ToolBar::addWidget(QWidget * widget, int width) {
	widget->setGeometry(0, 0, width, 32);
	m_layout->insertWidget(insertPosition(), widget);
}


void ToolBar::addSeparator() {
	m_layout->insertSpacing(insertPosition(), 16);
}


// Index just before the closing stretch: 0 for an empty bar with a count of 1, 3 after three
// entries.
int ToolBar::insertPosition() const {
	return m_layout->count() - 1;
}

} // namespace PLANO
