#ifndef Panelo_ConstructionMarkedAreaH
#define Panelo_ConstructionMarkedAreaH

#include <QBrush>
#include <QPen>

namespace Panelo {

/*! A cross-hatched area of a construction drawing, in metres from the first layer's outer face. */
struct ConstructionMarkedArea {
	double	m_from = 0;
	double	m_to = 0;
	QPen	m_pen;
	QBrush	m_brush;

	/*! The area is drawn for 0 <= from < to. */
	bool isDrawn() const { return m_from >= 0 && m_from < m_to; }
};

} // namespace Panelo

#endif // Panelo_ConstructionMarkedAreaH
