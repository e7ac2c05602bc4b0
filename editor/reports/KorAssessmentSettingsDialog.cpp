/*
 * Shows four assessments of the open project as check boxes and turns each click into an undo
 * command. The constructor fills the boxes from the project's selected types and only then
 * connects them. A click collects a new set from all boxes and passes it on inside a temporary
 * project, so the open project is not written here directly. Without a valid project the boxes are
 * not filled and clicks do nothing.
 */
#include "KorAssessmentSettingsDialog.h"
#include "ui_KorAssessmentSettingsDialog.h"

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"
#include "KorUndoAssessmentSettings.h"

KorAssessmentSettingsDialog::KorAssessmentSettingsDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorAssessmentSettingsDialog)
{
	m_ui->setupUi(this);
	using A = KORVINA::Assessment;
	KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler != nullptr && handler->isValid()) {
		const std::set<A::AssessmentType> & types = handler->project().m_assessment.m_selectedTypes;
		m_ui->checkBoxMoisteningCheckTotal->setChecked(types.count(A::AT_MoistureAccumulation) > 0);
		m_ui->checkBoxMoisteningCheckSingle->setChecked(types.count(A::AT_MoistureAccumulationSingle) > 0);
		m_ui->checkBoxFrostCheck->setChecked(types.count(A::AT_IceCriteriaDIN4108) > 0);
		m_ui->checkBoxMouldGrowth->setChecked(types.count(A::AT_MoldGrowth) > 0);
	}
	const bool oneDimensional = !projectIsTwoDimensional();
	m_ui->checkBoxMoisteningCheckSingle->setEnabled(oneDimensional);
	m_ui->checkBoxMouldGrowth->setEnabled(oneDimensional);
	// Uses clicked, which setChecked does not emit, so only the user's own clicks push commands.
	for (QCheckBox * box : { m_ui->checkBoxMoisteningCheckTotal, m_ui->checkBoxMoisteningCheckSingle,
							 m_ui->checkBoxFrostCheck, m_ui->checkBoxMouldGrowth })
		connect(box, &QCheckBox::clicked, this, &KorAssessmentSettingsDialog::checkBox_clicked);
	adjustSize();
	setMinimumSize(minimumSize().expandedTo(sizeHint()).expandedTo(minimumSizeHint()));
	resize(minimumSize());
}


KorAssessmentSettingsDialog::~KorAssessmentSettingsDialog() {
	delete m_ui;
}


bool KorAssessmentSettingsDialog::projectIsTwoDimensional() {
	KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler == nullptr || !handler->isValid())
		return false;
	const KORVINA::Disc & disc = handler->project().m_disc;
	// Both directions need two steps: 5 x steps with 1 y step still count as one-dimensional.
	return disc.XSteps.m_data.size() >= 2 && disc.YSteps.m_data.size() >= 2;
}


void KorAssessmentSettingsDialog::checkBox_clicked() {
	KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler == nullptr || !handler->isValid())
		return;
	using A = KORVINA::Assessment;
	// the set is rebuilt from the boxes; types this dialog does not show (wood degradation) stay
	KORVINA::Project source;
	std::set<A::AssessmentType> & types = source.m_assessment.m_selectedTypes;
	for (A::AssessmentType t : handler->project().m_assessment.m_selectedTypes)
		if (t == A::AT_WoodDegradation68800 || t == A::AT_WoodDegradationWTA6_8)
			types.insert(t);
	if (m_ui->checkBoxMoisteningCheckTotal->isChecked())
		types.insert(A::AT_MoistureAccumulation);
	if (m_ui->checkBoxFrostCheck->isChecked())
		types.insert(A::AT_IceCriteriaDIN4108);
	// A disabled box can still be checked from the project's set, so the state of the box alone is
	// not enough; in a two-dimensional project both types are left out.
	if (!projectIsTwoDimensional()) {
		if (m_ui->checkBoxMoisteningCheckSingle->isChecked())
			types.insert(A::AT_MoistureAccumulationSingle);
		if (m_ui->checkBoxMouldGrowth->isChecked())
			types.insert(A::AT_MoldGrowth);
	}
	KorUndoCommandBase::push(new KorUndoAssessmentSettings(source));
}
