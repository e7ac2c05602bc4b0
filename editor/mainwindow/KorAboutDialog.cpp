#include "KorAboutDialog.h"
#include "ui_KorAboutDialog.h"

#include <QPixmap>

KorAboutDialog::KorAboutDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorAboutDialog)
{
	m_ui->setupUi(this);
	setWindowTitle(QString("Korvina %1").arg("6.1.8"));
	m_ui->label->setPixmap(QPixmap(":/gfx/splashscreen/Korvina_SplashScreen.png"));
	// the window takes exactly the picture's size and keeps it
	m_ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
	m_ui->verticalLayout->setSizeConstraint(QLayout::SetFixedSize);
}


KorAboutDialog::~KorAboutDialog() {
	delete m_ui;
}
