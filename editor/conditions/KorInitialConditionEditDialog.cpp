#include "KorInitialConditionEditDialog.h"
#include "ui_KorInitialConditionEditDialog.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include <QSignalBlocker>

#include <ZEK/Exception.h>
#include <ZEK/Unit.h>

#include <KORVINA/InitialCond.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/PhysicalRange.h>
#include <KORVINA/Project.h>

#include <Panelo/Dialogs.h>
#include <Panelo/NumberLocale.h>
#include <ZEK/Conversion.h>

#include "KeywordListQt.h"
#include "KorGuiUtils.h"
#include "KorIDName.h"
#include "KorProjectHandler.h"

using KORVINA::InitialCond;

namespace {

const char * const TypeCategory = "InitialCond::condition_t";

/*! True for the types whose reference is the molality of the solution. */
bool isSolutionType(int type) {
	return type == InitialCond::IT_SolutionMass || type == InitialCond::IT_SolutionContent;
}

/*! A molality as written into the reference: C-locale form with 15 significant digits, so that
	editing a condition does not round its stored value. */
QString molalityText(double value) {
	return QString::number(value, 'g', 15);
}

/*! Reads a stored molality as the solver does: one number with a decimal point, whatever the
	desktop's number format, and nothing but blanks after it. */
bool readStoredMolality(const std::string & text, double & value) {
	std::istringstream in(text);
	in.imbue(std::locale::classic());
	double m = 0;
	if (!(in >> m))
		return false;
	in >> std::ws;
	if (!in.eof() || !std::isfinite(m))
		return false;
	value = m;
	return true;
}

/*! A typed molality with the decimal point the solver reads, whatever the desktop's number format. */
std::string pointMolality(const QString & typed) {
	QString digits = typed.trimmed();
	digits.replace(Panelo::numberLocale().decimalPoint(), QLatin1Char('.'));
	return digits.toStdString();
}

/*! Why the number of a molality text is one a double cannot hold ("1e-400"); empty when it is
	none or no number at all. */
std::string molalityRangeProblem(const std::string & text) {
	std::istringstream in(text);
	std::string number;
	in >> number;
	return ZEK::numberRangeProblem(number.data(), number.data() + number.size());
}

/*! A typed molality as written into the reference: the digits as typed (with a decimal point)
	when they read as the value, else the shortest text that does. */
std::string typedMolalityText(const QString & typed, double value) {
	const std::string digits = pointMolality(typed);
	double again = 0;
	if (readStoredMolality(digits, again) && again == value && std::signbit(again) == std::signbit(value))
		return digits;
	return ZEK::roundTripText(value);
}

/*! The physical range of the initial condition's quantity; false for types without one. */
bool rangeOf(int type, KORVINA::PhysicalRange::Quantity & q) {
	using KORVINA::PhysicalRange;
	switch (type) {
		case InitialCond::IT_Temperature :			q = PhysicalRange::Temperature; return true;
		case InitialCond::IT_RelativeHumidity :		q = PhysicalRange::RelativeHumidity; return true;
		case InitialCond::IT_MoistureMass :			q = PhysicalRange::MoistureContent; return true;
		case InitialCond::IT_MoistureContent :		q = PhysicalRange::VolumetricMoistureContent; return true;
		default :									return false;
	}
}

} // namespace


KorInitialConditionEditDialog::KorInitialConditionEditDialog(QWidget * parent) :
	KorBasicEditDialog(parent),
	m_ui(new Ui::KorInitialConditionEditDialog)
{
	m_ui->setupUi(this);
	{
		const QSignalBlocker blocker(m_ui->comboBoxType);
		for (int t = 0; t < InitialCond::NUM_IT; ++t)
			m_ui->comboBoxType->addItem(QString("%1 [%2]").arg(KeywordListQt::description(TypeCategory, t),
				QString::fromLatin1(KORVINA::KeywordList::Keyword(TypeCategory, t))));
	}
	m_ui->lineEditValue->setup(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max(),
		tr("A number is required, typed with a decimal point (for example 20.5)."), false, false);
	// a reference typed into is judged and stored as typed, even when it reads as shown
	connect(m_ui->lineEditReference, &QLineEdit::textChanged, this, [this] { m_referenceTyped = true; });
}


