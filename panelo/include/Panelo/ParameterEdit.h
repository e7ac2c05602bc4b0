#ifndef Panelo_ParameterEditH
#define Panelo_ParameterEditH

#include <ZEK/Unit.h>

#include "Panelo/ValidatingLineEdit.h"

class QComboBox;

namespace ZEK {
	class Parameter;
}

namespace Panelo {

/*! Edits one parameter together with a unit combo box (its buddy), from which the user
	chooses the display unit; a unit change converts the shown number. */
class ParameterEdit : public ValidatingLineEdit {
	Q_OBJECT
public:
	explicit ParameterEdit(QWidget * parent = nullptr);

	/*! Validation settings and buddy in one call. */
	void setup(QComboBox * unitComboBuddy, const ZEK::Unit & unit, double minVal, double maxVal,
		const QString & toolTip, bool minInclusive = false, bool maxInclusive = false);
	/*! Installs the buddy (or none) and fills it with the units convertible to the unit. */
	void setUnitComboBuddy(QComboBox * unitComboBuddy, const ZEK::Unit & unit);
	/*! Selects the buddy item of the unit without signals; throws without buddy or item. */
	void setUnit(const ZEK::Unit & unit);
	/*! Shows the parameter in its input/output unit; problems with its unit empty the edit. */
	void setFromParameter(const ZEK::Parameter & p);
	/*! As setFromParameter() with the current unit first set to the unit. */
	void setFromParameterInUnit(const ZEK::Parameter & p, const ZEK::Unit & unit);
	/*! The content as parameter in the current unit; an empty parameter for an empty text. */
	ZEK::Parameter toParameter(const std::string & parameterName);

	void setEnabled(bool enabled);

	/*! The unit of the shown number. */
	const ZEK::Unit & currentUnit() const { return m_currentUnit; }

public slots:
	/*! Converts the shown number into the chosen unit. */
	void unitChanged(const QString & unitName);

private:
	/*! Shows p in its input/output unit, selecting that unit in the buddy. */
	void showParameter(const ZEK::Parameter & p);
	/*! Selects the last accepted buddy item again, without signals. */
	void restoreBuddySelection();

	QComboBox *	m_unitComboBuddy = nullptr;
	ZEK::Unit	m_currentUnit;
	/*! Buddy item of the last accepted unit selection. */
	int			m_buddyIndex = -1;
};

/*! Appends one item per unit convertible to the unit (text: name, user data: id). */
void populateUnitComboBox(QComboBox * combo, const ZEK::Unit & unit);

} // namespace Panelo

#endif // Panelo_ParameterEditH
