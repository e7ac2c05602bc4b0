/*
 * Offers a list of indoor climate models and shows the matching editor page below it. The climate
 * type number ties everything together: it is the item data of the list, the index into m_pages
 * and the argument of editorOf(). populateUi() fills all editors and selects the model of the
 * interface; a later choice by the user switches the page and reloads or resets its editor.
 * storeInterface() writes the interface type and the model, then leaves the rest to the editor of
 * the selected model.
 */
#include "KorInterfaceEditWidgetIndoor.h"
#include "ui_KorInterfaceEditWidgetIndoor.h"

#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceModelKey.h>
#include <KORVINA/KeywordList.h>

#include "KeywordListQt.h"
#include "KorInterfaceData.h"

using KORVINA::Interface;

KorInterfaceEditWidgetIndoor::KorInterfaceEditWidgetIndoor(QWidget * parent) :
	KorInterfaceEditWidgetBase(parent),
	m_ui(new Ui::KorInterfaceEditWidgetIndoor)
{
	m_ui->setupUi(this);
	m_ui->stackedWidgetIndoorConditions->layout()->setContentsMargins(0, 0, 0, 0);
	// The first item added to an empty combo box becomes the current one and emits a change.
	// Signals are blocked so that the slot does not run before m_pages is filled.
	const bool blocked = m_ui->comboBoxIndoorPresets->blockSignals(true);
	for (int v = 0; v < Interface::NUM_CTI; ++v)
		m_ui->comboBoxIndoorPresets->addItem(QIcon(), QString("%1 [%2]")
			.arg(KeywordListQt::description("Interface::climateTypeIndoor_t", v))
			.arg(QString::fromStdString(KORVINA::KeywordList::Keyword("Interface::climateTypeIndoor_t", v))), v);
	m_ui->comboBoxIndoorPresets->blockSignals(blocked);

	// Indexed by climate type, so the order must follow the enumeration and there must be NUM_CTI
	// entries, as checkInput() reads that many. Types 0, 1, 2 and 7 share the page of the constant
	// conditions.
	m_pages = { m_ui->page_indoorPresets, m_ui->page_indoorPresets, m_ui->page_indoorPresets, m_ui->pageIndoorWTA2014,
		m_ui->pageIndoorWTA2025, m_ui->pageIndoorASHRAE160Simplified, m_ui->pageIndoorASHRAE160Intermediate,
		m_ui->page_indoorPresets };
	m_ui->labelIndoorTypeDescription->clear();
	m_ui->stackedWidgetIndoorConditions->setCurrentIndex(2);
}


KorInterfaceEditWidgetIndoor::~KorInterfaceEditWidgetIndoor() {
	delete m_ui;
}


// Without a current item the data is an invalid QVariant, for which toInt() gives 0.
int KorInterfaceEditWidgetIndoor::selectedPreset() const {
	return m_ui->comboBoxIndoorPresets->currentData().toInt();
}


// Counterpart of m_pages: a new climate type needs an entry in both, and the editor returned here
// has to sit on the page listed there.
KorInterfaceEditWidgetBase * KorInterfaceEditWidgetIndoor::editorOf(int climateTypeIndoor) const {
	switch (climateTypeIndoor) {
		case Interface::CTI_IndoorDIN4108_2001Downwards:
		case Interface::CTI_IndoorDIN4108_2001Horizontal:
		case Interface::CTI_IndoorDIN4108_2014:
		case Interface::CTI_IndoorUserData:					return m_ui->widgetConstConditions;
		case Interface::CTI_IndoorWTA:						return m_ui->widgetInterfaceWTA2014;
		case Interface::CTI_IndoorWTA2025:					return m_ui->widgetInterfaceWTA2025;
		case Interface::CTI_IndoorASHRAE160Simplified:		return m_ui->widgetInterfaceASHRAE160Simplified;
		case Interface::CTI_IndoorASHRAE160Intermediate:	return m_ui->widgetInterfaceASHRAE160Intermediate;
		default:											return nullptr;
	}
}


