#ifndef KorInterfaceEditWidgetBaseH
#define KorInterfaceEditWidgetBaseH

#include <initializer_list>
#include <vector>

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace KORVINA {
	class Interface;
}

namespace Panelo {
	class ValidatingInputBase;
	class ValidatingLineEdit;
	class ValueInputComboBox;
}

namespace GRAFO {
	class Chart;
	class LineSeriesContentModel;
}

namespace Ui {
	class KorInterfaceEditWidgetBase;
}

/*! Base of every page of the interface editor and of every climate-model widget inside the
	indoor, outdoor and ground pages. The editor talks to a page through three operations:
	- populateUi() fills the page from the edited interface; it is called on every page, whatever
	  the interface's type, so a page must accept interfaces of any type;
	- storeInterface() writes what an interface of the page's type needs (parameters, flags,
	  selectors, boundary-condition references, FMU kind) into an interface that the editor has
	  cleared before;
	- checkInput() checks the entries; on a fault the page shows its own critical message box,
	  focuses the offending input and returns false.
*/
class KorInterfaceEditWidgetBase : public QWidget {
	Q_OBJECT
public:
	explicit KorInterfaceEditWidgetBase(QWidget * parent = nullptr);
	~KorInterfaceEditWidgetBase() override;

public slots:
	/*! Fills the page from the interface. The page may keep a pointer to it while the editor runs. */
	virtual void populateUi(const KORVINA::Interface & iface) = 0;
	/*! Writes the page's entries into the (cleared) interface. */
	virtual void storeInterface(KORVINA::Interface & iface) = 0;
	/*! True when every enabled input is valid; otherwise reports the first fault and returns false. */
	virtual bool checkInput() = 0;

	/*! Marks every number input inside root (line edits, value boxes and spin boxes) as showing a stored
		value (stored true) or a value of a new record; typing into one or picking an entry of a
		box marks it as typed. Connects the inputs on the first call. */
	static void markShownAsStored(QWidget & root, bool stored);
	/*! True for an input that its own rule judges: one of a new record, or one the user typed
		into. An input left as it showed a stored value is judged as stored, by the solver's
		check of the record (its field may well refuse a value the solver takes). */
	static bool judgedByField(const QWidget * input);
	/*! Marks the input as typed into: a value the program derives from typed inputs, or one set
		on the user's request, is judged by its field as the user's own. */
	static void markTyped(QWidget * input);
	/*! Marks the derived input as typed into when one of the inputs it is derived from is. */
	static void markDerived(QWidget * derived, std::initializer_list<const QWidget *> sources);
	/*! The number a number input (line edit or value box) holds when it is left as it shows value
		in its own format (see showValue(); a value box in 6 digits); NaN for a text that reads
		back as no number. */
	static double heldAfterShowing(const QWidget * input, double value);

	/*! Shows the number in the edit as its setValue() does, in more digits (up to 17) when the
		usual text would read back as no number (the largest number rounds up past the limit). */
	static void showValue(Panelo::ValidatingLineEdit * edit, double value);

	/*! Lets the editable box keep what the user types: no completion into an entry's text (a
		typed "1" stays 1, not "1.0 - horizontal surface/roof"), and no typed text added as an entry. */
	static void keepTypedText(QComboBox * box);

protected:
	/*! Shows the number in the box (6 digits) and keeps it in full while the box shows that text. */
	static void showNumber(Panelo::ValueInputComboBox * box, double value);
	/*! Forgets the number showNumber() kept. */
	static void forgetNumber(Panelo::ValueInputComboBox * box);
	/*! The number showNumber() kept while the box shows its text; otherwise the number of the text. */
	static double heldNumber(const Panelo::ValueInputComboBox * box);
	/*! Shows the number in the edit (see showValue()) and keeps it in full while the edit shows its text. */
	static void showNumber(Panelo::ValidatingLineEdit * edit, double value);
	/*! Forgets the number showNumber() kept. */
	static void forgetNumber(Panelo::ValidatingLineEdit * edit);
	/*! The number showNumber() kept while the edit shows its text; otherwise its last valid value. */
	static double heldNumber(const Panelo::ValidatingLineEdit * edit);

