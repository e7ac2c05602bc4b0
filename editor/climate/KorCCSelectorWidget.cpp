/*
 * Shows one row per climate quantity, each with a label, an editable combo box and a button, and
 * turns what the combo box holds into the reference text a project stores. Such a reference is the
 * name of a project condition, a constant with its unit, the location's own data or a condition
 * generated from an interface. The add methods must run first, since setting, reading and checking
 * find a row through the type registered there and do nothing for an unknown type. Filling a row
 * remembers the shown text with its stored reference, and an edit signal marks the row as typed;
 * reading and checking use both to leave an untouched reference exactly as it was stored. The
 * button opens the condition dialog and passes the result on as an undo command, followed by a
 * signal.
 */
#include "KorCCSelectorWidget.h"

#include <cmath>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QSignalBlocker>

#include <KORVINA/ClimateCond.h>
#include <KORVINA/ClimateModelDataBase.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/InterfaceModelKey.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/NumberLocale.h>
#include <ZEK/Conversion.h>
#include <ZEK/Parameter.h>

#include "KeywordListQt.h"
#include "KorClimateConditionEditDialog.h"
#include "KorGuiUtils.h"
#include "KorNameCompletion.h"
#include "KorProjectHandler.h"
#include "KorUndoAddListItem.h"
#include "KorUndoCommandBase.h"
#include "KorUndoModifyClimateCond.h"
#include "UniqueName.h"

using KORVINA::ClimateCond;

namespace {

// Category names for the keyword list. They are plain strings, so a misspelt one passes the
// compiler and shows up when the lookup runs.
const char * const CC_TYPES = "ClimateCond::condition_t";
const char * const ACC_TYPES = "FieldCond::additionalClimate_t";

/*! User-role data of the location entry and of the interface entries. */
const int LOCATION_ENTRY = -1;
// Both marks are negative because updateButtonText() tests for any value below 0, while entries
// without data read as 0 in currentEntryData().
const int INTERFACE_ENTRY = -2;

/*! The condition type that an additional climate type stands for. */
int mappedConditionType(int /*accType*/) {
	// the only additional climate type is the ambient temperature
	return ClimateCond::CT_Temperature;
}

/*! The climate conditions of the open project (an empty list without project). */
const std::vector<ClimateCond> & projectClimateConditions() {
	// Static, because the function returns a reference and the empty list has to outlive the call.
	static const std::vector<ClimateCond> none;
	KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler == nullptr || !handler->isValid())
		return none;
	// This refers into the project itself, not to a copy. Code that changes the list afterwards
	// has to copy what it needs first, as onPushButtonPressed() does with the condition it edits.
	return handler->project().m_conditions.m_climateConditions;
}

/*! The names of the climate conditions that the project's interfaces generate for the type. */
std::vector<std::string> generatedNames(int ccType) {
	std::vector<std::string> names;
	KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler == nullptr || !handler->isValid())
		return names;
	for (const KORVINA::Interface & iface : handler->project().m_conditions.m_interfaces) {
		// The names are computed anew on each call and so follow the current interfaces. An empty
		// name means that the interface generates nothing for this type, and it is skipped.
		const std::string name = KORVINA::ClimateModelDataBase::generatedClimateCondName(ccType,
			KORVINA::InterfaceModelKey(iface), iface.m_name);
		if (!name.empty())
			names.push_back(name);
	}
	return names;
}

/*! The position of the project climate condition with that name, -1 when there is none. */
int climateConditionIndex(const std::string & name) {
	const std::vector<ClimateCond> & list = projectClimateConditions();
	for (unsigned int i = 0; i < list.size(); ++i) {
		// The comparison is exact in case and blanks, and the first match wins if two conditions
		// share a name.
		if (list[i].m_name == name)
			return static_cast<int>(i);
	}
	return -1;
}

/*! The number of a typed constant with a decimal point, whatever the desktop's number format. */
QString pointNumber(const QString & typed) {
	QString digits = typed;
	digits.replace(Panelo::numberLocale().decimalPoint(), QLatin1Char('.'));
	return digits;
}

