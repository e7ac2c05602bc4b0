#ifndef Panelo_ValueInputComboBoxH
#define Panelo_ValueInputComboBoxH

#include <QComboBox>

#include "Panelo/ValidatingInputBase.h"

namespace ZEK {
	class Parameter;
}

namespace Panelo {

/*! An editable combo box for a number that is typed or picked from preset entries (each with
	its number as user-role data), validated like the validating line edit. */
class ValueInputComboBox : public QComboBox, public ValidatingInputBase {
	Q_OBJECT
public:
	explicit ValueInputComboBox(QWidget * parent = nullptr);

	/*! True when the current text holds an acceptable value. */
	bool isValid();
	/*! Why the text is not taken, with the box's tool tip; empty for an acceptable text and for
		a disabled box. */
	QString refusal();
	/*! The number of the current text; 0 when it is no number. */
	double value() const;
	/*! Shows the number in the default locale without emitting signals. */
	void setValue(double val);
	/*! Shows the parameter's value in the named unit, the default value for an empty parameter,
		or the stored base-unit value when the unit does not fit. */
	void setFromParameter(const ZEK::Parameter & p, const QString & unitName, double defaultValue);
	/*! Range check with an error box; a disabled box passes. */
	bool checkValue(double minVal, double maxVal, bool minInclusive, bool maxInclusive, const QString & errorMsg);

	void setEnabled(bool enabled);

	bool eventFilter(QObject * watched, QEvent * event) override;

protected:
	/*! Updates the colour when the box is enabled or disabled on any road (its parent too). */
	void changeEvent(QEvent * event) override;

public:

signals:
	/*! Editing finished (Return or leaving the field) with an acceptable value that the user typed
		or picked from the list since the text was last set or reported; leaving the field without
		an edit reports nothing. */
	void editingFinishedSuccessfully();

public slots:
	/*! Sets the text without emitting signals and updates the appearance. */
	void setCurrentText(const QString & text);

private slots:
	void onEditingFinished();
	void onCurrentTextChanged(const QString & text);
	void onActivated(int index);

private:
	/*! Base colour and tool tip for the current text and enabled state. */
	void updateColour();

	bool	m_keyActivation = false;
	/*! True while the colour is being set (its own palette change is no news). */
	bool	m_updatingColour = false;
};

} // namespace Panelo

#endif // Panelo_ValueInputComboBoxH
