/*
 * Lets an input that the user leaves alone give back the parameter as it was read, while changed
 * inputs are checked and written anew. The page fills its inputs and then calls
 * rememberShownRecord(), which copies the record and the texts on display. The store helpers later
 * compare the current texts with that copy through keepStored() and write a value only where it
 * does not settle the matter. They need a target record whose type and kind are already set.
 * Looking the record's name up in the project tells a stored record, whose missing values stay
 * missing, from one being created.
 */
#include "KorBoundaryConditionAbstractWidget.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <ZEK/Unit.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>

#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValueInputComboBox.h>

#include "core/KeywordListQt.h"
#include "core/KorProjectHandler.h"
#include "KorCCSelectorWidget.h"

namespace {

/*! Sets parameter para of the record to value given in the named unit. */
void storeParameter(KORVINA::BoundaryCond & bc, int para, double value, const std::string & unit) {
	bc.m_para[para].set(KORVINA::KeywordList::Keyword("BoundaryCond::para_t", para), value, ZEK::Unit(unit));
}

/*! The text an input of a page shows. */
QString shownText(const QWidget * input) {
	// The snapshot and the later comparison both come through here, so equal texts mean an
	// unchanged input. A widget of another class gives a null string.
	if (const QComboBox * combo = qobject_cast<const QComboBox *>(input))
		return combo->currentText();
	if (const QLineEdit * edit = qobject_cast<const QLineEdit *>(input))
		return edit->text();
	if (const QAbstractSpinBox * box = qobject_cast<const QAbstractSpinBox *>(input))
		return box->text();
	return QString();
}

/*! True for the base units of the dimensionless spellings "-" and "---" (with "%"). */
bool dimensionless(unsigned int baseId) {
	return baseId == ZEK::Unit("-").baseId() || baseId == ZEK::Unit("---").baseId();
}

} // namespace


KorBoundaryConditionAbstractWidget::KorBoundaryConditionAbstractWidget(QWidget * parent) :
	QWidget(parent)
{
}


QString KorBoundaryConditionAbstractWidget::refusalText(const QWidget * input, const QString & text) const {
	// The map has non-const keys; the cast serves the lookup only.
	const QLabel * label = m_labels.value(const_cast<QWidget *>(input), nullptr);
	// a stored record shows an empty field for a value it lacks: the message says which one
	if (text.trimmed().isEmpty() && label != nullptr && isInProject(m_shownRecord.m_name)) {
		QString name = label->text().trimmed();
		// A label "Width [m]:" is quoted as 'Width [m]' in the message.
		if (name.endsWith(':'))
			name.chop(1);
		return tr("A value for '%1' is required.").arg(name);
	}
	return tr("The parameter is malformed or out of the allowed value range.");
}


bool KorBoundaryConditionAbstractWidget::checkLineEdit(Panelo::ValidatingLineEdit * edit) {
	// A disabled input passes whatever its text is, because storeLineEditParameter() skips
	// disabled edits too.
	if (!edit->isEnabled() || edit->isValid())
		return true;
	Panelo::Dialogs::critical(this, tr("Invalid input"), refusalText(edit, edit->text()));
	edit->selectAll();
	edit->setFocus();
	return false;
}


bool KorBoundaryConditionAbstractWidget::checkComboBox(Panelo::ValueInputComboBox * combo) {
	if (!combo->isEnabled() || combo->isValid())
		return true;
	Panelo::Dialogs::critical(this, tr("Invalid input"), refusalText(combo, combo->currentText()));
	// A combo box that is not editable has no line edit; the entry is refused all the same.
	if (combo->lineEdit() != nullptr) {
		combo->lineEdit()->selectAll();
		combo->lineEdit()->setFocus();
	}
	return false;
}


void KorBoundaryConditionAbstractWidget::setLineEditEnabled(Panelo::ValidatingLineEdit * edit, bool enabled) {
	edit->setEnabled(enabled);
	QLabel * label = m_labels.value(edit, nullptr);
	if (label != nullptr)
		label->setEnabled(enabled);
}


void KorBoundaryConditionAbstractWidget::setParaLabel(QLabel * label, int para, const QString & unit) {
	// The two-argument arg() fills both places in one pass, so a percent sign followed by a digit
	// in the description is not taken for a placeholder.
	label->setText(QString("%1 [%2]:").arg(KeywordListQt::description("BoundaryCond::para_t", para), unit));
	label->setToolTip(QString::fromUtf8(KORVINA::KeywordList::Keyword("BoundaryCond::para_t", para)));
}


