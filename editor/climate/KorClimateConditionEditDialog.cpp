#include "KorClimateConditionEditDialog.h"

#include <KORVINA/ClimateCond.h>

KorClimateConditionEditDialog::KorClimateConditionEditDialog(QWidget * parent) :
	KorBasicEditDialog(parent),
	m_ui(nullptr)
{
}


KorClimateConditionEditDialog::~KorClimateConditionEditDialog() {
}


bool KorClimateConditionEditDialog::edit(KORVINA::ClimateCond & cc, int index) {
	m_cc = &cc;
	m_index = index;
	return false;
}


void KorClimateConditionEditDialog::updateFileNameReference() {}
void KorClimateConditionEditDialog::accept() { QDialog::accept(); }
void KorClimateConditionEditDialog::onParameterEditingFinished() {}
void KorClimateConditionEditDialog::on_comboBoxType_currentIndexChanged(int) {}
void KorClimateConditionEditDialog::on_comboBoxKind_currentIndexChanged(int) {}
void KorClimateConditionEditDialog::on_lineEditName_textChanged(const QString &) {}
void KorClimateConditionEditDialog::on_pushButtonPresetDailyCycle_clicked() {}
void KorClimateConditionEditDialog::on_pushButtonPresetAnnualCycle_clicked() {}
void KorClimateConditionEditDialog::on_checkBoxLinearInterpolation_toggled(bool) {}
void KorClimateConditionEditDialog::on_checkBoxClipMin_toggled(bool) {}
void KorClimateConditionEditDialog::on_checkBoxClipMax_toggled(bool) {}
void KorClimateConditionEditDialog::on_checkBoxUseCyclicData_toggled(bool) {}
void KorClimateConditionEditDialog::on_filepathClimateDataFile_editingFinished() {}
void KorClimateConditionEditDialog::on_radioButtonRelativeFilePath_toggled(bool) {}
void KorClimateConditionEditDialog::on_radioButtonRelToUserClimateDB_toggled(bool) {}
void KorClimateConditionEditDialog::on_radioButtonAbsoluteFilePath_toggled(bool) {}
void KorClimateConditionEditDialog::on_pushButtonImportDataFile_clicked() {}
void KorClimateConditionEditDialog::on_pushButtonEditTexteditor_clicked() {}
void KorClimateConditionEditDialog::on_listWidgetColumnSelection_currentItemChanged(QListWidgetItem *) {}
void KorClimateConditionEditDialog::on_buttonBox_clicked(QAbstractButton *) {}
void KorClimateConditionEditDialog::loadFilePage(const KORVINA::ClimateCond &) {}
void KorClimateConditionEditDialog::storeSineParameters(KORVINA::ClimateCond &, int) const {}
void KorClimateConditionEditDialog::storeFilePage(KORVINA::ClimateCond &) const {}
void KorClimateConditionEditDialog::storeShiftAndClipping(KORVINA::ClimateCond &) const {}
void KorClimateConditionEditDialog::refreshFilePreview(KORVINA::ClimateCond &) {}
void KorClimateConditionEditDialog::showKindPage(int) {}
