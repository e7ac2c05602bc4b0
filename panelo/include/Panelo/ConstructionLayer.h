#ifndef Panelo_ConstructionLayerH
#define Panelo_ConstructionLayerH

#include <QColor>
#include <QString>

namespace Panelo {

/*! One layer of a drawn construction. */
struct ConstructionLayer {
	/*! Width in metres. */
	double	m_width = 0;
	QString	m_name;
	QColor	m_color = Qt::green;
	int		m_materialIndex = -1;
	/*! Hatch type 0 to 7 of GraphicsRectItemWithHatch. */
	int		m_hatchingType = 0;
};

} // namespace Panelo

#endif // Panelo_ConstructionLayerH
