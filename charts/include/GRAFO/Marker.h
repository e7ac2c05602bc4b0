#ifndef GRAFO_MarkerH
#define GRAFO_MarkerH

#include <QFont>
#include <QMetaType>
#include <QPen>
#include <QString>

namespace GRAFO {

/*! A marker of a Cartesian chart: a horizontal or vertical line (or cross) with a label at a
	position in plot coordinates. Registered as the meta type "GRAFO::Marker".
*/
class Marker {
public:
	/*! Role numbers of the marker fields. */
	enum MarkerDataRole {
		MarkerObject = 0,
		MarkerType,
		MarkerXPos,
		MarkerXPosReadOnly,
		MarkerYPos,
		MarkerXAxisID,
		MarkerYAxisID,
		MarkerLabel,
		MarkerLabelFont,
		MarkerLabelAlignment,
		MarkerLabelAlignmentReadOnly,
		MarkerLabelOrientation,
		MarkerSpacing,
		MarkerPen,
		MarkerPenWidth,
		MarkerPenColor,
		MarkerZOrder,
		NUM_MARKER_DATA_ROLES
	};

	/*! Registers the meta type under the name "GRAFO::Marker" (done once, also by the chart models). */
	static int registerMetaType();

	bool operator==(const Marker & other) const;
	bool operator!=(const Marker & other) const { return !(*this == other); }

	/*! Line style: 0 none, 1 horizontal, 2 vertical, 3 cross. */
	int				m_markerType = 2;
	double			m_xPos = 0.0;
	double			m_yPos = 0.0;
	/*! Plot axis of the x position: 0 left y, 1 right y, 2 bottom x, 3 top x. */
	int				m_xAxisID = 2;
	/*! Plot axis of the y position (same numbering). */
	int				m_yAxisID = 0;
	QString			m_label;
	QFont			m_labelFont;
	/*! Qt::Alignment flags of the label; Qt::AlignLeft | Qt::AlignBottom by default. */
	unsigned int	m_labelAlignment = Qt::AlignLeft | Qt::AlignBottom;
	/*! Qt::Orientation of the label. */
	unsigned int	m_labelOrientation = Qt::Vertical;
	int				m_spacing = 8;
	QPen			m_pen;
	int				m_zOrder = 90;
};

} // namespace GRAFO

Q_DECLARE_METATYPE(GRAFO::Marker)

#endif // GRAFO_MarkerH
