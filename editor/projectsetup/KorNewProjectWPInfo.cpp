/*
 * Fills the description page's rich-text widget from HTML and reads it back reduced to the body,
 * while the page owns the form object and deletes it itself, because Qt's parent ownership covers
 * only the widgets in it.
 */
#include "KorNewProjectWPInfo.h"
#include "ui_KorNewProjectWPInfo.h"

#include <QPixmap>
#include <QTextEdit>

#include <Panelo/RichTextEditWidget.h>
#include <Panelo/SignalingTextEdit.h>

KorNewProjectWPInfo::KorNewProjectWPInfo(QWidget * parent) :
	QWizardPage(parent),
	m_ui(new Ui::KorNewProjectWPInfo)
{
	m_ui->setupUi(this);
	setPixmap(QWizard::WatermarkPixmap,
			  QPixmap(":/gfx/Korvina_Logo_headline/Korvina_Logo_headline_background_128x600_rotated.png"));
	setTitle(tr("Project information"));
	setSubTitle(tr("You can enter a description of the project here."));
}


KorNewProjectWPInfo::~KorNewProjectWPInfo() {
	delete m_ui;
}


QString KorNewProjectWPInfo::description() const {
	return m_ui->widget->htmlBody();
}


void KorNewProjectWPInfo::setDescription(const QString & html) {
	m_ui->widget->textEdit()->setHtml(html);
}
