/*
 * Lets the user choose between thermal and hygrothermal FMU exchange and shows a description of
 * the choice. The radio buttons hold the state: populateUi() sets them, storeInterface() reads
 * them back, and the toggled slot updates the text.
 */
#include "KorInterfaceEditWidgetExternal.h"
#include "ui_KorInterfaceEditWidgetExternal.h"

#include <KORVINA/Interface.h>

#include "KorInterfaceData.h"

KorInterfaceEditWidgetExternal::KorInterfaceEditWidgetExternal(QWidget * parent) :
	KorInterfaceEditWidgetBase(parent),
	m_ui(new Ui::KorInterfaceEditWidgetExternal)
{
	m_ui->setupUi(this);
	on_radioButtonFMIThermal_toggled(m_ui->radioButtonFMIThermal->isChecked());
}


KorInterfaceEditWidgetExternal::~KorInterfaceEditWidgetExternal() {
	delete m_ui;
}


void KorInterfaceEditWidgetExternal::populateUi(const KORVINA::Interface & iface) {
	m_interface = &iface;
	if (iface.m_fmuInterfaceType != KORVINA::Interface::FMU_Thermal)
		m_ui->radioButtonFMIHygrothermal->setChecked(true);
	else
		m_ui->radioButtonFMIThermal->setChecked(true);
	// setChecked() emits nothing if the button already has that state, so the description is
	// refreshed directly.
	on_radioButtonFMIThermal_toggled(m_ui->radioButtonFMIThermal->isChecked());
}


void KorInterfaceEditWidgetExternal::storeInterface(KORVINA::Interface & iface) {
	iface.m_fmuInterfaceType = m_ui->radioButtonFMIThermal->isChecked() ? KORVINA::Interface::FMU_Thermal
																		: KORVINA::Interface::FMU_Hygrothermal;
}


bool KorInterfaceEditWidgetExternal::checkInput() {
	return true;
}


// Reads the button instead of the argument, so the direct calls and the signal give the same
// result.
void KorInterfaceEditWidgetExternal::on_radioButtonFMIThermal_toggled(bool /*checked*/) {
	const int kind = m_ui->radioButtonFMIThermal->isChecked() ? KORVINA::Interface::FMU_Thermal
															 : KORVINA::Interface::FMU_Hygrothermal;
	m_ui->labelFMITypeDescription->setText(KorInterfaceData::fmuInterfaceDescription(kind));
}