/*! The number of a typed constant as it is written: the digits typed (with a decimal point) when
	they read as the same value and are shorter than the shortest text that does ("1e-320" stays)
	or have no exponent where that text has one ("1000000" stays), else that text ("20.50" gives
	"20.5"). */
std::string constantNumberText(const QString & typed, double value) {
	const std::string shortest = ZEK::roundTripText(value);
	const QString digits = pointNumber(typed);
	bool ok = false;
	const double again = digits.toDouble(&ok);
	const bool exponentAdded = !digits.contains(QLatin1Char('e'), Qt::CaseInsensitive)
		&& shortest.find_first_of("eE") != std::string::npos;
	// The sign is compared separately because -0.0 == 0.0 holds, so "-0" could otherwise stand in
	// for 0. Reading the digits back guards against storing text that means another number than
	// the value that was checked.
	if (ok && again == value && std::signbit(again) == std::signbit(value)
		&& (digits.size() < static_cast<int>(shortest.size()) || exponentAdded))
	{
		return digits.toStdString();
	}
	return shortest;
}

/*! Why the first word of a constant is no number a double holds ("1e-400"), empty when it is
	one or no number at all. */
std::string numberProblem(const QString & constantText) {
	// The string is kept in a local because numberRangeProblem() gets two pointers into it, which
	// must stay valid during the call.
	const std::string number = constantText.simplified().section(QLatin1Char(' '), 0, 0).toStdString();
	return ZEK::numberRangeProblem(number.data(), number.data() + number.size());
}

/*! The user-role data of the combo's current entry (0 for entries without data). */
int currentEntryData(const QComboBox * combo) {
	// In an editable combo box the current index stays where it was while the user types, so this
	// data can belong to an entry whose text has since been changed. Callers that care compare the
	// text as well.
	const QVariant data = combo->currentData(Qt::UserRole);
	return data.isValid() ? data.toInt() : 0;
}

} // namespace


KorCCSelectorWidget::KorCCSelectorWidget(QWidget * parent) :
	QWidget(parent),
	m_layout(new QGridLayout(this))
{
	m_layout->setContentsMargins(0, 0, 0, 0);
	// The combo box column takes all extra width; labels and buttons keep their natural size.
	m_layout->setColumnStretch(1, 1);
	setLayout(m_layout);
}


// Nothing is deleted by hand: the row widgets and the edit dialog are children of this widget and
// go with it.
KorCCSelectorWidget::~KorCCSelectorWidget() {
}


QString KorCCSelectorWidget::placeholderText() {
	// The placeholder is recognised by its text, not by item data, so each comparison has to use
	// this function and trim both sides.
	return tr("<select or create new...>");
}


void KorCCSelectorWidget::addClimateCondition(int ccType, const QString & labelText) {
	const QString description = KeywordListQt::description(CC_TYPES, ccType);
	// appendRow() takes the new row number from the sizes of the two type lists, so the type is
	// pushed after the call. Pushing it first would leave a gap and store a wrong row.
	const int row = appendRow(labelText.isEmpty() ? description : labelText,
		QString("%1 [%2]").arg(description, QString::fromUtf8(KORVINA::KeywordList::Keyword(CC_TYPES, ccType))));
	m_ccTypes.push_back(ccType);
	m_rowOfCCType[ccType] = row;
}


void KorCCSelectorWidget::addAdditionalClimateCondition(int accType, const QString & labelText) {
	const QString description = KeywordListQt::description(ACC_TYPES, accType);
	const int row = appendRow(labelText.isEmpty() ? description : labelText,
		QString("%1 [%2]").arg(description, QString::fromUtf8(KORVINA::KeywordList::Keyword(ACC_TYPES, accType))));
	m_additionalCCTypes.push_back(accType);
	m_rowOfAdditionalCCType[accType] = row;
}


