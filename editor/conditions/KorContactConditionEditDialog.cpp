#include "KorContactConditionEditDialog.h"
#include "ui_KorContactConditionEditDialog.h"

#include <GRAFO/LineSeriesContentModel.h>

#include <PORA/Material.h>

#include <Panelo/Dialogs.h>

KorContactConditionEditDialog::KorContactConditionEditDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorContactConditionEditDialog)
{
	m_ui->setupUi(this);
	m_allowedKinds.resize(KORVINA::ContactCond::NUM_CT);
	m_chartModel = new GRAFO::LineSeriesContentModel(this);
	m_ui->widgetFoilChart->setModel(m_chartModel);
}

KorContactConditionEditDialog::~KorContactConditionEditDialog() {
	delete m_ui;
}

bool KorContactConditionEditDialog::edit(KORVINA::ContactCond & contactCond, int index) {
	m_contactCond = &contactCond;
	m_index = index;
	return Panelo::Dialogs::exec(*this) == QDialog::Accepted;
}

void KorContactConditionEditDialog::accept() { QDialog::accept(); }
void KorContactConditionEditDialog::on_comboBoxType_currentIndexChanged(int) {}
void KorContactConditionEditDialog::on_comboBoxKind_currentIndexChanged(int) {}
void KorContactConditionEditDialog::on_comboBox_FoilName_currentIndexChanged(int) {}
void KorContactConditionEditDialog::on_comboBox_FoilNameAdaptive_currentIndexChanged(int) {}
void KorContactConditionEditDialog::on_checkBoxHeatFlow_clicked(bool) {}
void KorContactConditionEditDialog::on_checkBoxVaporDiffusion_clicked(bool) {}
void KorContactConditionEditDialog::on_checkBoxLiquidWater_clicked(bool) {}
void KorContactConditionEditDialog::on_checkBoxAir_clicked(bool) {}
KORVINA::ContactCond::kind_t KorContactConditionEditDialog::currentKind() const { return KORVINA::ContactCond::NUM_CK; }
const PORA::Material * KorContactConditionEditDialog::selectedFoil(KORVINA::ContactCond::condition_t,
	KORVINA::ContactCond::kind_t) const { return nullptr; }
void KorContactConditionEditDialog::updateKindComboBox(int) {}
void KorContactConditionEditDialog::showTypePage(int) {}
void KorContactConditionEditDialog::updateAirMaterialBoundaryPage() {}
void KorContactConditionEditDialog::updateFoilPage() {}
void KorContactConditionEditDialog::updateFoilAdaptivePage() {}
void KorContactConditionEditDialog::updateResistancesPage() {}
void KorContactConditionEditDialog::fillFoilComboBoxes() {}
void KorContactConditionEditDialog::storeInput(KORVINA::ContactCond &) const {}
bool KorContactConditionEditDialog::checkNumericFields() { return true; }
