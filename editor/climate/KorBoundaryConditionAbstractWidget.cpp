#include "KorBoundaryConditionAbstractWidget.h"

#include <algorithm>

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

} // namespace


KorBoundaryConditionAbstractWidget::KorBoundaryConditionAbstractWidget(QWidget * parent) :
	QWidget(parent)
{
}


bool KorBoundaryConditionAbstractWidget::checkLineEdit(Panelo::ValidatingLineEdit * edit) {
	if (!edit->isEnabled() || edit->isValid())
		return true;
	Panelo::Dialogs::critical(this, tr("Invalid input"),
		tr("The parameter is malformed or out of the allowed value range."));
	edit->selectAll();
	edit->setFocus();
	return false;
}


bool KorBoundaryConditionAbstractWidget::checkComboBox(Panelo::ValueInputComboBox * combo) {
	if (!combo->isEnabled() || combo->isValid())
		return true;
	Panelo::Dialogs::critical(this, tr("Invalid input"),
		tr("The parameter is malformed or out of the allowed value range."));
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
	label->setText(QString("%1 [%2]:").arg(KeywordListQt::description("BoundaryCond::para_t", para), unit));
	label->setToolTip(QString::fromUtf8(KORVINA::KeywordList::Keyword("BoundaryCond::para_t", para)));
}


void KorBoundaryConditionAbstractWidget::setIntParaLabel(QLabel * label, int intPara) {
	label->setText(QString("%1:").arg(KeywordListQt::description("BoundaryCond::intpara_t", intPara)));
	label->setToolTip(QString::fromUtf8(KORVINA::KeywordList::Keyword("BoundaryCond::intpara_t", intPara)));
}


void KorBoundaryConditionAbstractWidget::storeSpinBoxParameter(QDoubleSpinBox * spinBox, int para,
	const std::string & unit, KORVINA::BoundaryCond & bc) const
{
	if (!spinBox->isEnabled())
		return;
	storeParameter(bc, para, spinBox->value(), unit);
}


void KorBoundaryConditionAbstractWidget::storeLineEditParameter(Panelo::ValidatingLineEdit * edit, int para,
	const std::string & unit, KORVINA::BoundaryCond & bc) const
{
	if (!edit->isEnabled())
		return;
	storeParameter(bc, para, edit->m_lastValidValue, unit);
}


void KorBoundaryConditionAbstractWidget::storeComboBoxParameter(Panelo::ValueInputComboBox * combo, int para,
	const std::string & unit, KORVINA::BoundaryCond & bc) const
{
	if (!combo->isEnabled())
		return;
	storeParameter(bc, para, combo->value(), unit);
}


void KorBoundaryConditionAbstractWidget::addClimateConditionRow(KorCCSelectorWidget * selector, int ccType) {
	selector->addClimateCondition(ccType, QString());
	m_ccRowTypes.push_back(ccType);
}


void KorBoundaryConditionAbstractWidget::updateCCSelector(int ccType, const QString & newName,
	KorCCSelectorWidget * selector)
{
	const std::vector<KORVINA::BoundaryCond> & bcs =
		KorProjectHandler::instance()->project().m_conditions.m_boundaryConditions;
	const bool bcInProject = std::any_of(bcs.begin(), bcs.end(),
		[this](const KORVINA::BoundaryCond & bc) { return bc.m_name == m_bcName; });
	const std::string name = newName.trimmed().toStdString();
	const bool hasRow = std::find(m_ccRowTypes.begin(), m_ccRowTypes.end(), ccType) != m_ccRowTypes.end();

	if (bcInProject) {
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
			QLayoutItem * item = grid->itemAtPosition(static_cast<int>(row), 1);
			if (item != nullptr)
				combo = qobject_cast<QComboBox *>(item->widget());
		}
		if (combo == nullptr)
			continue;
		std::string choice;
		if (combo->isEnabled())
			selector->climateCondition(type, choice);
		else
			choice = combo->currentText().trimmed().toStdString(); // a disabled row keeps what it shows
		selector->setClimateCondition(type, choice);
	}
}