int KorCCSelectorWidget::appendRow(const QString & labelText, const QString & toolTip) {
	// Both kinds of rows share one grid and are numbered in the order they are added: after two
	// condition types and one additional type the next row is 3.
	const int row = static_cast<int>(m_ccTypes.size() + m_additionalCCTypes.size());
	QLabel * label = new QLabel(labelText, this);
	label->setToolTip(toolTip);
	QComboBox * combo = new QComboBox(this);
	combo->setEditable(true);
	KorNameCompletion::makeCaseSensitive(combo);
	QPushButton * button = new QPushButton(this);
	m_layout->addWidget(label, row, 0);
	m_layout->addWidget(combo, row, 1);
	m_layout->addWidget(button, row, 2);
	// The map is used in both directions: updateButtonText() looks up the button of a combo box,
	// onPushButtonPressed() the combo box of a button.
	m_buttons[combo] = button;
	// editTextChanged comes for typed text and for a chosen entry alike, so one slot covers both
	// ways of changing a row.
	connect(combo, &QComboBox::editTextChanged, this, &KorCCSelectorWidget::onComboBoxTextChanged);
	connect(button, &QPushButton::pressed, this, &KorCCSelectorWidget::onPushButtonPressed);
	return row;
}


QComboBox * KorCCSelectorWidget::comboBoxOfRow(int row) const {
	// Callers pass -1 for a type that has no row. The grid has no item there, so the result is
	// nullptr, which they treat as nothing to do.
	QLayoutItem * item = m_layout->itemAtPosition(row, 1);
	return item != nullptr ? qobject_cast<QComboBox *>(item->widget()) : nullptr;
}


void KorCCSelectorWidget::setClimateCondition(int ccType, const std::string & reference) {
	fillRow(m_rowOfCCType.value(ccType, -1), ccType, reference);
}


void KorCCSelectorWidget::setAdditionalClimateCondition(int accType, const std::string & reference) {
	fillRow(m_rowOfAdditionalCCType.value(accType, -1), mappedConditionType(accType), reference);
}


void KorCCSelectorWidget::fillRow(int row, int ccType, const std::string & reference) {
	QComboBox * combo = comboBoxOfRow(row);
	if (combo == nullptr)
		return;
	{
		// Without the blocker, filling the row would reach onComboBoxTextChanged() and mark it as
		// typed, and the stored reference would no longer be written back unchanged.
		const QSignalBlocker blocker(combo);
		combo->clear();
		// The first entry added to an empty combo box becomes current, so a row with an empty
		// reference shows the placeholder.
		combo->addItem(placeholderText());
		for (const ClimateCond & cc : projectClimateConditions()) {
			if (cc.m_type == ccType)
				combo->addItem(QString::fromStdString(cc.m_name));
		}
		const std::string locationReference = ClimateCond::locationDataName(static_cast<ClimateCond::condition_t>(ccType));
		int locationIndex = -1;
		if (!locationReference.empty()) {
			const QString text = tr("[Current location]::%1").arg(KeywordListQt::description(CC_TYPES, ccType));
			locationIndex = combo->count();
			combo->addItem(text, LOCATION_ENTRY);
			// The second role keeps the entry's text, so updateButtonText() can tell an entry left
			// as chosen from one the user has typed over.
			combo->setItemData(locationIndex, text, Qt::UserRole + 1);
		}
		for (const std::string & name : generatedNames(ccType)) {
			const QString text = QString::fromStdString(name);
			combo->addItem(text, INTERFACE_ENTRY);
			combo->setItemData(combo->count() - 1, text, Qt::UserRole + 1);
		}

		if (!reference.empty()) {
			const QString text = QString::fromStdString(reference);
			// The order matters. Entry texts are tried first, then the location reference, whose
			// stored form differs from the text shown for it. Everything else, such as a constant
			// or an unknown name, goes into the edit field while the placeholder stays the current
			// entry, so the row has no entry data and is read as free text.
			const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
			if (index >= 0)
				combo->setCurrentIndex(index);
			else if (locationIndex >= 0 && reference == locationReference)
				combo->setCurrentIndex(locationIndex);
			else
				combo->setEditText(text);
		}
		// The signals are still blocked here, so the button has to be updated directly.
		updateButtonText(combo);
	}
	// The shown text is kept beside the reference because the two can differ, as for the location
	// entry. Dropping the typed mark makes the row count as untouched again after each fill.
	m_shownReferences[row] = qMakePair(combo->currentText(), reference);
	m_typedRows.remove(row);
}


