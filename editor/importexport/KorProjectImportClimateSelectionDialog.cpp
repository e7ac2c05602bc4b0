#include "KorProjectImportClimateSelectionDialog.h"

KorProjectImportClimateSelectionDialog::KorProjectImportClimateSelectionDialog(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorProjectImportClimateSelectionDialog");
}


void KorProjectImportClimateSelectionDialog::selectClimateData(
	const std::vector<KORVINA::ClimateCond> & climateConditions)
{
	m_climateDataFilePath.clear();
	m_selected.clear();
	for (const KORVINA::ClimateCond & cc : climateConditions)
		m_selected.push_back(cc.m_type == KORVINA::ClimateCond::CT_SWRadiationDirect
			|| cc.m_type == KORVINA::ClimateCond::CT_SWRadiationDiffuse);
}
