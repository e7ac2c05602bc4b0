#include "KorInterfaceEditWidgetBase.h"
#include "ui_KorInterfaceEditWidgetBase.h"

KorInterfaceEditWidgetBase::KorInterfaceEditWidgetBase(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorInterfaceEditWidgetBase)
{
	m_ui->setupUi(this);
}


KorInterfaceEditWidgetBase::~KorInterfaceEditWidgetBase() {
	delete m_ui;
}