void KorCCSelectorWidget::climateCondition(int ccType, std::string & reference) const {
	readRow(m_rowOfCCType.value(ccType, -1), ccType, false, reference);
}


void KorCCSelectorWidget::additionalClimateCondition(int accType, std::string & reference) const {
	readRow(m_rowOfAdditionalCCType.value(accType, -1), mappedConditionType(accType), true, reference);
}


void KorCCSelectorWidget::readRow(int row, int ccType, bool additional, std::string & reference) const {
	const QComboBox * combo = comboBoxOfRow(row);
	// A missing or disabled row leaves the caller's reference unchanged. isEnabledTo(this) looks
	// at the row alone, so disabling the whole selector from outside does not stop its rows from
	// being read.
	if (combo == nullptr || !combo->isEnabledTo(this))
		return;
	// a reference left as shown is written back as it was read
	const auto shown = m_shownReferences.constFind(row);
	// All three conditions are needed: the row was filled, no edit signal came since, and the text
	// is still the same. A stored "20.50 C" then comes back as such instead of being rewritten to
	// "20.5 C".
	if (shown != m_shownReferences.constEnd() && !m_typedRows.contains(row) && shown.value().first == combo->currentText()) {
		reference = shown.value().second;
		return;
	}
	const QString text = combo->currentText().trimmed();
	const int data = currentEntryData(combo);
	if (data == LOCATION_ENTRY) {
		// If the user typed over the location entry, the index still points to it, so the text
		// decides: unchanged text gives the location reference, changed text is taken literally.
		if (combo->currentText() == combo->itemText(combo->currentIndex()))
			reference = ClimateCond::locationDataName(static_cast<ClimateCond::condition_t>(ccType));
		else
			reference = text.toStdString();
		return;
	}
	if (data == INTERFACE_ENTRY) {
		reference = text.toStdString();
		return;
	}
	ZEK::Parameter constant;
	if (additional) {
		// the text as typed, a constant's number with the decimal point the solver reads and
		// plain blanks (no no-break spaces) before its unit
		const QString number = text.section(QRegExp("\\s"), 0, 0);
		if (KorGuiUtils::parseParameter(text.simplified(), "cc", constant)) {
			// Where the decimal point is a comma, "20,50  C" splits into "20,50" and "  C" and is
			// returned as "20.50  C". The number of blanks and the digits stay as typed, unlike
			// for the condition types below.
			QString rest = text.mid(number.size());
			for (QChar & c : rest) {
				if (c.isSpace() && c != QLatin1Char('\t'))
					c = QLatin1Char(' ');
			}
			reference = (pointNumber(number) + rest).toStdString();
		}
		else
			reference = text.toStdString();
		return;
	}
	// any blanks between number and unit, as the project reader takes them
	const QString constantText = text.simplified();
	if (KorGuiUtils::parseParameter(constantText, "cc", constant)) {
		// the number with every digit typed, the decimal point whatever the locale
		const QString number = constantText.section(' ', 0, 0);
		// With a decimal comma "20,50 C" has the value 20.5. Its digits "20.50" are not shorter
		// than the shortest text "20.5", so "20.5 C" is stored.
		reference = constantNumberText(number, KorGuiUtils::toDouble(number)) + " " + constant.IO_unit.name();
	}
	else
		reference = text.toStdString();
	// A row left at the placeholder yields an empty reference, so that the translated prompt does
	// not end up in the project.
	if (QString::fromStdString(reference) == placeholderText().trimmed())
		reference.clear();
}


bool KorCCSelectorWidget::checkClimateCondition(int ccType) {
	return checkRow(m_rowOfCCType.value(ccType, -1), ccType, true);
}


