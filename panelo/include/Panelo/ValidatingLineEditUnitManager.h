#ifndef Panelo_ValidatingLineEditUnitManagerH
#define Panelo_ValidatingLineEditUnitManagerH

#include <QObject>
#include <QSet>

#include <ZEK/Unit.h>

namespace Panelo {

class ValidatingLineEditUnit;

/*! Switches the unit of all registered unit-labelled edits together. */
class ValidatingLineEditUnitManager : public QObject {
	Q_OBJECT
public:
	explicit ValidatingLineEditUnitManager(QObject * parent = nullptr);

	/*! Adds the edit (once); it removes itself when destroyed. */
	void registerEdit(ValidatingLineEditUnit * edit);
	/*! Changes the unit of every registered edit; an edit that refuses the unit ends the pass. */
	void changeUnits(const ZEK::Unit & unit);

	const QSet<ValidatingLineEditUnit *> & edits() const { return m_edits; }

public slots:
	void unregisterEdit(Panelo::ValidatingLineEditUnit * edit);

private:
	QSet<ValidatingLineEditUnit *>	m_edits;
};

} // namespace Panelo

#endif // Panelo_ValidatingLineEditUnitManagerH
