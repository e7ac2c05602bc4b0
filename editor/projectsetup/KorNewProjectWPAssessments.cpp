/*
 * Lets the user tick standard assessments and writes the ticked ones into the project. Entering
 * the page reads the simulation and geometry type from the wizard's fields and enables the boxes
 * that suit them. storeAssessments() takes a box if it is both checked and enabled, so a tick may
 * stay on a disabled box without reaching the project. The simulation type seen last is kept in
 * m_pureThermal, for the next entry and for the slot of the skip box.
 */
#include "KorNewProjectWPAssessments.h"
#include "ui_KorNewProjectWPAssessments.h"

#include <QPixmap>
#include <QSignalBlocker>

#include <KORVINA/Project.h>

#include "KorWizardSeed.h"

KorNewProjectWPAssessments::KorNewProjectWPAssessments(QWidget * parent) :
	QWizardPage(parent),
	m_ui(new Ui::KorNewProjectWPAssessments)
{
	m_ui->setupUi(this);
	setPixmap(QWizard::WatermarkPixmap,
			  QPixmap(":/gfx/Korvina_Logo_headline/Korvina_Logo_headline_background_128x600_rotated.png"));
	setTitle(tr("Setup predefined assessments"));
	setSubTitle(tr("Select the standard assessments you want to make. If set the KORVINA solver will create "
				   "the corresponding outputs. These assessment outputs can be used in output data report in "
				   "order to assess the construction."));
}


KorNewProjectWPAssessments::~KorNewProjectWPAssessments() {
	delete m_ui;
}


void KorNewProjectWPAssessments::initializePage() {
	// Read before it is overwritten: it tells a change from pure thermal to hygrothermal from a
	// mere return to the page, where the user's ticks must stay.
	const bool wasPureThermal = m_pureThermal;
	m_pureThermal = field(KorWizardField::ThermalCalculation).toBool();
	if (m_pureThermal) {
		// every assessment needs the moisture balance: none is offered
		{
			// Unblocked, the change would run on_checkBoxSkip_toggled(); the group box is enabled
			// by hand below instead.
			const QSignalBlocker blocker(m_ui->checkBoxSkip);
			m_ui->checkBoxSkip->setChecked(false);
		}
		m_ui->groupBox->setEnabled(true);
		for (QCheckBox * box : assessmentBoxes()) {
			box->setChecked(false);
			box->setEnabled(false);
		}
		emit completeChanged();
		return;
	}
	if (wasPureThermal && !m_ui->checkBoxSkip->isChecked()) {
		// the boxes were cleared for the pure thermal run, not by the user: offer the defaults again
		m_ui->checkBoxAssMoistening->setChecked(true);
		m_ui->checkBoxAssMoisteningSingle->setChecked(false);
		m_ui->checkBoxFrostDamages->setChecked(true);
		m_ui->checkBoxMoldGrowth->setChecked(true);
	}
	const unsigned int geometryType = field(KorWizardField::GeometryType).toUInt();
	const bool layers = isLayerGeometryType(geometryType);
	m_ui->checkBoxAssMoistening->setEnabled(true);
	m_ui->checkBoxFrostDamages->setEnabled(true);
	// The tick itself is left alone: one set for a wall comes back into use when the user returns
	// from a 2D grid to a wall.
	m_ui->checkBoxAssMoisteningSingle->setEnabled(layers);
	m_ui->checkBoxMoldGrowth->setEnabled(layers);
}


void KorNewProjectWPAssessments::storeAssessments(KORVINA::Project & project) const {
	if (m_ui->checkBoxSkip->isChecked())
		return;
	const std::pair<const QCheckBox *, KORVINA::Assessment::AssessmentType> boxTypes[] = {
		{ m_ui->checkBoxAssMoistening,			KORVINA::Assessment::AT_MoistureAccumulation },
		{ m_ui->checkBoxAssMoisteningSingle,	KORVINA::Assessment::AT_MoistureAccumulationSingle },
		{ m_ui->checkBoxFrostDamages,			KORVINA::Assessment::AT_IceCriteriaDIN4108 },
		{ m_ui->checkBoxMoldGrowth,				KORVINA::Assessment::AT_MoldGrowth }
	};
	// a disabled box does not suit the project (mould check of a 2D grid, pure thermal runs)
	for (const auto & boxType : boxTypes)
		if (boxType.first->isChecked() && boxType.first->isEnabled())
			project.m_assessment.m_selectedTypes.insert(boxType.second);
}


void KorNewProjectWPAssessments::on_checkBoxSkip_toggled(bool checked) {
	m_ui->groupBox->setEnabled(!checked);
	// Clearing the skip box ticks all four boxes, the disabled ones too, except in a pure thermal
	// run, where they stay clear.
	for (QCheckBox * box : assessmentBoxes())
		box->setChecked(!checked && !m_pureThermal);
	emit completeChanged();
}


std::vector<QCheckBox *> KorNewProjectWPAssessments::assessmentBoxes() const {
	return { m_ui->checkBoxAssMoistening, m_ui->checkBoxAssMoisteningSingle,
			 m_ui->checkBoxFrostDamages, m_ui->checkBoxMoldGrowth };
}
