#ifndef PLANO_MarkedAreaH
#define PLANO_MarkedAreaH

#include <QString>

#include <PLANO/AreaStyle.h>

namespace PLANO {

/*! An extra area drawn in a report sketch with its own style. */
struct MarkedArea {
	QString		m_name;
	int			m_xStart = 0;
	int			m_yStart = 0;
	int			m_xEnd = 0;
	int			m_yEnd = 0;
	AreaStyle	m_style;
};

} // namespace PLANO

#endif // PLANO_MarkedAreaH