bool KorCCSelectorWidget::checkAdditionalClimateCondition(int accType) {
	return checkRow(m_rowOfAdditionalCCType.value(accType, -1), mappedConditionType(accType), false);
}


bool KorCCSelectorWidget::checkOptionalClimateCondition(int ccType) {
	// Optional means that an empty text or the placeholder passes; any other content is checked
	// like that of a required row.
	return checkRow(m_rowOfCCType.value(ccType, -1), ccType, true, true);
}


QString KorCCSelectorWidget::rowName(int row) const {
	QLayoutItem * labelItem = m_layout->itemAtPosition(row, 0);
	const QLabel * label = labelItem != nullptr ? qobject_cast<const QLabel *>(labelItem->widget()) : nullptr;
	QString name = label != nullptr ? label->text().trimmed() : QString();
	// The name is quoted inside messages, where the colon of a form label would be out of place.
	if (name.endsWith(':'))
		name.chop(1);
	return name;
}


bool KorCCSelectorWidget::checkRow(int row, int ccType, bool wrongTypeFocus, bool optional) {
	QComboBox * combo = comboBoxOfRow(row);
	// A row that is absent or disabled counts as valid, matching readRow(), which does not read
	// it. After that the first failing test shows its message and ends the check, so the user sees
	// one problem at a time.
	if (combo == nullptr || !combo->isEnabledTo(this))
		return true;
	const QString title = tr("Invalid climate condition");
	const QString name = rowName(row);
	// Returns false in every case, so a test can report and leave in one statement. The flag
	// decides whether the text is selected and focused for correction.
	const auto fail = [&](const QString & message, bool focus) {
		Panelo::Dialogs::critical(this, title, message);
		if (focus) {
			if (combo->lineEdit() != nullptr)
				combo->lineEdit()->selectAll();
			combo->setFocus();
		}
		return false;
	};
	const auto failInRow = [&](const QString & message, bool focus) {
		return fail(tr("For '%1': %2").arg(name, message), focus);
	};

	// a reference left as shown is judged as the solver reads it, whatever the desktop's number
	// format; a typed one may follow the desktop's format, it is stored with a decimal point
	const auto shown = m_shownReferences.constFind(row);
	// An empty stored reference does not count as stored. The row shows the placeholder then and
	// has to pass the tests for required or optional rows below.
	const bool stored = shown != m_shownReferences.constEnd() && !m_typedRows.contains(row)
		&& shown.value().first == combo->currentText() && !shown.value().second.empty();

	const QString text = combo->currentText().trimmed();
	if (!stored) {
		if (optional && (text.isEmpty() || text == placeholderText().trimmed()))
			return true;
		if (text == placeholderText().trimmed())
			return failInRow(tr("A climate condition is required. Please select a climate condition or enter a constant value."), true);
	}
	const int data = currentEntryData(combo);
	if (data == LOCATION_ENTRY)
		return true;
	// a stored name is looked up exactly as written, as the solver does (blanks around it included)
	const std::string reference = stored ? shown.value().second : text.toStdString();
	if (data == INTERFACE_ENTRY) {
		// The names are generated again, so an entry chosen before its interface was renamed or
		// removed is rejected, as is one whose text was edited.
		for (const std::string & generated : generatedNames(ccType)) {
			if (generated == reference)
				return true;
		}
		return failInRow(tr("There is no such climate condition defined."), false);
	}
	// Names are tried before constants: a project condition called "20 C" is taken as that
	// condition and not as a temperature of 20 C.
	const int index = climateConditionIndex(reference);
	if (index >= 0) {
		if (projectClimateConditions()[static_cast<unsigned int>(index)].m_type == ccType)
			return true;
		return failInRow(tr("The selected climate condition definition does not have the correct condition type."),
			wrongTypeFocus);
	}
	ZEK::Parameter constant;
	std::string readProblem;
	bool parsed = false;
	if (stored) {
		// the solver's reading of a constant reference
		const char * keyword = KORVINA::KeywordList::Keyword("ClimateCond::kind_t", ClimateCond::CK_Constant);
		try {
			// The reader can fail by returning false or by throwing. Both end as not parsed, and
			// the text in readProblem, if there is one, is added to the message below.
			parsed = constant.set(keyword, shown.value().second, &readProblem);
		}
		catch (std::exception &) {
			parsed = false;
		}
	}
	else
		parsed = KorGuiUtils::parseParameter(text.simplified(), "cc", constant);
	// a number the solver cannot hold is out of range, not malformed
	const std::string numberRange = numberProblem(stored ? QString::fromStdString(shown.value().second)
		: pointNumber(text.simplified().section(QLatin1Char(' '), 0, 0)));
	if (!numberRange.empty()) {
		return fail(tr("The constant value '%1' for '%2' is out of range: %3").arg(text, name,
			QString::fromStdString(numberRange)), true);
	}
	if (!parsed) {
		QString message = tr("There is no such climate condition defined, or the parameter string has an invalid format "
			"(expected '<value> <unit>'). Possibly the entered unit is invalid/unknown.");
		if (!readProblem.empty())
			message += "\n" + QString::fromStdString(readProblem);
		return failInRow(message, true);
	}
	const ZEK::Unit requested(KORVINA::KeywordList::Unit(CC_TYPES, ccType));
	// Units are compared by their base, so any unit that converts to the requested one passes; the
	// message names the base unit.
	if (constant.IO_unit.baseId() != requested.baseId()) {
		return failInRow(tr("The unit '%1' entered for this constant climate condition parameter cannot be converted "
			"to the requested parameter unit '%2'.").arg(QString::fromStdString(constant.IO_unit.name()),
			QString::fromStdString(ZEK::Unit(requested.baseId()).name())), true);
	}
	// the range the solver holds a constant of the quantity to
	ClimateCond quantity;
	// The type is all that is set, so that the condition's own rule can judge the value for this
	// quantity.
	quantity.m_type = static_cast<ClimateCond::condition_t>(ccType);
	const std::string problem = quantity.physicalRangeProblem(constant.value);
	if (!problem.empty()) {
		return fail(tr("The constant value '%1' for '%2' is out of range: %3").arg(text, name,
			QString::fromStdString(problem)), true);
	}
	return true;
}


