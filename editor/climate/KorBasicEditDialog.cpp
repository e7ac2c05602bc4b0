/*
 * Gives condition editors their field checks and an exact display of stored numbers. The checks
 * build on each other: validity of the text comes first through checkEdit(), then the range of the
 * value through rangeProblem(). A failed check reports one message, puts the focus into the field
 * and returns false, so a caller can stop at the first fault.
 */
#include "KorBasicEditDialog.h"

#include "KorExactValueText.h"

#include <ZEK/Exception.h>
#include <ZEK/Parameter.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

#include <Panelo/Dialogs.h>
#include <Panelo/NumberLocale.h>
#include <Panelo/ValidatingLineEdit.h>

KorBasicEditDialog::KorBasicEditDialog(QWidget * parent) :
	QDialog(parent)
{
}


void KorBasicEditDialog::showExactly(Panelo::ValidatingLineEdit * edit, double value,
									 const std::function<bool(double)> & readsAsStored)
{
	const KorExactValueText::ReadBackRule givesBack = KorExactValueText::givesBack(value);
	// Either rule is enough for a digit count to be taken. readsAsStored may be an empty function,
	// which must not be called, hence the test before it.
	const int digits = KorExactValueText::digits(value, [&](double read) {
		return givesBack(read) || (readsAsStored && readsAsStored(read));
	});
	// a number without such a text shows in all its digits
	edit->setText(KorExactValueText::text(value, digits > 0 ? digits : 17));
}


std::function<bool(double)> KorBasicEditDialog::givesStoredValue(const ZEK::Parameter & stored, const ZEK::Unit & unit) {
	// Name, value and unit are captured as copies, so the returned function stays usable after the
	// parameter and the unit are gone. The comparison is exact, without a tolerance.
	return [name = stored.name, value = stored.value, unit](double shown) {
		try {
			return ZEK::Parameter(name, shown, unit).value == value;
		}
		catch (ZEK::Exception &) {
			// A number that cannot form a parameter counts as not matching, so the search for
			// digits goes on.
			return false;
		}
	};
}


bool KorBasicEditDialog::checkInput(Panelo::ValidatingLineEdit * edit) {
	// a disabled edit shows no tool tip; its error text is then the one set up with its limits
	const QString message = edit->toolTip().isEmpty() ? edit->m_toolTip : edit->toolTip();
	return checkEdit(edit, message);
}


bool KorBasicEditDialog::checkNumberInput(Panelo::ValidatingLineEdit * edit) {
	return checkEdit(edit, tr("A number is expected here."));
}


bool KorBasicEditDialog::checkEdit(Panelo::ValidatingLineEdit * edit, const QString & message) {
	if (edit->isValid())
		return true;
	Panelo::Dialogs::critical(this, QString(), message);
	edit->selectAll();
	edit->setFocus();
	return false;
}


QString KorBasicEditDialog::rangeProblem(const QString & what, double value, const ZEK::Unit & unit,
	KORVINA::PhysicalRange::Quantity q)
{
	double base = value;
	// The range rule is applied to the value in the base unit, while the message keeps the value
	// and unit of the field.
	ZEK::UnitList::instance().convert(unit.id(), unit.baseId(), base);
	const std::string problem = KORVINA::PhysicalRange::problem(q, base);
	if (problem.empty())
		return QString();
	// the value in all its digits (the fewest that give it back) and the number format of the fields
	const QString number = Panelo::numberLocale().toString(value, 'g', QLocale::FloatingPointShortest);
	// The first arg() fills %1 to %3 in one pass; the second puts the reason into the remaining
	// %4.
	return tr("%1 %2 %3 is %4").arg(what, number, QString::fromStdString(unit.name()))
		.arg(QString::fromStdString(problem)).trimmed();
}


bool KorBasicEditDialog::checkRange(Panelo::ValidatingLineEdit * edit, const ZEK::Unit & unit,
	KORVINA::PhysicalRange::Quantity q)
{
	// Text that is no valid number is reported here, so parseValue() gets only valid input and the
	// user sees a single message.
	if (!checkInput(edit))
		return false;
	double value = 0;
	edit->parseValue(value);
	return checkRangeValue(edit, tr("The value"), value, unit, q);
}


bool KorBasicEditDialog::checkRangeValue(Panelo::ValidatingLineEdit * edit, const QString & what, double value,
	const ZEK::Unit & unit, KORVINA::PhysicalRange::Quantity q)
{
	// The value need not be the edit's own: it may be computed from several fields, and the edit
	// only receives the focus.
	const QString problem = rangeProblem(what, value, unit, q);
	if (problem.isEmpty())
		return true;
	Panelo::Dialogs::critical(this, tr("Input error"), problem);
	edit->selectAll();
	edit->setFocus();
	return false;
}
