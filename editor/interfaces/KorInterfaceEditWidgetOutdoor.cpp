/*
 * Offers the outdoor climate models in a preset list and passes loading, checking and storing on
 * to the matching editor. populateUi() fills all three editors and selects the interface's model;
 * a change of preset swaps the visible page and the description. checkInput() and storeInterface()
 * reach only the editor of the current preset. The interface given to populateUi() is kept by
 * pointer and read again on a later preset change, so it must still exist then.
 */
#include "KorInterfaceEditWidgetOutdoor.h"
#include "ui_KorInterfaceEditWidgetOutdoor.h"

#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceModelKey.h>

#include "KorInterfaceData.h"

using KORVINA::Interface;

KorInterfaceEditWidgetOutdoor::KorInterfaceEditWidgetOutdoor(QWidget * parent) :
	KorInterfaceEditWidgetBase(parent),
	m_ui(new Ui::KorInterfaceEditWidgetOutdoor)
{
	m_ui->setupUi(this);
	// The first item added to an empty combo box becomes current and would run the slot while
	// m_interface is still null.
	const bool blocked = m_ui->comboBoxOutdoorPresets->blockSignals(true);
	// The enum value is the item data, so lookups do not depend on the position in the list.
	for (int v = 0; v < Interface::NUM_CTO; ++v)
		m_ui->comboBoxOutdoorPresets->addItem(QIcon(), KorInterfaceData::outdoorTypeName(v), v);
	m_ui->comboBoxOutdoorPresets->blockSignals(blocked);
	m_ui->stackedWidget->setCurrentIndex(1);
}


KorInterfaceEditWidgetOutdoor::~KorInterfaceEditWidgetOutdoor() {
	delete m_ui;
}


int KorInterfaceEditWidgetOutdoor::selectedPreset() const {
	return m_ui->comboBoxOutdoorPresets->currentData().toInt();
}


KorInterfaceEditWidgetBase * KorInterfaceEditWidgetOutdoor::editorOf(int climateTypeOutdoor) const {
	switch (climateTypeOutdoor) {
		case Interface::CTO_OutdoorDIN4108:		return m_ui->widgetOutdoorConst;
		case Interface::CTO_OutdoorUserData:	return m_ui->widgetOutdoorUserData;
		case Interface::CTO_OutdoorASHRAE160:	return m_ui->widgetOutdoorASHRAE160;
		default:								return nullptr;
	}
}


void KorInterfaceEditWidgetOutdoor::populateUi(const KORVINA::Interface & iface) {
	m_interface = &iface;
	m_ui->widgetOutdoorUserData->populateUi(iface);
	m_ui->widgetOutdoorConst->populateUi(iface);
	m_ui->widgetOutdoorASHRAE160->populateUi(iface);
	const bool blocked = m_ui->comboBoxOutdoorPresets->blockSignals(true);
	// A model that is not in the list gives -1 and is shown as CTO_OutdoorDIN4108.
	int index = m_ui->comboBoxOutdoorPresets->findData(static_cast<int>(iface.m_climateTypeOutdoor));
	if (index < 0)
		index = m_ui->comboBoxOutdoorPresets->findData(static_cast<int>(Interface::CTO_OutdoorDIN4108));
	m_ui->comboBoxOutdoorPresets->setCurrentIndex(index);
	// Called directly because the signal is blocked, and it would not fire for an unchanged index
	// either.
	on_comboBoxOutdoorPresets_currentIndexChanged(index);
	m_ui->comboBoxOutdoorPresets->blockSignals(blocked);
}


void KorInterfaceEditWidgetOutdoor::on_comboBoxOutdoorPresets_currentIndexChanged(int /*index*/) {
	const int v = selectedPreset();
	m_ui->labelOutdoorDescription->setText(KorInterfaceData::outdoorTypeDescription(v));
	switch (v) {
		case Interface::CTO_OutdoorDIN4108:
			m_ui->stackedWidget->setCurrentWidget(m_ui->pageOutdoorConstData);
			m_ui->widgetOutdoorConst->setData(m_interface, KORVINA::InterfaceModelKey(Interface::IT_EngineeringOutdoor,
				Interface::NUM_CTI, Interface::CTO_OutdoorDIN4108, Interface::NUM_CTG));
			break;
		// both editors keep what they were populated with and edited since
		case Interface::CTO_OutdoorUserData:
			m_ui->stackedWidget->setCurrentWidget(m_ui->pageOutdoorUserData);
			break;
		case Interface::CTO_OutdoorASHRAE160:
			m_ui->stackedWidget->setCurrentWidget(m_ui->pageOutdoorASHRAE160);
			break;
		default:
			break;
	}
}


// The model is written here because the user-data editor does not set it itself.
void KorInterfaceEditWidgetOutdoor::storeInterface(KORVINA::Interface & iface) {
	const int v = selectedPreset();
	iface.m_otherSideType = Interface::OST_SideOutdoor;
	iface.m_climateTypeOutdoor = static_cast<Interface::climateTypeOutdoor_t>(v);
	if (KorInterfaceEditWidgetBase * editor = editorOf(v))
		editor->storeInterface(iface);
}


// A model without an editor has nothing to check and passes.
bool KorInterfaceEditWidgetOutdoor::checkInput() {
	KorInterfaceEditWidgetBase * editor = editorOf(selectedPreset());
	return editor == nullptr || editor->checkInput();
}
