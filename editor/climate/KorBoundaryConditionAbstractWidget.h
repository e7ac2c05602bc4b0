#ifndef KorBoundaryConditionAbstractWidgetH
#define KorBoundaryConditionAbstractWidgetH

#include <string>
#include <vector>

#include <QMap>
#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class KorCCSelectorWidget;

namespace KORVINA {
	class BoundaryCond;
}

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
	/*! Writes the entries into the record (a freshly reset one carrying name, type and kind). */
	virtual void storeData(KORVINA::BoundaryCond & bc) = 0;

protected:
	/*! True when the edit is disabled or valid; otherwise reports the fault, selects the text,
		focuses the edit and returns false. */
	bool checkLineEdit(Panelo::ValidatingLineEdit * edit);
	/*! As checkLineEdit() for a number combo box (its line edit gets text selection and focus). */
	bool checkComboBox(Panelo::ValueInputComboBox * combo);
	/*! Enables or disables the edit and the label entered for it in m_labels. */
	void setLineEditEnabled(Panelo::ValidatingLineEdit * edit, bool enabled);

	/*! Label "description [unit]:" of a BoundaryCond::para_t, tool tip the keyword. */
	void setParaLabel(QLabel * label, int para, const QString & unit);
	/*! Label "description:" of a BoundaryCond::intpara_t, tool tip the keyword. */
	void setIntParaLabel(QLabel * label, int intPara);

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

	/*! Input widget -> the label in front of it (both children of the page, not owned). */
	QMap<QWidget *, QLabel *>	m_labels;
	/*! Name of the boundary condition last passed to setData(). */
	std::string					m_bcName;
	/*! Condition types of the selector's rows, in the order they were added. */
	std::vector<int>			m_ccRowTypes;
};

#endif // KorBoundaryConditionAbstractWidgetH
