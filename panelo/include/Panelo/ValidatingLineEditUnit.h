#ifndef Panelo_ValidatingLineEditUnitH
#define Panelo_ValidatingLineEditUnitH

#include <QWidget>

#include <ZEK/Unit.h>

#include "Panelo/ValidatingInputBase.h"

class QHBoxLayout;
class QLabel;

namespace ZEK {
	class Parameter;
}

namespace Panelo {

class ValidatingLineEdit;

/*! A validating line edit with a label naming its unit; the shown number follows a unit change. */
class ValidatingLineEditUnit : public QWidget, public ValidatingInputBase {
	Q_OBJECT
public:
	explicit ValidatingLineEditUnit(QWidget * parent = nullptr);
	/*! Tells the manager first, so that it never holds a destroyed edit. */
	~ValidatingLineEditUnit() override;

	ValidatingLineEdit * lineEdit() const { return m_lineEdit; }

	bool isValid();
	void setReadOnly(bool readOnly);
	void setText(const QString & text);

	/*! Shows the parameter in the current unit; throws when the units cannot be related. */
	void setFromParameter(const ZEK::Parameter & p);
	/*! Sets the unit, then the validation settings of the line edit. */
	void setup(const ZEK::Unit & unit, double minVal, double maxVal, const QString & toolTip,
		bool minInclusive = false, bool maxInclusive = false);
	/*! The content in the current unit; an empty parameter for an empty text or no number. */
	ZEK::Parameter toParameter(const std::string & parameterName) const;
	/*! The last valid value in the target unit (the current unit for the undefined unit);
		throws when the units cannot be related. */
	double value(const ZEK::Unit & targetUnit) const;

	const ZEK::Unit & currentUnit() const { return m_currentUnit; }

signals:
	void editingFinishedSuccessfully();
	void unregister(Panelo::ValidatingLineEditUnit * myself);

public slots:
	/*! Converts the shown number into the unit and relabels; throws when the units cannot be
		related, leaving unit, label and text unchanged. */
	void changeUnit(const ZEK::Unit & unit);

private:
	QHBoxLayout *			m_horizontalLayout;
	ValidatingLineEdit *	m_lineEdit;
	QLabel *				m_labelUnit;
	ZEK::Unit				m_currentUnit;
};

} // namespace Panelo

Q_DECLARE_METATYPE(Panelo::ValidatingLineEditUnit *)

#endif // Panelo_ValidatingLineEditUnitH