	/*! Tests the edits in the given order: the first that is enabled and not valid gets the focus
		and its text selected, a critical box "Input error" says "A valid numeric value is
		required.", and the result is false. Read-only and hidden edits take part while enabled;
		an edit left as it showed a stored value does not (see judgedByField()). */
	bool checkLineEdits(const std::vector<Panelo::ValidatingLineEdit *> & edits);
	/*! True when every enabled edit is valid; shows nothing (for previews drawn while the page
		may be hidden). */
	static bool lineEditsValid(const std::vector<Panelo::ValidatingLineEdit *> & edits);

	/*! True when the entry of the edit that has just ended is judged by what comes next, so that a
		bad entry gets one box: the edit still holds its window's focus (Return, which goes on to the
		dialog's OK, or a box that took the focus from the window) or the focus went to a push button
		(OK, Cancel and the conversion judge or drop the entries). False without an edit. */
	static bool judgedAfterEditEnd(const QLineEdit * ended);

	/*! The rule of an exchange coefficient or sd-value field, as the solver takes them: any finite
		number of 0 or more, without an upper limit. */
	static QString coefficientRule();
	/*! Sets the input up with the rule of an exchange coefficient. */
	static void setupCoefficient(Panelo::ValidatingInputBase & input);
	/*! Checks an enabled combo box by the rule of an exchange coefficient; a value outside shows
		the rule and returns false. */
	static bool checkCoefficient(Panelo::ValueInputComboBox * combo);
	/*! The range check of an enabled combo box that its own rule judges (see judgedByField());
		a value outside shows the message and returns false. */
	static bool checkBox(Panelo::ValueInputComboBox * combo, double minVal, double maxVal, bool minInclusive,
		bool maxInclusive, const QString & message);
	/*! Sets the box up with its range (both limits included) and rule, so that it marks a value
		beyond the range in the error colour, a stored one too, as the line edits do. */
	static void setupBox(Panelo::ValueInputComboBox * combo, double minVal, double maxVal, const QString & rule);
	/*! checkBox() by the box's own range and rule (see setupBox()). */
	static bool checkBox(Panelo::ValueInputComboBox * combo);

	/*! Shows the indoor heat and vapour transfer coefficients of the interface in the edits, the
		defaults (8 W/m2K, 2.5e-8 s/m) where it holds none or for no interface. */
	static void showIndoorCoefficients(const KORVINA::Interface * iface, Panelo::ValidatingLineEdit * heat,
		Panelo::ValidatingLineEdit * vapor);
	/*! Shows the relative humidity [%] of the ground capillary pressure [Pa] in the edit; for a
		pressure above the highest the ground model takes (a ground at or above saturation) the
		edit shows no humidity, which marks it as wanting one. */
	static void showGroundRelativeHumidity(Panelo::ValidatingLineEdit * edit, double capillaryPressure);
	/*! The text showValue() gives the edit for the number: in the edit's format, in full where that
		would show a number beyond the edit's range as one inside it or in more characters. */
	static QString shownText(const Panelo::ValidatingLineEdit & edit, double value);
	/*! True for a finite value inside the range of the input (its own check, without keeping the value). */
	static bool withinRange(const Panelo::ValidatingInputBase & input, double value);

	/*! Sets the interface parameter para (an Interface::para_t), named by its keyword, to the
		value given in the named unit. */
	static void setParameter(KORVINA::Interface & iface, int para, double value, const char * unit);
	/*! Sets the interface flag (an Interface::flag_t), named by its keyword, to the state. */
	static void setFlag(KORVINA::Interface & iface, int flag, bool state);
	/*! Names every one of the process flags (Interface::flag_t) as off when the interface holds
		none of them: a record without any of them reads as a new one, with every process on. */
	static void nameProcessesOffWhenNoneOn(KORVINA::Interface & iface, std::initializer_list<int> flags);

	/*! Styles a climate preview: chart title, axis titles "Time [d]" and "Temperature [°C]" in
		9 point bold, scale labels in 9 point, scales inside, legend inside the plot; attaches
		the model and switches the zoomer off (arrow cursor on the canvas). */
	static void setupTemperaturePreviewChart(GRAFO::Chart * chart, GRAFO::LineSeriesContentModel * model,
		const QString & title);

private:
	Ui::KorInterfaceEditWidgetBase *	m_ui;
};

#endif // KorInterfaceEditWidgetBaseH