// Keeps the address of the interface for later model changes, so the interface has to outlive its
// use here. All editors are filled, not just the visible one.
void KorInterfaceEditWidgetIndoor::populateUi(const KORVINA::Interface & iface) {
	m_interface = &iface;
	for (KorInterfaceEditWidgetBase * editor : std::initializer_list<KorInterfaceEditWidgetBase *>{ m_ui->widgetConstConditions,
		m_ui->widgetInterfaceWTA2014, m_ui->widgetInterfaceWTA2025, m_ui->widgetInterfaceASHRAE160Simplified,
		m_ui->widgetInterfaceASHRAE160Intermediate })
	{
		editor->populateUi(iface);
	}

	// With signals blocked the slot is called once by hand, which also covers an unchanged index.
	// m_populating keeps it from resetting the editor that was just filled.
	m_populating = true;
	const bool blocked = m_ui->comboBoxIndoorPresets->blockSignals(true);
	int v = iface.m_climateTypeIndoor;
	// A type outside 0 to NUM_CTI - 1 falls back to the horizontal DIN 4108 model.
	if (v < 0 || v >= Interface::NUM_CTI)
		v = Interface::CTI_IndoorDIN4108_2001Horizontal;
	int index = m_ui->comboBoxIndoorPresets->findData(v);
	if (index < 0)
		index = m_ui->comboBoxIndoorPresets->findData(static_cast<int>(Interface::CTI_IndoorDIN4108_2001Horizontal));
	m_ui->comboBoxIndoorPresets->setCurrentIndex(index);
	on_comboBoxIndoorPresets_currentIndexChanged(index);
	m_ui->comboBoxIndoorPresets->blockSignals(blocked);
	m_populating = false;
	m_ui->labelIndoorTypeDescription->setText(KorInterfaceData::indoorTypeDescription(v));
}


void KorInterfaceEditWidgetIndoor::on_comboBoxIndoorPresets_currentIndexChanged(int /*index*/) {
	const int v = selectedPreset();
	if (v < 0 || v >= static_cast<int>(m_pages.size()))
		return;
	m_ui->stackedWidgetIndoorConditions->setCurrentWidget(m_pages[static_cast<std::size_t>(v)]);
	m_ui->labelIndoorTypeDescription->setText(KorInterfaceData::indoorTypeDescription(v));

	// The constant-conditions editor serves several models, so it is told which one through the
	// key, also while populating. The counts NUM_CTO and NUM_CTG, one past the last type, fill the
	// outdoor and ground places of the key.
	if (editorOf(v) == m_ui->widgetConstConditions) {
		m_ui->widgetConstConditions->setData(m_interface,
			KORVINA::InterfaceModelKey(Interface::IT_EngineeringIndoor, v, Interface::NUM_CTO, Interface::NUM_CTG));
		return;
	}
	if (m_populating)
		return;		// the editors show what they were populated with
	// the user chose the model: a WTA editor starts from the model's defaults (its user-data class
	// shows what the record holds); an ASHRAE 160 editor shows what the record holds for it (also
	// what it kept while another model was chosen), else the model's defaults
	switch (v) {
		case Interface::CTI_IndoorWTA:						m_ui->widgetInterfaceWTA2014->resetDefaults(); break;
		case Interface::CTI_IndoorWTA2025:					m_ui->widgetInterfaceWTA2025->resetDefaults(); break;
		case Interface::CTI_IndoorASHRAE160Simplified:
			if (m_interface != nullptr)
				m_ui->widgetInterfaceASHRAE160Simplified->populateUi(*m_interface);
			else
				m_ui->widgetInterfaceASHRAE160Simplified->resetDefaults();
			break;
		case Interface::CTI_IndoorASHRAE160Intermediate:
			if (m_interface != nullptr)
				m_ui->widgetInterfaceASHRAE160Intermediate->populateUi(*m_interface);
			else
				m_ui->widgetInterfaceASHRAE160Intermediate->resetDefaults();
			break;
		default: break;
	}
}


// Only the editor of the selected model writes; inputs left in the other editors are not stored.
void KorInterfaceEditWidgetIndoor::storeInterface(KORVINA::Interface & iface) {
	const int v = selectedPreset();
	iface.m_type = Interface::IT_EngineeringIndoor;
	iface.m_otherSideType = Interface::OST_SideIndoor;
	iface.m_climateTypeIndoor = static_cast<Interface::climateTypeIndoor_t>(v);
	if (KorInterfaceEditWidgetBase * editor = editorOf(v))
		editor->storeInterface(iface);
}


// Finds the first climate type that uses the visible page and asks its editor. Types sharing a
// page also share the editor, so the first match is enough; each page in m_pages needs an editor
// from editorOf(), since the result is used without a null test.
bool KorInterfaceEditWidgetIndoor::checkInput() {
	QWidget * page = m_ui->stackedWidgetIndoorConditions->currentWidget();
	for (int v = 0; v < Interface::NUM_CTI; ++v)
		if (m_pages[static_cast<std::size_t>(v)] == page)
			return editorOf(v)->checkInput();
	return true;
}
