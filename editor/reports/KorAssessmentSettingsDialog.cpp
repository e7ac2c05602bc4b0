#include "KorAssessmentSettingsDialog.h"

KorAssessmentSettingsDialog::KorAssessmentSettingsDialog(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorAssessmentSettingsDialog");
}