KorInitialConditionEditDialog::~KorInitialConditionEditDialog() {
	delete m_ui;
}


bool KorInitialConditionEditDialog::edit(InitialCond & initialCond, int index) {
	m_initialCond = &initialCond;
	m_index = index;
	m_ui->lineEditName->setText(QString::fromStdString(initialCond.m_name));

	const int type = initialCond.m_type < InitialCond::NUM_IT ? static_cast<int>(initialCond.m_type) : 0;
	{
		const QSignalBlocker blocker(m_ui->comboBoxType);
		m_ui->comboBoxType->setCurrentIndex(type);
		on_comboBoxType_currentIndexChanged(type);
	}

	// a value stored in a unit that does not fit the type opens as an empty field; one that fits
	// shows in the fewest digits whose number, taken in the field's unit, gives the stored value back
	// (a value one step past a limit does not show as the limit, 19.7 C stored in K not as 19.69999999999999)
	const ZEK::Unit shownUnit = KorGuiUtils::toUnit(m_ui->labelUnit->text());
	m_ui->lineEditValue->setFromParameterOrClear(initialCond.m_value, shownUnit);
	if (!initialCond.m_value.name.empty() && initialCond.m_value.IO_unit.baseId() == shownUnit.baseId())
		showExactly(m_ui->lineEditValue, initialCond.m_value.get_value(shownUnit),
			givesStoredValue(initialCond.m_value, shownUnit));
	m_ui->lineEditValue->isValid();
	m_shownValue = m_ui->lineEditValue->text();

	// a stored molality shows as the solver reads it; a text it reads as no number shows as it is
	const QString reference = QString::fromStdString(initialCond.m_reference);
	double molality = 0;
	const bool isNumber = readStoredMolality(initialCond.m_reference, molality);
	const QString shownReference = isNumber ? molalityText(molality) : reference;
	m_ui->lineEditReference->setText(shownReference);
	m_shownReference = shownReference;
	m_referenceTyped = false;

	const bool accepted = Panelo::Dialogs::exec(*this) == QDialog::Accepted;
	if (accepted)
		initialCond = resultRecord();
	m_initialCond = nullptr;
	return accepted;
}


bool KorInitialConditionEditDialog::valueKeptAsStored() const {
	// a value of a unit that does not fit the type showed as an empty field: it is not kept
	return m_initialCond != nullptr && !m_initialCond->m_value.name.empty()
		&& m_initialCond->m_type == m_ui->comboBoxType->currentIndex()
		&& m_initialCond->m_value.IO_unit.baseId() == KorGuiUtils::toUnit(m_ui->labelUnit->text()).baseId()
		&& m_ui->lineEditValue->text() == m_shownValue;
}


InitialCond KorInitialConditionEditDialog::resultRecord() const {
	InitialCond result = m_initialCond != nullptr ? *m_initialCond : InitialCond();
	const InitialCond::condition_t storedType = result.m_type;
	result.m_name = KorIDName::fromTyped(m_ui->lineEditName->text()).toStdString();
	result.m_type = static_cast<InitialCond::condition_t>(m_ui->comboBoxType->currentIndex());
	if (!valueKeptAsStored())
		result.m_value.set("Value", m_ui->lineEditValue->m_lastValidValue, KorGuiUtils::toUnit(m_ui->labelUnit->text()));
	if (m_ui->lineEditReference->isEnabled()) {
		const QString text = m_ui->lineEditReference->text().trimmed();
		if (m_referenceTyped || text != m_shownReference.trimmed()) {
			bool ok = false;
			const double value = KorGuiUtils::toDouble(text, &ok);
			result.m_reference = ok ? typedMolalityText(text, value) : text.toStdString();
		}
	}
	else if (result.m_type != storedType)
		result.m_reference.clear();
	return result;
}


