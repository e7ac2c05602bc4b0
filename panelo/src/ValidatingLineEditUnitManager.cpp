#include "Panelo/ValidatingLineEditUnitManager.h"

#include <ZEK/Exception.h>

#include "Panelo/ValidatingLineEditUnit.h"

namespace Panelo {

ValidatingLineEditUnitManager::ValidatingLineEditUnitManager(QObject * parent) :
	QObject(parent)
{
}

void ValidatingLineEditUnitManager::registerEdit(ValidatingLineEditUnit * edit) {
	m_edits.insert(edit);
	connect(edit, &ValidatingLineEditUnit::unregister, this, &ValidatingLineEditUnitManager::unregisterEdit,
		Qt::UniqueConnection);
}

void ValidatingLineEditUnitManager::unregisterEdit(Panelo::ValidatingLineEditUnit * edit) {
	m_edits.remove(edit);
}

void ValidatingLineEditUnitManager::changeUnits(const ZEK::Unit & unit) {
	try {
		for (ValidatingLineEditUnit * edit : m_edits)
			edit->changeUnit(unit);
	}
	catch (ZEK::Exception &) {
		// an edit of another kind of quantity keeps its unit, and so do the ones after it
	}
}

} // namespace Panelo
