/*
 * Finds the field condition in force at an element, reads the climate values it refers to and
 * gives write access to the model's own conditions.
 */
#include <KORVINA_MODEL/ActiveFieldCond.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/FieldCond.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Schedule.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

// The last assigned condition of the type whose schedule is active, or which has none, wins; null
// when there is none. Without a model, time 0 is used.
const KORVINA::FieldCond * activeFieldCond(const Element & element, int type) {
	const ModelImpl * model = currentModel();
	const double t = model != nullptr ? model->m_t : 0;
	for (auto it = element.m_fieldConds.rbegin(); it != element.m_fieldConds.rend(); ++it) {
		const KORVINA::FieldCond * fc = *it;
		if (fc->m_type != type)
			continue;
		if (fc->m_schedule == nullptr || fc->m_schedule->isActive(t))
			return fc;
	}
	return nullptr;
}


double fieldCondClimateValue(const KORVINA::FieldCond & fc, KORVINA::ClimateCond::condition_t type,
							 const char * modelName, const char * location)
{
	// The type indexes the array directly, so it must be a valid condition type.
	const KORVINA::ClimateCond * cc = fc.m_climateConds[type];
	if (cc == nullptr)
		throw ZEK::Exception(ZEK::MessageFormatter("Could not find climate condition with type '%1' in %3 source "
												   "model '%2'!")
							 .arg(KORVINA::KeywordList::Keyword("ClimateCond::condition_t", type))
							 .arg(fc.m_name).arg(modelName), location);
	return cc->m_currentValue;
}


KORVINA::FieldCond & modelFieldCond(const KORVINA::FieldCond & fc, const char * location) {
	ModelImpl * model = currentModel();
	if (model != nullptr) {
		// Compares addresses, not names or contents: a copy of a model condition is rejected with
		// an exception.
		for (KORVINA::FieldCond & own : model->m_project.m_conditions.m_fieldConditions)
			if (&own == &fc)
				return own;
	}
	throw ZEK::Exception(ZEK::MessageFormatter("Field condition '%1' is not a field condition of the model.")
						 .arg(fc.m_name), location);
}

} // namespace KORVINA_MODEL
