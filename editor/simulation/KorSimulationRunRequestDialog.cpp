/*
 * Both button slots store their answer in m_result before accept() closes the dialog, which lets
 * request() tell them apart; the check box writes straight into the settings map, so its change
 * stays even when the dialog is cancelled.
 */
#include "KorSimulationRunRequestDialog.h"
#include "ui_KorSimulationRunRequestDialog.h"

#include <Panelo/Dialogs.h>

#include "KorSettings.h"

KorSimulationRunRequestDialog::KorSimulationRunRequestDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorSimulationRunRequestDialog)
{
	m_ui->setupUi(this);
	const QVariant clear = KorSettings::instance()->m_propertyMap.value(KorSettings::PT_ClearResultDirBeforeStart);
	// Blocked so that showing the stored value does not run the toggled slot, which would write it
	// back. A property never stored shows as unchecked.
	m_ui->checkBoxClearResultDir->blockSignals(true);
	m_ui->checkBoxClearResultDir->setChecked(clear.isValid() && clear.toBool());
	m_ui->checkBoxClearResultDir->blockSignals(false);
}


KorSimulationRunRequestDialog::~KorSimulationRunRequestDialog() {
	delete m_ui;
}


int KorSimulationRunRequestDialog::request() {
	// The same dialog can be asked repeatedly, so an earlier answer must not linger.
	m_result = Cancelled;
	if (Panelo::Dialogs::exec(*this) == QDialog::Accepted)
		return m_result;
	return Cancelled;
}


void KorSimulationRunRequestDialog::on_pushButtonStart_clicked() {
	m_result = StartAnew;
	accept();
}


void KorSimulationRunRequestDialog::on_pushButtonContinue_clicked() {
	m_result = Continue;
	accept();
}


void KorSimulationRunRequestDialog::on_checkBoxClearResultDir_toggled(bool checked) {
	KorSettings::instance()->m_propertyMap[KorSettings::PT_ClearResultDirBeforeStart] = checked;
}
