#include "KorNewProjectWPCalculationType.h"
#include "ui_KorNewProjectWPCalculationType.h"

KorNewProjectWPCalculationType::KorNewProjectWPCalculationType(QWidget * parent) :
	QWizardPage(parent),
	m_ui(new Ui::KorNewProjectWPCalculationType)
{
	m_ui->setupUi(this);
}


KorNewProjectWPCalculationType::~KorNewProjectWPCalculationType() {
	delete m_ui;
}
void KorNewProjectWPCalculationType::setDefaults() {}
void KorNewProjectWPCalculationType::setFromSeed(bool) {}
void KorNewProjectWPCalculationType::storeInit(KORVINA::Init &) const {}
bool KorNewProjectWPCalculationType::isComplete() const { return true; }
void KorNewProjectWPCalculationType::on_lineEditStartDate_editingFinished() {}
void KorNewProjectWPCalculationType::on_lineEditDuration_editingFinishedSuccessfully() {}
void KorNewProjectWPCalculationType::onStartDateEdited() {}
void KorNewProjectWPCalculationType::updateEndDate() {}
