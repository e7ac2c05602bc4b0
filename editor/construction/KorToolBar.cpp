#include "KorToolBar.h"

#include <QHBoxLayout>
#include <QToolButton>

KorToolBar::KorToolBar(QWidget * parent) :
	QWidget(parent),
	m_layout(new QHBoxLayout(this))
{
	m_layout->setSpacing(0);
	m_layout->setContentsMargins(0, 0, 0, 0);
	m_layout->addStretch();
	setPalette(QPalette());
	setAutoFillBackground(true);
	setFixedHeight(32);
}


void KorToolBar::addToolButton(QAction * action) {
	QToolButton * button = new QToolButton(this);
	button->setIconSize(QSize(32, 32));
	button->setDefaultAction(action);
	button->setAutoRaise(true);
	m_layout->insertWidget(m_layout->count() - 1, button);
}


void KorToolBar::addSeparator() {
	m_layout->insertSpacing(m_layout->count() - 1, 16);
}