void KorCCSelectorWidget::setClimateConditionEnabled(int ccType, bool enabled) {
	const int row = m_rowOfCCType.value(ccType, -1);
	QComboBox * combo = comboBoxOfRow(row);
	if (combo == nullptr)
		return;
	// The combo box was found, and appendRow() fills all three columns together, so the label item
	// needs no test of its own.
	m_layout->itemAtPosition(row, 0)->widget()->setEnabled(enabled);
	combo->setEnabled(enabled);
	QPushButton * button = m_buttons.value(combo);
	const bool locationChosen = currentEntryData(combo) == LOCATION_ENTRY;
	// The location entry keeps its button disabled even in an enabled row, because there is no
	// project condition behind it to edit.
	button->setEnabled(enabled && !locationChosen);
}


void KorCCSelectorWidget::setClimateConditionVisible(int ccType, bool visible) {
	const int row = m_rowOfCCType.value(ccType, -1);
	for (int column = 0; column < 3; ++column) {
		QLayoutItem * item = m_layout->itemAtPosition(row, column);
		if (item == nullptr || item->widget() == nullptr)
			continue;
		item->widget()->setVisible(visible);
		// Hiding also disables, and this is what takes the row out of reading and checking, since
		// both test the enabled state and not the visibility. Showing the row enables all three
		// widgets again.
		item->widget()->setEnabled(visible);
	}
}


void KorCCSelectorWidget::updateButtonText(QComboBox * comboBox) {
	QPushButton * button = m_buttons.value(comboBox, nullptr);
	if (button == nullptr)
		return;
	const QString text = comboBox->currentText().trimmed();
	// A location or interface entry left as chosen cannot be edited here. Once its text is changed
	// the button is enabled again, unless the row itself is disabled.
	if (currentEntryData(comboBox) < 0 && comboBox->currentData(Qt::UserRole + 1).toString() == text)
		button->setEnabled(false);
	else if (comboBox->isEnabled())
		button->setEnabled(true);
	button->setText(climateConditionIndex(text.toStdString()) >= 0 ? tr("Edit...") : tr("Create new..."));
}