void KorInitialConditionEditDialog::accept() {
	const auto taken = [this](const QString & name) {
		return KorIDName::isTaken(name, KorProjectHandler::instance()->project().m_conditions.m_initialConditions, m_index);
	};
	if (!KorIDName::accept(this, m_ui->lineEditName, taken, KorIDName::Highlight::Focus))
		return;
	// a value left as it was is judged as stored; one typed into as typed, in the unit shown,
	// by the physical range of its quantity first (the box names the typed value and the range)
	if (!valueKeptAsStored()) {
		if (!checkInput(m_ui->lineEditValue))
			return;
		KORVINA::PhysicalRange::Quantity quantity;
		if (rangeOf(m_ui->comboBoxType->currentIndex(), quantity)
			&& !checkRange(m_ui->lineEditValue, KorGuiUtils::toUnit(m_ui->labelUnit->text()), quantity))
			return;
	}
	// the solver's own check of the condition as OK stores it
	try {
		resultRecord().checkParameters();
	}
	catch (ZEK::Exception & ex) {
		const QString cause = QString::fromStdString(ex.messageStack().empty() ? std::string(ex.what())
			: ex.messageStack().front().m_message);
		Panelo::Dialogs::critical(this, tr("Input error"), tr("Invalid initial value.") + "\n" + cause);
		m_ui->lineEditValue->selectAll();
		m_ui->lineEditValue->setFocus();
		return;
	}

	if (m_ui->lineEditReference->isEnabled()) {
		const int type = m_ui->comboBoxType->currentIndex();
		QString message;
		if (isSolutionType(type)) {
			// the reference left as shown is judged as stored, a typed one may follow the desktop's
			// number format (it is stored with a decimal point)
			bool ok = false;
			double molality = 0;
			const bool stored = m_initialCond != nullptr && !m_referenceTyped
				&& m_ui->lineEditReference->text() == m_shownReference;
			const std::string judged = stored ? m_initialCond->m_reference
				: pointMolality(m_ui->lineEditReference->text());
			// a number a double cannot hold is out of range, typed or stored alike
			const std::string rangeProblem = molalityRangeProblem(judged);
			if (stored)
				ok = readStoredMolality(m_initialCond->m_reference, molality);
			else
				molality = KorGuiUtils::toDouble(m_ui->lineEditReference->text(), &ok);
			if (!rangeProblem.empty()) {
				message = tr("The molality '%1' is out of range: %2").arg(m_ui->lineEditReference->text().trimmed(),
					QString::fromStdString(rangeProblem));
			}
			else if (!ok || !std::isfinite(molality) || molality < 0)
				message = tr("Invalid format or value for solution concentration, expected 0 or positive number.");
		}
		else if (type == InitialCond::IT_SaltMass && m_ui->lineEditReference->text().trimmed().isEmpty()) {
			message = tr("Expected crystalline salt species name.");
		}
		if (!message.isEmpty()) {
			Panelo::Dialogs::critical(this, tr("Input error"), message);
			m_ui->lineEditReference->selectAll();
			m_ui->lineEditReference->setFocus();
			return;
		}
	}
	QDialog::accept();
}


void KorInitialConditionEditDialog::on_comboBoxType_currentIndexChanged(int index) {
	if (index < 0)
		return;
	const ZEK::Unit unit(KORVINA::KeywordList::Unit(TypeCategory, index));
	m_ui->labelUnit->setText(QString::fromStdString(unit.name()));

	if (isSolutionType(index)) {
		m_ui->labelReference->setText(tr("Molality of solution:"));
		m_ui->labelReference->setEnabled(true);
		m_ui->lineEditReference->setEnabled(true);
		m_ui->lineEditReference->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
		m_ui->labelSolutionUnit->setVisible(true);
		m_ui->labelSolutionUnit->setEnabled(true);
	}
	else if (index == InitialCond::IT_SaltMass) {
		m_ui->labelReference->setText(tr("Salt:"));
		m_ui->labelReference->setEnabled(true);
		m_ui->lineEditReference->setEnabled(true);
		m_ui->lineEditReference->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
		m_ui->labelSolutionUnit->setVisible(false);
	}
	else {
		m_ui->labelReference->setEnabled(false);
		m_ui->lineEditReference->setEnabled(false);
		m_ui->labelSolutionUnit->setEnabled(false);
	}
}
