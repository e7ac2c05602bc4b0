#ifndef KorBoundaryConditionAbstractWidgetH
#define KorBoundaryConditionAbstractWidgetH

#include <string>
#include <vector>

#include <QMap>
#include <QWidget>

#include <KORVINA/BoundaryCond.h>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class KorCCSelectorWidget;

namespace Panelo {
	class ValidatingLineEdit;
	class ValueInputComboBox;
}

/*! Base of the kind pages of the boundary-condition editor. The editor drives every page through
	the four operations setKind(), setData(), checkData() and storeData(); the protected helpers
	label, switch, check and store the parameter rows of a page and keep its climate-condition
	selector up to date.
*/
class KorBoundaryConditionAbstractWidget : public QWidget {
	Q_OBJECT
public:
	explicit KorBoundaryConditionAbstractWidget(QWidget * parent = nullptr);

	/*! Shows and enables the rows of the given kind (a BoundaryCond::kind_t). */
	virtual void setKind(int kind) = 0;
	/*! Fills the page from the record and remembers its name. */
	virtual void setData(const KORVINA::BoundaryCond & bc) = 0;
	/*! Checks the entries in a fixed order; reports the first fault in a message box and
		returns false. */
	virtual bool checkData() = 0;
	/*! Writes the entries into the record: a copy of the record shown when type and kind are the
		ones it was stored with (what the page has no input for, or disables, stays as read), else
		a freshly reset one carrying name, type and kind. */
	virtual void storeData(KORVINA::BoundaryCond & bc) = 0;

protected:
	/*! True when the edit is disabled or valid; otherwise reports the fault, selects the text,
		focuses the edit and returns false. */
	bool checkLineEdit(Panelo::ValidatingLineEdit * edit);
	/*! As checkLineEdit() for a number combo box (its line edit gets text selection and focus). */
	bool checkComboBox(Panelo::ValueInputComboBox * combo);
	/*! The message for an input whose text is refused: an empty input of a stored record with a
		label in m_labels names that label, any other says the text is malformed or out of range. */
	QString refusalText(const QWidget * input, const QString & text) const;
	/*! Enables or disables the edit and the label entered for it in m_labels. */
	void setLineEditEnabled(Panelo::ValidatingLineEdit * edit, bool enabled);

	/*! Label "description [unit]:" of a BoundaryCond::para_t, tool tip the keyword. */
	void setParaLabel(QLabel * label, int para, const QString & unit);
	/*! Label "description:" of a BoundaryCond::intpara_t, tool tip the keyword. */
	void setIntParaLabel(QLabel * label, int intPara);

	/*! Remembers the record as handed to setData() and what each input of the page shows for it;
		every page calls it at the end of setData(). An input the user leaves as it was shown stores
		the parameter as it was read (its unit spelling and value); a parameter the stored record
		did not have is not added for it. */
	void rememberShownRecord(const KORVINA::BoundaryCond & bc);
	/*! The parameter for an input in the target unit: a value stored in the other spelling of the
		dimensionless unit ("---" or "%" for "-", "-" for "---") is given in the target unit, so that
		it shows; any other parameter is returned as it is. */
	static ZEK::Parameter inUnit(const ZEK::Parameter & p, const char * targetUnit);

	/*! Stores the spin box's value as parameter para in the named unit; a disabled box stores nothing. */
	void storeSpinBoxParameter(QDoubleSpinBox * spinBox, int para, const std::string & unit,
		KORVINA::BoundaryCond & bc) const;
	/*! Stores the edit's last valid value as parameter para in the named unit; a disabled edit
		stores nothing. */
	void storeLineEditParameter(Panelo::ValidatingLineEdit * edit, int para, const std::string & unit,
		KORVINA::BoundaryCond & bc) const;
	/*! Stores the combo box's number as parameter para in the named unit; a disabled box stores nothing. */
	void storeComboBoxParameter(Panelo::ValueInputComboBox * combo, int para, const std::string & unit,
		KORVINA::BoundaryCond & bc) const;

	/*! Appends the row of a climate-condition type (ClimateCond::condition_t) to the page's
		selector, labelled with the type's description, and remembers the row order. */
	void addClimateConditionRow(KorCCSelectorWidget * selector, int ccType);

	/*! Refreshes the selector after a climate condition of type ccType was created or edited:
		for a boundary condition that exists in the project only the row of ccType, else every
		row (each keeping its current choice). */
	void updateCCSelector(int ccType, const QString & newName, KorCCSelectorWidget * selector);

	/*! True when the project holds a boundary condition named bcName: the record shown is a stored
		one, not one being created. */
	static bool isInProject(const std::string & bcName);
	/*! True when bc is a stored record (see isInProject()) of the page's type. Such a record lacking
		a value the solver needs shows an empty field, which checkData() refuses; a new record, or a
		stored one of another type the user switches to, starts from the page's presets. */
	static bool isStoredRecord(const KORVINA::BoundaryCond & bc, int type);
	/*! Shows the parameter in the combo box in the named unit: the preset when the record lacks it,
		an empty text when it lacks it and is a stored record. */
	static void showComboBoxParameter(Panelo::ValueInputComboBox * combo, const ZEK::Parameter & p,
		const char * unit, double preset, bool storedRecord);

	/*! True when the input shows what it showed after setData() and the parameter was stored as
		read (or, for a stored record of the same type and kind without it, left out). */
	bool keepStored(const QWidget * input, int para, KORVINA::BoundaryCond & bc) const;

	/*! True when bc has the type and kind of the record shown and the input shows what it showed
		after setData(): what the input stands for is then kept as it was read. */
	bool shownAsRead(const QWidget * input, const KORVINA::BoundaryCond & bc) const;

	/*! Stores the check box as flag f: a box left as it was shown for a record of the same type and
		kind keeps the flag as read (stored on, stored off or not stored); otherwise a checked box sets
		the flag on and a cleared one leaves it out. */
	void storeCheckBoxFlag(const QCheckBox * box, int f, KORVINA::BoundaryCond & bc) const;

	/*! Input widget -> the label in front of it (both children of the page, not owned). */
	QMap<QWidget *, QLabel *>	m_labels;
	/*! Name of the boundary condition last passed to setData(). */
	std::string					m_bcName;
	/*! Condition types of the selector's rows, in the order they were added. */
	std::vector<int>			m_ccRowTypes;
	/*! The record last passed to setData() (see rememberShownRecord()). */
	KORVINA::BoundaryCond		m_shownRecord;
	/*! Input -> its text right after setData(). */
	QMap<const QWidget *, QString>	m_shownTexts;
};

#endif // KorBoundaryConditionAbstractWidgetH