void KorCCSelectorWidget::onComboBoxTextChanged(const QString & /*text*/) {
	// The slot serves the combo boxes of all rows and finds the right one through sender(), so it
	// has to be reached through the signal and not by a direct call.
	QComboBox * combo = qobject_cast<QComboBox *>(sender());
	if (combo == nullptr)
		return;
	// from now on the row holds what the user typed or chose, even when it reads as shown
	const int index = m_layout->indexOf(combo);
	if (index >= 0) {
		int row = 0;
		int column = 0;
		int rowSpan = 0;
		int columnSpan = 0;
		m_layout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
		m_typedRows.insert(row);
	}
	updateButtonText(combo);
}


void KorCCSelectorWidget::onPushButtonPressed() {
	QPushButton * button = qobject_cast<QPushButton *>(sender());
	QComboBox * combo = m_buttons.key(button, nullptr);
	if (combo == nullptr)
		return;
	if (m_ccEditDialog == nullptr)
		m_ccEditDialog = new KorClimateConditionEditDialog(this);

	// NUM_CT and NUM_AC stand for "not found". Each combo box belongs to one row and thus to one
	// of the two maps, so one of the two values keeps its end mark.
	int ccType = ClimateCond::NUM_CT;
	for (auto it = m_rowOfCCType.constBegin(); it != m_rowOfCCType.constEnd(); ++it) {
		if (comboBoxOfRow(it.value()) == combo)
			ccType = it.key();
	}
	int accType = KORVINA::FieldCond::NUM_AC;
	for (auto it = m_rowOfAdditionalCCType.constBegin(); it != m_rowOfAdditionalCCType.constEnd(); ++it) {
		if (comboBoxOfRow(it.value()) == combo)
			accType = it.key();
	}
	const bool additional = accType != KORVINA::FieldCond::NUM_AC;
	const auto announce = [&](const ClimateCond & cc) {
		const QString name = QString::fromStdString(cc.m_name);
		if (additional)
			emit additionalClimateConditionEdited(accType, name);
		else
			emit climateConditionEdited(cc.m_type, name);
	};

	const QString text = combo->currentText().trimmed();
	const bool placeholder = text == placeholderText().trimmed();
	// The placeholder is never looked up as a name, even if a condition happened to be called like
	// that.
	const int index = placeholder ? -1 : climateConditionIndex(text.toStdString());
	if (index >= 0) {
		// A copy is edited, so the project stays untouched until the undo command is created, and
		// cancelling needs no restoring. The copy also stays usable for the signal, whatever the
		// command does to the list.
		ClimateCond cc = projectClimateConditions()[static_cast<unsigned int>(index)];
		if (!m_ccEditDialog->edit(cc, index))
			return;
		KorUndoModifyClimateCond::createUndoAction(static_cast<unsigned int>(index), cc);
		announce(cc);
		return;
	}

	ClimateCond cc;
	const std::vector<ClimateCond> & list = projectClimateConditions();
	// Text that names no condition becomes the suggested name of the new one; with the placeholder
	// a unique default name is made from the names in the list.
	cc.m_name = placeholder ? KORVINA::uniqueName(tr("New climate condition").toStdString(), list.data(),
		list.data() + list.size()) : text.toStdString();
	cc.m_type = static_cast<ClimateCond::condition_t>(additional ? mappedConditionType(accType) : ccType);
	// The index -1 tells the dialog that the condition is not in the project list yet.
	if (!m_ccEditDialog->edit(cc, -1))
		return;
	KorUndoCommandBase::push(new KorUndoAddListItem(tr("Created climate condition '%1'").arg(QString::fromStdString(cc.m_name)), cc));
	announce(cc);
}
