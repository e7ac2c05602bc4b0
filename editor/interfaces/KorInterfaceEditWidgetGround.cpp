/*
 * Selects a ground climate preset and shows the page that belongs to it. The combo box stores each
 * preset's enum value as item data; the index handler turns it into a page and fills that page's
 * editor. Storing and checking go to the editor of the visible page, so the page must always match
 * the preset.
 */
#include "KorInterfaceEditWidgetGround.h"
#include "ui_KorInterfaceEditWidgetGround.h"

#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceModelKey.h>
#include <KORVINA/KeywordList.h>

#include "KeywordListQt.h"
#include "KorInterfaceData.h"

using KORVINA::Interface;

KorInterfaceEditWidgetGround::KorInterfaceEditWidgetGround(QWidget * parent) :
	KorInterfaceEditWidgetBase(parent),
	m_ui(new Ui::KorInterfaceEditWidgetGround)
{
	m_ui->setupUi(this);
	// The first addItem() makes an item current and would run the handler while the list is still
	// being filled.
	const bool blocked = m_ui->comboBoxGroundPresets->blockSignals(true);
	for (int v = 0; v < Interface::NUM_CTG; ++v)
		m_ui->comboBoxGroundPresets->addItem(QIcon(), QString("%1 [%2]")
			.arg(KeywordListQt::description("Interface::climateTypeGround_t", v))
			.arg(QString::fromStdString(KORVINA::KeywordList::Keyword("Interface::climateTypeGround_t", v))), v);
	m_ui->comboBoxGroundPresets->blockSignals(blocked);
	m_ui->stackedWidgetGround->setCurrentIndex(0);
}


KorInterfaceEditWidgetGround::~KorInterfaceEditWidgetGround() {
	delete m_ui;
}


int KorInterfaceEditWidgetGround::selectedPreset() const {
	return m_ui->comboBoxGroundPresets->currentData().toInt();
}


void KorInterfaceEditWidgetGround::populateUi(const KORVINA::Interface & iface) {
	m_interface = &iface;
	// With signals blocked, the handler runs exactly once through the direct call, even if the
	// index stays the same. A preset that is not in the list falls back to the first entry.
	const bool blocked = m_ui->comboBoxGroundPresets->blockSignals(true);
	const int index = m_ui->comboBoxGroundPresets->findData(static_cast<int>(iface.m_climateTypeGround));
	m_ui->comboBoxGroundPresets->setCurrentIndex(index < 0 ? 0 : index);
	on_comboBoxGroundPresets_currentIndexChanged(m_ui->comboBoxGroundPresets->currentIndex());
	m_ui->comboBoxGroundPresets->blockSignals(blocked);
}


void KorInterfaceEditWidgetGround::on_comboBoxGroundPresets_currentIndexChanged(int /*index*/) {
	const int v = selectedPreset();
	m_ui->labelGroundDescription->setText(KorInterfaceData::groundTypeDescription(v));
	KorInterfaceEditWidgetBase * editor = nullptr;
	// The NUM_ values fill the indoor and outdoor places, which a ground key does not use.
	const KORVINA::InterfaceModelKey key(Interface::IT_GroundContact, Interface::NUM_CTI, Interface::NUM_CTO, v);
	if (v == Interface::CTG_GroundDIN4108_3_Critical) {
		m_ui->stackedWidgetGround->setCurrentWidget(m_ui->pageGroundCriticalData);
		editor = m_ui->widgetGroundDIN4108Critical;
	}
	else if (key.isConstantTemperatureRH()) {
		m_ui->stackedWidgetGround->setCurrentWidget(m_ui->pageGroundConstData);
		// This editor needs the key as well, and its populateUi() does nothing, so it is filled
		// here and the common call below is skipped.
		m_ui->widgetGroundConst->setData(m_interface, key);
		return;
	}
	else {
		m_ui->stackedWidgetGround->setCurrentWidget(m_ui->pageGroundDynamicData);
		editor = m_ui->widgetGroundWTA2025;
	}
	// Before the first populateUi() there is no interface, and only the page changes.
	if (m_interface != nullptr)
		editor->populateUi(*m_interface);
}


KorInterfaceEditWidgetBase * KorInterfaceEditWidgetGround::currentEditor() const {
	QWidget * page = m_ui->stackedWidgetGround->currentWidget();
	if (page == m_ui->pageGroundConstData)
		return m_ui->widgetGroundConst;
	if (page == m_ui->pageGroundDynamicData)
		return m_ui->widgetGroundWTA2025;
	if (page == m_ui->pageGroundCriticalData)
		return m_ui->widgetGroundDIN4108Critical;
	return nullptr;
}


void KorInterfaceEditWidgetGround::storeInterface(KORVINA::Interface & iface) {
	// The type must be set before the editor stores its values, because the constant-climate
	// editor chooses what to write by it.
	iface.m_type = Interface::IT_GroundContact;
	iface.m_otherSideType = Interface::OST_SideGround;
	iface.m_climateTypeGround = static_cast<Interface::climateTypeGround_t>(selectedPreset());
	if (KorInterfaceEditWidgetBase * editor = currentEditor())
		editor->storeInterface(iface);
}


bool KorInterfaceEditWidgetGround::checkInput() {
	KorInterfaceEditWidgetBase * editor = currentEditor();
	// A page without an editor has nothing to test and counts as valid.
	return editor == nullptr || editor->checkInput();
}
