#ifndef GRAFO_AbstractCartesianChartModelH
#define GRAFO_AbstractCartesianChartModelH

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <ZEK/Unit.h>

#include "GRAFO/AbstractChartModel.h"
#include "GRAFO/Marker.h"

namespace GRAFO {

/*! A chart model with three axes (bottom x, left y, right y) and a list of markers.
	The chart has one grid: the grid pens of every axis position are those of the x axis record,
	while the grid visibility flags are per axis.
*/
class AbstractCartesianChartModel : public AbstractChartModel {
	Q_OBJECT
public:
	enum AxisPosition { XAxis = 0, YAxis, Y2Axis, NUM_AXIS_POSITIONS };

	/*! Role numbers of the axis properties. */
	enum AxisDataRole {
		AxisEnabled = 0,
		AxisTitle,
		AxisTitleText,
		AxisMaximum,
		AxisMinimum,
		AxisLogarithmic,
		AxisProportional,
		AxisAutoscale,
		AxisTitleFont,
		AxisLabelFont,
		AxisLabelHAlignment,
		AxisLabelVAlignment,
		AxisLabelRotation,
		AxisMaxMinorScale,
		AxisMaxMajorScale,
		AxisUnit,
		AxisGridVisible,
		AxisGridPen,
		AxisGridPenWidth,
		AxisGridPenColor,
		AxisMinorGridVisible,
		AxisMinorGridPen,
		AxisMinorGridPenWidth,
		AxisMinorGridPenColor,
		AxisTitleSpacing,
		AxisLabelSpacing,
		AxisDateTimeEnabled,
		AxisDateTimeZero,
		AxisDateTimeFormats,
		AxisSyncXAxis,
		NUM_AXIS_DATA_ROLES
	};

	/*! The properties of one axis. */
	struct AxisProperties {
		AxisProperties();
		bool		m_enabled = true;
		double		m_maximum = 0.0;
		double		m_minimum = 0.0;
		bool		m_logarithmic = false;
		bool		m_proportional = false;
		bool		m_autoscale = true;
		QFont		m_titleFont;
		/*! Raw title; "$unit" stands for the unit name. */
		QString		m_titleText;
		QFont		m_labelFont;
		/*! 0 left, 1 right, 2 centred. */
		int			m_labelHAlignment = 0;
		/*! 0 top, 1 bottom, 2 centred. */
		int			m_labelVAlignment = 2;
		double		m_labelRotation = 0.0;
		int			m_maxMinorScale = 5;
		int			m_maxMajorScale = 8;
		ZEK::Unit	m_unit;
		bool		m_gridVisible = true;
		QPen		m_gridPen;
		bool		m_minorGridVisible = true;
		QPen		m_minorGridPen;
		int			m_titleSpacing = 35;
		int			m_labelSpacing = 5;
		bool		m_dateTimeEnabled = false;
		QDateTime	m_dateTimeZero;
		int			m_dateTimeSpec = Qt::UTC;
		QStringList	m_dateTimeFormats;
		bool		m_syncXAxis = false;
	};

	/*! A record with the per-axis defaults of that position applied (labels aligned per axis,
		right axis disabled). */
	static AxisProperties defaultAxisProperties(int axisPosition);

	explicit AbstractCartesianChartModel(QObject * parent = nullptr);
	~AbstractCartesianChartModel() override;

	QVariant axisData(int axisPosition, int role) const override;
	/*! Stores an axis property; false for invalid positions and roles, the read-only title and
		unconvertible values; a change emits axisChanged(position, role) (a fixed-range limit only
		while autoscale is off). Throws ZEK::Exception for a unit id beyond the unit list. */
	bool setAxisData(const QVariant & value, int axisPosition, int role) override;
	int markerCount() const override;
	QVariant markerData(int markerIndex, int role) const override;
	bool setMarkerData(const QVariant & value, int markerIndex, int role) override;
	/*! Reads "AxisProperties" and "MarkerProperties", then the chart section. */
	void readXML(const TiXmlElement * element) override;
	/*! Appends "AxisProperties", "MarkerProperties" (when there are markers), then the chart section. */
	void writeXML(TiXmlElement * parent) const override;
	/*! Resets the chart properties and the three axes; markers stay. */
	void clearCachedData() override;

	virtual AxisProperties axisProperties(int axisPosition) const;
	virtual bool setAxisProperties(int axisPosition, const AxisProperties & properties);
	virtual void insertMarker(int markerIndex, const GRAFO::Marker & marker);
	virtual void removeMarker(int markerIndex);
	virtual void setMarker(int markerIndex, const GRAFO::Marker & marker);
	virtual void swapMarkers(int first, int second);

protected:
	/*! What storing an axis property did. */
	enum StoreResult {
		/*! Invalid position, role or value: nothing stored. */
		Refused,
		/*! The value equals the stored one. */
		Unchanged,
		/*! Stored and to be announced. */
		Stored,
		/*! Stored, not announced (a fixed-range limit while autoscale is on). */
		StoredQuietly
	};
	/*! Stores an axis property without any signal. */
	StoreResult storeAxisData(const QVariant & value, int axisPosition, int role);

	AxisProperties		m_axisProperties[NUM_AXIS_POSITIONS];

private:
	void readAxis(const TiXmlElement * axis);
	void writeAxis(TiXmlElement * section, int axisPosition) const;

	QList<Marker*>		m_markerProperties;
};

} // namespace GRAFO

#endif // GRAFO_AbstractCartesianChartModelH
