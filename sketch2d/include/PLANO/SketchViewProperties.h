/*
 * A plain value type that bundles the visibility of each object kind with background and grid
 * settings, compared field by field.
 */
#ifndef PLANO_SketchViewPropertiesH
#define PLANO_SketchViewPropertiesH

#include <QColor>

#include <PLANO/ObjectVisibilities.h>

namespace PLANO {

/*! Object visibilities, background and grid of a sketch. */
struct SketchViewProperties {
	SketchViewProperties() {
		// State 2 is hidden: these three kinds stay hidden until their state is changed, while the
		// others keep the default 0, visible.
		m_objectVisibilities.m_initialConditions = 2;
		m_objectVisibilities.m_fieldConditions = 2;
		m_objectVisibilities.m_outputs = 2;
	}
	bool operator==(const SketchViewProperties & other) const {
		return m_objectVisibilities == other.m_objectVisibilities && m_backgroundColor == other.m_backgroundColor
			&& m_gridColor == other.m_gridColor && m_gridVisible == other.m_gridVisible;
	}

	ObjectVisibilities	m_objectVisibilities;
	QColor				m_backgroundColor = QColor(Qt::white);
	QColor				m_gridColor = QColor(Qt::gray);
	bool				m_gridVisible = false;
};

} // namespace PLANO

#endif // PLANO_SketchViewPropertiesH
