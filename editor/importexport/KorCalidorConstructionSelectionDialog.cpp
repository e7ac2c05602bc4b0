#include "KorCalidorConstructionSelectionDialog.h"

#include "KorMaterialIdMapper.h"
#include "KorWizardSeed.h"

KorCalidorConstructionSelectionDialog::KorCalidorConstructionSelectionDialog(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorCalidorConstructionSelectionDialog");
}


void KorCalidorConstructionSelectionDialog::setProjectData(const KorCalidorProject & project) {
	m_project = project;
}


int KorCalidorConstructionSelectionDialog::selectedRoomConstructionIndex() const {
	return -1;
}


bool KorCalidorConstructionSelectionDialog::createWizardSeed(KorMaterialIdMapper & /*mapper*/,
	const KorCalidorProject & project, int roomConstructionIndex, KorWizardSeed & seed,
	QVector<KorImportMessage> & /*messages*/, QString & errorText)
{
	if (roomConstructionIndex < 0 || roomConstructionIndex >= static_cast<int>(project.m_roomConstructions.size())) {
		errorText = tr("No Calidor construction was selected for import.");
		return false;
	}
	seed = KorWizardSeed();
	return true;
}
