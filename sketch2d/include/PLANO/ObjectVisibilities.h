#ifndef PLANO_ObjectVisibilitiesH
#define PLANO_ObjectVisibilitiesH

#include <QMetaType>

namespace PLANO {

/*! Visibility states of the six kinds of sketch objects: 0 visible, 1 partly visible (greyed),
	2 hidden. */
struct ObjectVisibilities {
	bool operator==(const ObjectVisibilities & other) const {
		return m_materials == other.m_materials && m_interfaces == other.m_interfaces
			&& m_contactConditions == other.m_contactConditions && m_initialConditions == other.m_initialConditions
			&& m_fieldConditions == other.m_fieldConditions && m_outputs == other.m_outputs;
	}
	bool operator!=(const ObjectVisibilities & other) const { return !(*this == other); }

	int m_materials = 0;
	int m_interfaces = 0;
	int m_contactConditions = 0;
	int m_initialConditions = 0;
	int m_fieldConditions = 0;
	int m_outputs = 0;
};

} // namespace PLANO

Q_DECLARE_METATYPE(PLANO::ObjectVisibilities)

#endif // PLANO_ObjectVisibilitiesH
