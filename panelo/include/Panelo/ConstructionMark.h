#ifndef Panelo_ConstructionMarkH
#define Panelo_ConstructionMarkH

#include <QPen>
#include <QString>

namespace Panelo {

/*! A marked position in a construction drawing. */
struct ConstructionMark {
	/*! Metres from the first layer's outer face. */
	double	m_position = 0;
	/*! Its width is multiplied by the drawing scale. */
	QPen	m_pen;
	/*! Label; may be empty. */
	QString	m_text;
};

} // namespace Panelo

#endif // Panelo_ConstructionMarkH
