#ifndef KorBasicEditDialogH
#define KorBasicEditDialogH

#include <functional>

#include <QDialog>

#include <KORVINA/PhysicalRange.h>

namespace Panelo {
	class ValidatingLineEdit;
}

namespace ZEK {
	class Parameter;
	class Unit;
}

/*! The base of the condition editors: checks of numeric fields that name the fault in a message
	box and put the cursor into the faulty field. */
class KorBasicEditDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorBasicEditDialog(QWidget * parent);

	/*! True when the edit holds a valid value. Otherwise shows the edit's tool tip in a critical
		message box, selects the edit's text, focuses it and returns false. The enabled state
		of the edit does not matter. */
	bool checkInput(Panelo::ValidatingLineEdit * edit);
	/*! As checkInput(), with the text "A number is expected here." in place of the tool tip. */
	bool checkNumberInput(Panelo::ValidatingLineEdit * edit);

	/*! As checkInput(); the value, taken in unit, must also lie in the physical range of the
		quantity (the solver's rule). Otherwise the message box names the value and the rule. */
	bool checkRange(Panelo::ValidatingLineEdit * edit, const ZEK::Unit & unit, KORVINA::PhysicalRange::Quantity q);
	/*! The range check of a value computed from the edits (a sine wave's extremes, in unit); a
		refused value is named with the text what and the cursor goes into the edit. */
	bool checkRangeValue(Panelo::ValidatingLineEdit * edit, const QString & what, double value, const ZEK::Unit & unit,
		KORVINA::PhysicalRange::Quantity q);

	/*! The text naming a value (in unit) and the reason the quantity's range refuses it; empty
		for a value in range. */
	static QString rangeProblem(const QString & what, double value, const ZEK::Unit & unit,
		KORVINA::PhysicalRange::Quantity q);

	/*! Shows the number in the fewest digits (15 to 17) that read back as exactly this number, so
		that a stored value one step past a limit does not show as the limit and the largest
		number does not show as one above it. With readsAsStored, the fewest digits whose number
		it takes (a stored value converted into the field's unit: 19.7 C stored in K shows as 19.7,
		not as the 19.69999999999999 the conversion gives, when 19.7 C is the stored value). */
	static void showExactly(Panelo::ValidatingLineEdit * edit, double value,
							const std::function<bool(double)> & readsAsStored = nullptr);
	/*! For showExactly(): true for a number that, taken in unit, gives the stored parameter's value. */
	static std::function<bool(double)> givesStoredValue(const ZEK::Parameter & stored, const ZEK::Unit & unit);

private:
	/*! The common part of both checks. */
	bool checkEdit(Panelo::ValidatingLineEdit * edit, const QString & message);
};

#endif // KorBasicEditDialogH
