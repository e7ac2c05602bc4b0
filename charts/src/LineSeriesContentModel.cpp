/*
 * Stores line chart data sets in three parallel vectors: x values in their own unit, the same x
 * values converted for the x axis, and y values in the unit of the y axis they belong to. The
 * chart reads the last two through raw pointers from xValues and yValues, so updates overwrite
 * existing arrays where the length allows. Adding a set picks its y axis by unit, and changing an
 * axis unit or date-time setting reconverts all sets or is refused as a whole. Each structural
 * change updates all three vectors between a begin and an end call.
 */
#include "GRAFO/LineSeriesContentModel.h"

#include "GRAFO/SeriesPalette.h"

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/UnitList.h>

#include <algorithm>

namespace GRAFO {

namespace {

/*! Copies the values into the existing storage (same count), so that pointers into it stay valid. */
void copyValuesInPlace(const ZEK::UnitVector & from, ZEK::UnitVector & to) {
	// Equal lengths reuse the buffer. With another length the vector may reallocate, and pointers
	// obtained earlier from xValues or yValues must be fetched again.
	if (to.m_data.size() == from.m_data.size())
		std::copy(from.m_data.begin(), from.m_data.end(), to.m_data.begin());
	else
		to.m_data = from.m_data;
	to.m_unit = from.m_unit;
}

/*! Converts a fixed range limit between units; false when the units cannot be related. */
bool convertLimit(const ZEK::Unit & from, const ZEK::Unit & to, double & value) {
	// Any exception counts as unrelated units; the caller must then discard value.
	try {
		ZEK::UnitList::instance().convert(from.id(), to.id(), value);
		return true;
	}
	catch (...) {
		return false;
	}
}

} // namespace


LineSeriesContentModel::LineSeriesContentModel(QObject * parent) :
	AbstractLineSeriesModel(parent)
{
}


LineSeriesContentModel::~LineSeriesContentModel() = default;


void LineSeriesContentModel::checkLengths(const ZEK::UnitVector & xValues, const ZEK::UnitVector & yValues,
	const char * location)
{
	if (xValues.m_data.size() != yValues.m_data.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Mismatching data set sizes: %1 x values but %2 y values.")
			.arg(xValues.m_data.size()).arg(yValues.m_data.size()), location);
}


void LineSeriesContentModel::convertedXValues(const ZEK::UnitVector & xValues, ZEK::UnitVector & target) const {
	const AxisProperties & xAxis = m_axisProperties[XAxis];
	// Empty input returns here still carrying its source unit, not the axis unit.
	target = xValues;
	if (xValues.m_data.empty())
		return;
	if (xAxis.m_dateTimeEnabled) {
		// Date-time axes count milliseconds since the epoch. With a zero of 1970-01-02 00:00, an x
		// of 2 s becomes 2000 ms, plus 86400000, giving 86402000.
		target.convert(ZEK::Unit("ms"));
		QDateTime zero = axisData(XAxis, AxisDateTimeZero).toDateTime();
		// Keeps the clock reading but declares it UTC, so the local time zone does not shift the
		// offset.
		zero.setTimeSpec(Qt::UTC);
		const double offset = static_cast<double>(zero.toMSecsSinceEpoch());
		if (offset != 0.0)
			for (double & v : target.m_data)
				v += offset;
	}
	else if (xAxis.m_unit.id() != 0) {
		// An axis without a unit (id 0) skips this and shows the values in their source unit.
		target.convert(xAxis.m_unit);
	}
}


void LineSeriesContentModel::convertXValues(unsigned int index) {
	try {
		// Converting into a temporary means that a throw leaves the display array untouched.
		ZEK::UnitVector converted;
		convertedXValues(*m_xValues[index], converted);
		copyValuesInPlace(converted, *m_xValuesConverted[index]);
	}
	catch (...) {
		// the display values stay as they are
	}
}


void LineSeriesContentModel::addDataSet(const ZEK::UnitVector & xValues, const ZEK::UnitVector & yValues,
	const QString & name)
{
	const char * const FUNC_ID = "[LineSeriesContentModel::addDataSet]";
	if (xValues.m_unit.id() == 0)
		throw ZEK::Exception("Undefined x-unit in xvalues vector.", FUNC_ID);
	if (yValues.m_unit.id() == 0)
		throw ZEK::Exception("Undefined y-unit in yvalues vector.", FUNC_ID);
	checkLengths(xValues, yValues, FUNC_ID);

	const bool dateTime = m_axisProperties[XAxis].m_dateTimeEnabled;
	// A date-time axis is measured in ms whatever its stored unit. Otherwise an axis without a
	// unit adopts the one of the incoming values.
	ZEK::Unit xUnit = dateTime ? ZEK::Unit("ms") : m_axisProperties[XAxis].m_unit;
	ZEK::Unit leftUnit = m_axisProperties[YAxis].m_unit;
	ZEK::Unit rightUnit = m_axisProperties[Y2Axis].m_unit;

	if (xUnit.id() != 0 && xUnit.baseId() != xValues.m_unit.baseId())
		throw ZEK::Exception(ZEK::MessageFormatter("Incompatible x units: x-value unit = %1, x-axis unit = %2")
			.arg(xValues.m_unit.name()).arg(xUnit.name()), FUNC_ID);
	if (xUnit.id() == 0)
		xUnit = xValues.m_unit;

	// The left axis is preferred if it has no unit yet or one with the same base. Otherwise the
	// right axis is tried by the same rule. With the left axis in a length unit and the right one
	// still without unit, pressure values go right and set its unit; a later temperature set fits
	// neither and throws.
	bool leftAxis = true;
	if (leftUnit.id() == 0)
		leftUnit = yValues.m_unit;
	else if (leftUnit.baseId() != yValues.m_unit.baseId()) {
		leftAxis = false;
		if (rightUnit.id() == 0)
			rightUnit = yValues.m_unit;
		else if (rightUnit.baseId() != yValues.m_unit.baseId())
			throw ZEK::Exception(ZEK::MessageFormatter("Incompatible y unit: y-value unit = %1 cannot be converted "
				"to either of the left y axis (unit = %2) or right y axis (unit = %3)")
				.arg(yValues.m_unit.name()).arg(leftUnit.name()).arg(rightUnit.name()), FUNC_ID);
	}

	// Convert copies first: a failing conversion leaves the model untouched.
	std::unique_ptr<ZEK::UnitVector> xCopy(new ZEK::UnitVector(xValues));
	std::unique_ptr<ZEK::UnitVector> xConverted(new ZEK::UnitVector(xValues));
	std::unique_ptr<ZEK::UnitVector> yCopy(new ZEK::UnitVector(yValues));
	if (dateTime)
		convertedXValues(xValues, *xConverted);
	else if (xUnit != xValues.m_unit)
		xConverted->convert(xUnit);
	// The y values are stored only in the axis unit; unlike x, no copy in the source unit is kept.
	const ZEK::Unit & yTarget = leftAxis ? leftUnit : rightUnit;
	if (yTarget != yValues.m_unit)
		yCopy->convert(yTarget);

	// The qualified calls bypass this class's setAxisData, which would reconvert the sets already
	// stored.
	AbstractCartesianChartModel::setAxisData(xUnit.id(), XAxis, AxisUnit);
	AbstractCartesianChartModel::setAxisData(leftUnit.id(), YAxis, AxisUnit);
	AbstractCartesianChartModel::setAxisData(rightUnit.id(), Y2Axis, AxisUnit);

	const int n = static_cast<int>(m_xValues.size());
	// The new set goes to the end, so existing indices stay valid.
	beginInsertSeries(n, n);
	m_xValues.push_back(std::move(xCopy));
	m_xValuesConverted.push_back(std::move(xConverted));
	m_yValues.push_back(std::move(yCopy));

	// Silences the single property changes while the insertion is still open. The former blocking
	// state is restored afterwards, so a caller that had already blocked signals keeps them
	// blocked.
	const bool wasBlocked = blockSignals(true);
	AbstractLineSeriesModel::setSeriesData(name, n, SeriesTitleText);
	AbstractLineSeriesModel::setSeriesData(leftAxis, n, SeriesLeftAxis);
	AbstractLineSeriesModel::setSeriesData(seriesColor(n), n, SeriesPenColor);
	AbstractLineSeriesModel::setSeriesData(0, n, SeriesLineStyle);
	blockSignals(wasBlocked);

	endInsertSeries();
}


void LineSeriesContentModel::removeDataSet(unsigned int index) {
	if (index >= m_xValues.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Series index %1 out of range [seriesCount=%2]")
			.arg(index).arg(m_xValues.size()), "[LineSeriesContentModel::removeDataSet]");
	beginRemoveSeries(static_cast<int>(index), static_cast<int>(index));
	m_xValues.erase(m_xValues.begin() + index);
	m_xValuesConverted.erase(m_xValuesConverted.begin() + index);
	m_yValues.erase(m_yValues.begin() + index);
	endRemoveSeries();
}


void LineSeriesContentModel::removeAllDataSets() {
	// Without this check an empty model would announce the removal of the range 0 to -1.
	if (m_xValues.empty())
		return;
	beginRemoveSeries(0, static_cast<int>(m_xValues.size()) - 1);
	m_xValues.clear();
	m_xValuesConverted.clear();
	m_yValues.clear();
	endRemoveSeries();
}


void LineSeriesContentModel::clear() {
	// Goes further than removeAllDataSets: cached data is cleared too, and the change is announced
	// as a model reset.
	beginResetModel();
	clearCachedData();
	m_xValues.clear();
	m_xValuesConverted.clear();
	m_yValues.clear();
	endResetModel();
}


void LineSeriesContentModel::setDataSetValues(unsigned int index, const ZEK::UnitVector & xValues,
	const ZEK::UnitVector & yValues)
{
	Q_ASSERT(index < m_xValues.size());
	if (index >= m_xValues.size())
		return;
	checkLengths(xValues, yValues, "[LineSeriesContentModel::setDataSetValues]");
	beginChangeSeries(static_cast<int>(index), static_cast<int>(index));
	// Only the numbers are taken and the units passed in are not read. The x values must be in the
	// set's stored x unit and the y values in the unit of its y axis.
	m_xValues[index]->m_data = xValues.m_data;
	// The unconverted values go in first as a fallback: if convertXValues fails, the display array
	// still has the new length and a unit that matches its numbers.
	m_xValuesConverted[index]->m_data = xValues.m_data;
	m_xValuesConverted[index]->m_unit = m_xValues[index]->m_unit;
	convertXValues(index);
	m_yValues[index]->m_data = yValues.m_data;
	endChangeSeries();
}


void LineSeriesContentModel::setDataSetYValues(unsigned int index, const std::vector<double> & yValues) {
	const char * const FUNC_ID = "[LineSeriesContentModel::setDataSetYValues]";
	if (index >= m_yValues.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Data set index %1 out of range (%2 data sets).")
			.arg(index).arg(m_yValues.size()), FUNC_ID);
	std::vector<double> & target = m_yValues[index]->m_data;
	// The x arrays are not touched here, so another length would break the pairing of x and y.
	if (yValues.size() != target.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Mismatching data set sizes: %1 y values given for %2 values.")
			.arg(yValues.size()).arg(target.size()), FUNC_ID);
	beginChangeSeries(static_cast<int>(index), static_cast<int>(index));
	// copied in place, so that the arrays handed to the chart stay where they are
	std::copy(yValues.begin(), yValues.end(), target.begin());
	endChangeSeries();
}


int LineSeriesContentModel::seriesCount() const {
	return static_cast<int>(m_xValues.size());
}


QVariant LineSeriesContentModel::seriesData(int seriesIndex, int role) const {
	Q_ASSERT(seriesIndex >= 0 && seriesIndex < seriesCount());
	// The size is derived from the stored data on each request, which is why setSeriesData refuses
	// this role.
	if (role == SeriesSize) {
		if (seriesIndex < 0 || seriesIndex >= seriesCount())
			return QVariant();
		return static_cast<int>(m_xValues[seriesIndex]->m_data.size());
	}
	return AbstractLineSeriesModel::seriesData(seriesIndex, role);
}


bool LineSeriesContentModel::setSeriesData(const QVariant & value, int seriesIndex, int role) {
	if (role == SeriesSize)
		return false;
	return AbstractLineSeriesModel::setSeriesData(value, seriesIndex, role);
}


bool LineSeriesContentModel::setAxisData(const QVariant & value, int axisPosition, int role) {
	// Only these roles alter how stored values are converted; other roles, and any role in a model
	// without data sets, go directly to the base class.
	const bool convertsData = role == AxisUnit || role == AxisDateTimeEnabled || role == AxisDateTimeZero;
	if (m_xValues.empty() || !convertsData)
		return AbstractCartesianChartModel::setAxisData(value, axisPosition, role);

	// The snapshot serves twice: for the rollback when a conversion fails, and as the source of
	// the old units when fixed ranges are converted.
	AxisProperties previous[NUM_AXIS_POSITIONS];
	for (int i = 0; i < NUM_AXIS_POSITIONS; ++i)
		previous[i] = m_axisProperties[i];
	// The new setting has to be stored before converting, because convertedXValues and the y
	// targets read m_axisProperties.
	const StoreResult res = storeAxisData(value, axisPosition, role);
	if (res == Refused)
		return false;
	if (res == Unchanged)
		return true;

	// Convert every series into copies first; refuse the change when one of them cannot follow.
	const std::size_t count = m_xValues.size();
	std::vector<ZEK::UnitVector> xConverted(count);
	std::vector<ZEK::UnitVector> yConverted(count);
	try {
		for (std::size_t i = 0; i < count; ++i) {
			// X starts again from the source values, so repeated unit changes do not add up
			// rounding errors. Y starts from the values last converted.
			convertedXValues(*m_xValues[i], xConverted[i]);
			yConverted[i] = *m_yValues[i];
			// A series without an entry in m_lineInformation counts as belonging to the left axis.
			const bool left = i < static_cast<std::size_t>(m_lineInformation.size()) ? m_lineInformation[int(i)].m_leftAxis
																					  : true;
			const ZEK::Unit & target = m_axisProperties[left ? YAxis : Y2Axis].m_unit;
			if (target.id() != 0)
				yConverted[i].convert(target);
		}
	}
	catch (...) {
		// No data set has been written at this point, so restoring the axis properties undoes the
		// whole change.
		for (int i = 0; i < NUM_AXIS_POSITIONS; ++i)
			m_axisProperties[i] = previous[i];
		return false;
	}
	// Nothing in this loop needs converting any more, and the lengths are unchanged, so the arrays
	// used by the chart stay in place.
	for (std::size_t i = 0; i < count; ++i) {
		copyValuesInPlace(xConverted[i], *m_xValuesConverted[i]);
		copyValuesInPlace(yConverted[i], *m_yValues[i]);
	}

	// Fixed ranges keep showing the same physical interval: convert them from the previous axis units.
	for (int pos = 0; pos < NUM_AXIS_POSITIONS; ++pos) {
		const AxisProperties & now = m_axisProperties[pos];
		const ZEK::Unit & from = previous[pos].m_unit;
		// Only a fixed range whose unit really changed needs converting: 0 to 2 in m becomes 0 to
		// 200 in cm.
		if (from.id() == 0 || now.m_unit.id() == 0 || now.m_autoscale || from == now.m_unit)
			continue;
		if (pos == XAxis && now.m_dateTimeEnabled)
			continue;
		// Both limits are converted as local copies, so a failure on either one leaves the range
		// as it was.
		double minimum = now.m_minimum;
		double maximum = now.m_maximum;
		if (!convertLimit(from, now.m_unit, minimum) || !convertLimit(from, now.m_unit, maximum))
			continue;
		// These roles do not convert data, so the nested call goes straight to the base class and
		// does not recurse into this block.
		setAxisData(minimum, pos, AxisMinimum);
		setAxisData(maximum, pos, AxisMaximum);
	}

	emit axisChanged(axisPosition, role);
	return true;
}


void LineSeriesContentModel::swapSeries(int first, int second) {
	const int count = seriesCount();
	Q_ASSERT(first >= 0 && first < count && second >= 0 && second < count);
	if (first < 0 || first >= count || second < 0 || second >= count || first == second)
		return;
	// The announced range runs from the smaller to the larger index and so includes the series in
	// between, although only the two ends change.
	beginChangeSeries(std::min(first, second), std::max(first, second));
	AbstractLineSeriesModel::swapSeries(first, second);
	// Swaps the pointers, not the numbers: arrays already handed out stay valid but now belong to
	// the other index.
	std::swap(m_xValues[first], m_xValues[second]);
	std::swap(m_xValuesConverted[first], m_xValuesConverted[second]);
	std::swap(m_yValues[first], m_yValues[second]);
	endChangeSeries();
}


const double * LineSeriesContentModel::xValues(unsigned int index) const {
	Q_ASSERT(index < m_xValuesConverted.size());
	if (index >= m_xValuesConverted.size())
		return nullptr;
	// Points into the model's own storage. It is good until the set is removed or its length
	// changes.
	return m_xValuesConverted[index]->m_data.data();
}


const double * LineSeriesContentModel::yValues(unsigned int index) const {
	Q_ASSERT(index < m_yValues.size());
	if (index >= m_yValues.size())
		return nullptr;
	return m_yValues[index]->m_data.data();
}

} // namespace GRAFO
