#include "KorNewProjectWPAssessments.h"
#include "ui_KorNewProjectWPAssessments.h"

KorNewProjectWPAssessments::KorNewProjectWPAssessments(QWidget * parent) :
	QWizardPage(parent),
	m_ui(new Ui::KorNewProjectWPAssessments)
{
	m_ui->setupUi(this);
}


KorNewProjectWPAssessments::~KorNewProjectWPAssessments() {
	delete m_ui;
}
#include <KORVINA/Project.h>
void KorNewProjectWPAssessments::initializePage() {}
void KorNewProjectWPAssessments::storeAssessments(KORVINA::Project &) const {}
void KorNewProjectWPAssessments::on_checkBoxSkip_toggled(bool) {}
