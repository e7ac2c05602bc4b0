/*
 * Shows and stores the look of the program: font size, two colours with their opacity, a project
 * writing flag and the basic length unit. Most values wait in the controls between updateUi() and
 * storeConfig(). The length unit goes its own way: choosing an entry hands it to the settings
 * through the combo box slot, so code that selects an entry itself blocks the signals first.
 */
#include "KorPreferencesPageAppearance.h"
#include "ui_KorPreferencesPageAppearance.h"

#include <vector>

#include <QSignalBlocker>

#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

#include "KorSettings.h"

KorPreferencesPageAppearance::KorPreferencesPageAppearance(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorPreferencesPageAppearance)
{
	m_ui->setupUi(this);

	// Filling the combo box must not apply its entries: every change of the current entry sets
	// the basic length unit of the whole program.
	const QSignalBlocker blocker(m_ui->comboBoxLengthUnit);
	std::vector<ZEK::Unit> units;
	ZEK::UnitList::instance().convertibleUnits(units, ZEK::Unit("m"), false);
	for (const ZEK::Unit & unit : units)
		m_ui->comboBoxLengthUnit->addItem(QString::fromStdString(unit.name()), unit.id());
	// Millimetres stay selected when there is no settings object yet or its unit is not in the
	// list.
	m_ui->comboBoxLengthUnit->setCurrentIndex(m_ui->comboBoxLengthUnit->findData(ZEK::Unit("mm").id()));
	// The blocker inside this call restores the state it found, so the signals stay blocked until
	// the constructor ends.
	showBasicLengthUnit();
}


KorPreferencesPageAppearance::~KorPreferencesPageAppearance() {
	delete m_ui;
}


// Needs an existing settings object, which the constructor does not.
void KorPreferencesPageAppearance::updateUi() {
	const KorSettings & s = *KorSettings::instance();
	m_ui->spinBoxGlobalFontSize->setValue(static_cast<int>(s.m_fontPointSize));
	m_ui->pushButtonHighlightColor->setColor(s.m_colorHighlightedElements);
	m_ui->pushButtonSelectionColor->setColor(s.m_colorSelectedElements);
	m_ui->horizontalSliderHighlightColorAlpha->setValue(s.m_colorHighlightedElements.alpha());
	m_ui->horizontalSliderSelectedColorAlpha->setValue(s.m_colorSelectedElements.alpha());
	m_ui->checkBoxWriteAll->setChecked(s.m_writeCompleteProject);
	showBasicLengthUnit();
}


bool KorPreferencesPageAppearance::storeConfig() {
	KorSettings & s = *KorSettings::instance();
	s.m_fontPointSize = static_cast<unsigned int>(m_ui->spinBoxGlobalFontSize->value());
	QColor highlight = m_ui->pushButtonHighlightColor->color();
	// The slider alone decides the opacity: pure red on the button with the slider at 128 is
	// stored as red with alpha 128.
	highlight.setAlpha(m_ui->horizontalSliderHighlightColorAlpha->value());
	s.setHighlightColor(highlight);
	QColor selection = m_ui->pushButtonSelectionColor->color();
	selection.setAlpha(m_ui->horizontalSliderSelectedColorAlpha->value());
	s.setSelectionColor(selection);
	s.m_writeCompleteProject = m_ui->checkBoxWriteAll->isChecked();
	return true;
}


void KorPreferencesPageAppearance::on_pushButtonAutoDetectFontSize_clicked() {
	// Changes only the spin box; the detected size reaches the settings through storeConfig().
	m_ui->spinBoxGlobalFontSize->setValue(KorSettings::detectFontPointSize());
}


void KorPreferencesPageAppearance::on_comboBoxLengthUnit_currentIndexChanged(const QString & unitName) {
	KorSettings * s = KorSettings::instance();
	// The name is empty when the combo box has no current entry.
	if (s == nullptr || unitName.isEmpty())
		return;
	s->setBasicLengthUnit(ZEK::Unit(unitName.toStdString()));
}


void KorPreferencesPageAppearance::showBasicLengthUnit() {
	const KorSettings * s = KorSettings::instance();
	if (s == nullptr)
		return;
	// Entries are found by unit id, which the constructor stored as item data; -1 means the unit
	// is not listed, and the selection then stays as it is.
	const int index = m_ui->comboBoxLengthUnit->findData(s->m_basicLengthUnit.id());
	if (index == -1)
		return;
	const QSignalBlocker blocker(m_ui->comboBoxLengthUnit);
	m_ui->comboBoxLengthUnit->setCurrentIndex(index);
}