void KorBoundaryConditionAbstractWidget::setIntParaLabel(QLabel * label, int intPara) {
	label->setText(QString("%1:").arg(KeywordListQt::description("BoundaryCond::intpara_t", intPara)));
	label->setToolTip(QString::fromUtf8(KORVINA::KeywordList::Keyword("BoundaryCond::intpara_t", intPara)));
}


void KorBoundaryConditionAbstractWidget::rememberShownRecord(const KORVINA::BoundaryCond & bc) {
	m_shownRecord = bc;
	// Has to run after the last input is filled, since a text set later by the page would look
	// like a user's change. The search below is recursive, so the line edit inside an editable
	// combo box or spin box gets an entry of its own beside that of the outer widget.
	m_shownTexts.clear();
	for (const QWidget * w : findChildren<QWidget *>()) {
		if (qobject_cast<const QComboBox *>(w) != nullptr || qobject_cast<const QLineEdit *>(w) != nullptr
			|| qobject_cast<const QAbstractSpinBox *>(w) != nullptr)
		{
			m_shownTexts.insert(w, shownText(w));
		}
	}
}


ZEK::Parameter KorBoundaryConditionAbstractWidget::inUnit(const ZEK::Parameter & p, const char * targetUnit) {
	const ZEK::Unit target(targetUnit);
	// An empty name marks a parameter the record lacks. Units that are not both dimensionless are
	// left alone, so no other conversion is attempted here.
	if (p.name.empty() || p.IO_unit.baseId() == target.baseId()
		|| !dimensionless(p.IO_unit.baseId()) || !dimensionless(target.baseId()))
	{
		return p;
	}
	ZEK::Parameter converted;
	// The value is read in its base unit and that number is set in the target unit: 50 % is read
	// as 0.5 and becomes 0.5 "-". This suits targets that are base units themselves, such as "-"
	// and "---".
	converted.set(p.name, p.get_value(ZEK::Unit(p.IO_unit.baseId())), target);
	return converted;
}


// A true result tells the caller to write nothing, either because the stored parameter was just
// copied into bc or because it is to stay absent. Comparing texts instead of numbers protects
// digits the display drops: 0.12345 shown as 0.12 stays 0.12345 unless the text changes. An input
// without a snapshot entry gives false, so its value is written.
bool KorBoundaryConditionAbstractWidget::keepStored(const QWidget * input, int para, KORVINA::BoundaryCond & bc) const {
	const auto shown = m_shownTexts.constFind(input);
	if (shown == m_shownTexts.constEnd() || shown.value() != shownText(input))
		return false;
	const ZEK::Parameter & stored = m_shownRecord.m_para[para];
	if (!stored.name.empty()) {
		// Type and kind are not compared here: an untouched value also carries over when the
		// record is stored under another type or kind.
		bc.m_para[para] = stored;
		return true;
	}
	// a stored record without the parameter does not get the value the page shows in its place
	return bc.m_type == m_shownRecord.m_type && bc.m_kind == m_shownRecord.m_kind && isInProject(m_shownRecord.m_name);
}


bool KorBoundaryConditionAbstractWidget::isStoredRecord(const KORVINA::BoundaryCond & bc, int type) {
	return bc.m_type == type && isInProject(bc.m_name);
}


void KorBoundaryConditionAbstractWidget::showComboBoxParameter(Panelo::ValueInputComboBox * combo,
	const ZEK::Parameter & p, const char * unit, double preset, bool storedRecord)
{
	if (p.name.empty() && storedRecord)
		combo->setEditText(QString());
	else
		combo->setFromParameter(p, unit, preset);
}


bool KorBoundaryConditionAbstractWidget::isInProject(const std::string & bcName) {
	// Without a valid project no record counts as stored, so keepStored() does not hold back a
	// value for an absent parameter.
	if (KorProjectHandler::instance() == nullptr || !KorProjectHandler::instance()->isValid())
		return false;
	const std::vector<KORVINA::BoundaryCond> & bcs = KorProjectHandler::instance()->project().m_conditions.m_boundaryConditions;
	return std::any_of(bcs.begin(), bcs.end(), [&bcName](const KORVINA::BoundaryCond & b) { return b.m_name == bcName; });
}


bool KorBoundaryConditionAbstractWidget::shownAsRead(const QWidget * input, const KORVINA::BoundaryCond & bc) const {
	if (bc.m_type != m_shownRecord.m_type || bc.m_kind != m_shownRecord.m_kind)
		return false;
	const auto shown = m_shownTexts.constFind(input);
	return shown != m_shownTexts.constEnd() && shown.value() == shownText(input);
}


