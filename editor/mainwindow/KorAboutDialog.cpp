#include "KorAboutDialog.h"
#include "ui_KorAboutDialog.h"

#include <QLabel>
#include <QPixmap>

#include "KorWelcomeScreen.h"

KorAboutDialog::KorAboutDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorAboutDialog)
{
	m_ui->setupUi(this);
	setWindowTitle(QString("Korvina %1").arg(KorWelcomeScreen::VERSION));
	m_ui->label->setPixmap(QPixmap(":/gfx/splashscreen/Korvina_SplashScreen.png"));

	// below the picture: the program's name, its version and what it does, light on the dark window
	m_labelProgram = new QLabel(this);
	m_labelProgram->setObjectName("labelProgram");
	m_labelProgram->setAlignment(Qt::AlignCenter);
	m_labelProgram->setTextFormat(Qt::RichText);
	m_labelProgram->setText(tr("<span style=\"font-size:16pt; font-weight:bold\">Korvina 6</span><br>"
							   "Version %1<br>"
							   "Coupled heat, moisture, air, salt and pollutant transport<br>in building constructions")
							.arg(KorWelcomeScreen::VERSION));
	m_labelProgram->setStyleSheet("QLabel { color: #f0f0f0; }");
	m_labelProgram->setContentsMargins(8, 10, 8, 14);
	m_ui->verticalLayout->addWidget(m_labelProgram);

	// the picture edge to edge; the window keeps its size
	m_ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
	m_ui->verticalLayout->setSpacing(0);
	m_ui->verticalLayout->setSizeConstraint(QLayout::SetFixedSize);
}


KorAboutDialog::~KorAboutDialog() {
	delete m_ui;
}