void KorBoundaryConditionAbstractWidget::storeCheckBoxFlag(const QCheckBox * box, int f, KORVINA::BoundaryCond & bc) const {
	const KORVINA::BoundaryCond::flag_t flag = static_cast<KORVINA::BoundaryCond::flag_t>(f);
	// Copying the flag keeps "stored as off" apart from "not stored", which look the same in a
	// cleared box. A box ticked and cleared again also ends up here, as only its final state
	// counts.
	if (bc.m_type == m_shownRecord.m_type && bc.m_kind == m_shownRecord.m_kind
		&& box->isChecked() == m_shownRecord.flagOn(flag))
	{
		bc.m_flag[f] = m_shownRecord.m_flag[f];
		return;
	}
	if (box->isChecked()) {
		bc.m_flag[f].set(KORVINA::KeywordList::Keyword("BoundaryCond::flag_t", f), true);
	}
	else {
		bc.m_flag[f].name.clear();
		bc.m_flag[f].state = false;
	}
}


void KorBoundaryConditionAbstractWidget::storeSpinBoxParameter(QDoubleSpinBox * spinBox, int para,
	const std::string & unit, KORVINA::BoundaryCond & bc) const
{
	// For a disabled input bc keeps what it came with: the stored parameter in a copied record,
	// nothing in a fresh one.
	if (!spinBox->isEnabled() || keepStored(spinBox, para, bc))
		return;
	storeParameter(bc, para, spinBox->value(), unit);
}


void KorBoundaryConditionAbstractWidget::storeLineEditParameter(Panelo::ValidatingLineEdit * edit, int para,
	const std::string & unit, KORVINA::BoundaryCond & bc) const
{
	if (!edit->isEnabled() || keepStored(edit, para, bc))
		return;
	// This is the last valid value, not the current text, so checkData() has to pass before the
	// page stores.
	storeParameter(bc, para, edit->m_lastValidValue, unit);
}


void KorBoundaryConditionAbstractWidget::storeComboBoxParameter(Panelo::ValueInputComboBox * combo, int para,
	const std::string & unit, KORVINA::BoundaryCond & bc) const
{
	if (!combo->isEnabled() || keepStored(combo, para, bc))
		return;
	storeParameter(bc, para, combo->value(), unit);
}


void KorBoundaryConditionAbstractWidget::addClimateConditionRow(KorCCSelectorWidget * selector, int ccType) {
	selector->addClimateCondition(ccType, QString());
	// The position in this list must equal the row in the selector's grid, because
	// updateCCSelector() uses it as the grid row.
	m_ccRowTypes.push_back(ccType);
}


void KorBoundaryConditionAbstractWidget::updateCCSelector(int ccType, const QString & newName,
	KorCCSelectorWidget * selector)
{
	const bool bcInProject = isInProject(m_bcName);
	const std::string name = newName.trimmed().toStdString();
	const bool hasRow = std::find(m_ccRowTypes.begin(), m_ccRowTypes.end(), ccType) != m_ccRowTypes.end();

	if (bcInProject) {
		// Without this test a type that has no row on this page would be passed to the selector.
		if (hasRow)
			selector->setClimateCondition(ccType, name);
		return;
	}

	// A condition that is being created: bring every row's list up to date and keep its choice.
	// Rows are appended to the selector's grid in the order they were added.
	QGridLayout * grid = qobject_cast<QGridLayout *>(selector->layout());
	for (std::size_t row = 0; row < m_ccRowTypes.size(); ++row) {
		const int type = m_ccRowTypes[row];
		if (type == ccType) {
			selector->setClimateCondition(type, name);
			continue;
		}
		QComboBox * combo = nullptr;
		if (grid != nullptr) {
			// Column 1 holds the combo box of a row; the second type added is therefore looked up
			// at row 1, column 1. Rows where no combo box is found are skipped.
			QLayoutItem * item = grid->itemAtPosition(static_cast<int>(row), 1);
			if (item != nullptr)
				combo = qobject_cast<QComboBox *>(item->widget());
		}
		if (combo == nullptr)
			continue;
		std::string choice;
		// The choice has to be read before setClimateCondition() is called for the row, as it is
		// handed back there as the name to select.
		if (combo->isEnabled())
			selector->climateCondition(type, choice);
		else
			choice = combo->currentText().trimmed().toStdString(); // a disabled row keeps what it shows
		selector->setClimateCondition(type, choice);
	}
}
