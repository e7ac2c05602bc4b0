/*
 * Presents the data of a climate loader as an editable table with a time column and nine component
 * columns. The model works directly on the loader set by setClimateData and keeps no copy of the
 * values. With time points in the loader the rows follow them and the times can be edited; without
 * them the table has a fixed number of hourly rows whose times are computed. Edits go through
 * setData or, for whole blocks, setValues; both let the loader check its data before views are
 * told, because the header colours and tool tips come from that check.
 */
#include "WTXGUI/ClimateDataTableModel.h"

#include <algorithm>

#include <QColor>

#include <Panelo/NumberLocale.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Time.h>

namespace WTXGUI {

namespace {

/*! Plausible ranges of the nine components, for colouring only. */
const double DISPLAY_RANGE[9][2] = {
	{ -100, 100 }, { 0, 100 }, { 0, 1500 }, { 0, 1500 }, { 0, 360 }, { 0, 120 }, { 0, 1500 }, { 0, 200000 }, { 0, 10000 }
};

const QColor LIGHT_GREY(224, 224, 224);
const QColor DARK_GREY(80, 80, 80);

const double MISSING = WTX::ClimateDataLoader::MISSING_VALUE;

} // namespace

ClimateDataTableModel::ClimateDataTableModel(QObject * parent) :
	QAbstractTableModel(parent),
	m_timeUnit("h")
{
	// The position in this list is the table column. Column 0 is the time, so component c of the
	// loader has its caption at c + 1.
	m_headers << tr("Date/Time") << tr("Temperature [C]") << tr("RelativeHumidity [%]")
			  << tr("DirectRadiationNormal [W/m2]") << tr("DiffuseRadiationHorizontal [W/m2]")
			  << tr("WindDirection [Deg]") << tr("WindVelocity [m/s]")
			  << tr("LongWaveCounterRadiation [W/m2]") << tr("AirPressure [Pa]") << tr("Rain [l/m2h]");
}

// Row count, values and headers may all change with the loader, hence the full reset. The loader
// has to stay alive as long as it is set here; nullptr gives an empty table.
void ClimateDataTableModel::setClimateData(WTX::ClimateDataLoader * loader) {
	beginResetModel();
	m_climateDataLoader = loader;
	endResetModel();
}

bool ClimateDataTableModel::hasTimePoints() const {
	return m_climateDataLoader != nullptr && !m_climateDataLoader->m_dataTimePoints.empty();
}

// A start year of 0 is replaced by 2007, a year of 365 days. timeText and setData must use the
// same year, otherwise a displayed time would not read back as the same number of seconds.
int ClimateDataTableModel::referenceYear() const {
	if (m_climateDataLoader == nullptr || m_climateDataLoader->m_startYear == 0)
		return 2007;
	return m_climateDataLoader->m_startYear;
}

// A valid parent has no rows, since a table has no child items. The other methods call this
// without an argument to get the limit for row indexes.
int ClimateDataTableModel::rowCount(const QModelIndex & parent) const {
	if (parent.isValid() || m_climateDataLoader == nullptr)
		return 0;
	if (hasTimePoints())
		return static_cast<int>(m_climateDataLoader->m_dataTimePoints.size());
	return static_cast<int>(WTX::ClimateDataLoader::HOURS_PER_YEAR);
}

int ClimateDataTableModel::columnCount(const QModelIndex & parent) const {
	return parent.isValid() ? 0 : 10;
}

// Seconds since the start of the reference year; the row must be valid. Without time points a row
// stands for the end of its hour: row 0 gives 3600 (01:00 on 1 January), row 23 gives 86400
// (midnight to 2 January).
double ClimateDataTableModel::rowSeconds(int row) const {
	if (hasTimePoints())
		return m_climateDataLoader->m_dataTimePoints[static_cast<size_t>(row)];
	return (row + 1) * 3600.0;
}

QString ClimateDataTableModel::timeText(int row) const {
	const ZEK::Time t(referenceYear(), rowSeconds(row));
	return QString::fromStdString(t.toFullDateTimeString('.'));
}

QVariant ClimateDataTableModel::data(const QModelIndex & index, int role) const {
	if (!index.isValid() || m_climateDataLoader == nullptr || index.row() >= rowCount())
		return QVariant();
	const int row = index.row();
	const WTX::ClimateDataLoader & d = *m_climateDataLoader;
	if (index.column() == 0) {
		switch (role) {
			case Qt::DisplayRole:
			case Qt::EditRole:
				return timeText(row);
			case Qt::TextAlignmentRole:
				return int(Qt::AlignLeft | Qt::AlignVCenter);
			case Qt::BackgroundRole:
				// The grey background marks computed times, which flags does not offer for
				// editing.
				if (!hasTimePoints())
					return LIGHT_GREY;
				return QVariant();
			case Qt::ForegroundRole:
				// Marks a time that lies before the one above it, for example 7200 after 10800.
				// Equal times are not coloured, and row 0 has no predecessor to compare with.
				if (hasTimePoints() && row > 0 && d.m_dataTimePoints[static_cast<size_t>(row)] < d.m_dataTimePoints[static_cast<size_t>(row - 1)])
					return QColor(Qt::red);
				return QVariant();
			default:
				return QVariant();
		}
	}
	if (role == Qt::TextAlignmentRole)
		return int(Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter);
	const int comp = index.column() - 1;
	const std::vector<double> & series = d.m_data[static_cast<size_t>(comp)];
	// a component shorter than the table has no value in this row: the cell stays empty
	if (static_cast<size_t>(row) >= series.size())
		return QVariant();
	const double v = series[static_cast<size_t>(row)];
	// An exact comparison is right here, because the marker is stored as a constant and not
	// calculated.
	const bool missing = (v == MISSING);
	switch (role) {
		case Qt::DisplayRole:
			if (missing)
				return QStringLiteral("---");
			// The cell shows two decimals, the editor six significant digits: 12.3456 is displayed
			// as 12.35 but edited as 12.3456.
			return Panelo::numberLocale().toString(v, 'f', 2);
		case Qt::EditRole:
			if (missing)
				return QStringLiteral("0");
			return Panelo::numberLocale().toString(v, 'g', 6);
		case Qt::ForegroundRole:
			// Has to come before the range test, so that the marker is not judged as if it were a
			// measured value.
			if (missing)
				return LIGHT_GREY;
			if (v < DISPLAY_RANGE[comp][0] || v > DISPLAY_RANGE[comp][1])
				return QColor(Qt::red);
			return QVariant();
		default:
			return QVariant();
	}
}

// Returns false and leaves the data untouched if the text cannot be read or the cell has no stored
// value to replace.
bool ClimateDataTableModel::setData(const QModelIndex & index, const QVariant & value, int role) {
	if (!index.isValid() || m_climateDataLoader == nullptr || index.row() >= rowCount())
		return false;
	WTX::ClimateDataLoader & d = *m_climateDataLoader;
	const size_t row = static_cast<size_t>(index.row());
	if (index.column() == 0) {
		if (!hasTimePoints())
			return false;
		const ZEK::Time t = ZEK::Time::fromDateTimeString(value.toString().toStdString());
		if (!t.isValid())
			return false;
		// Times are stored as seconds from the start of the reference year, so 02:00 on 1 January
		// becomes 7200.
		d.m_dataTimePoints[row] = ZEK::Time(referenceYear(), 0).secondsTo(t);
		d.checkDataQuality();
		emit dataChanged(index, index);
		emit headerDataChanged(Qt::Horizontal, 0, 9);
		return true;
	}
	if (role != Qt::EditRole)
		return false;
	std::vector<double> & series = d.m_data[static_cast<size_t>(index.column() - 1)];
	if (row >= series.size())
		return false;
	bool ok = false;
	// "nan" and "inf" are no climate values
	const double v = Panelo::localeToDouble(Panelo::numberLocale(), value.toString().trimmed(), ok);
	if (!ok)
		return false;
	series[row] = v;
	// The check must precede the signals, because headerData answers from the status fields of the
	// loader.
	d.checkDataQuality();
	emit dataChanged(index, index);
	emit headerDataChanged(Qt::Horizontal, index.column(), index.column());
	return true;
}

// The component status is a set of bits, tested in order of weight: no data first, then values out
// of range, then missing values. If the last two apply together, the tool tip names the first
// value out of range.
QVariant ClimateDataTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
	if (m_climateDataLoader == nullptr)
		return QVariant();
	if (orientation == Qt::Vertical) {
		if (role == Qt::DisplayRole)
			return QString("%1").arg(section);
		return QVariant();
	}
	if (section < 0 || section > 9)
		return QVariant();
	const WTX::ClimateDataLoader & d = *m_climateDataLoader;
	if (section == 0) {
		if (role == Qt::DisplayRole)
			return m_headers[0];
		if (role == Qt::ForegroundRole && !d.checkForMonotonicTimePoints())
			return QColor(Qt::red);
		return QVariant();
	}
	const size_t comp = static_cast<size_t>(section - 1);
	const int s = d.m_dataStatus[comp];
	switch (role) {
		case Qt::DisplayRole:
			return m_headers[section];
		case Qt::ToolTipRole:
			if (s == 0 || (s & WTX::ClimateDataLoader::DS_NoData))
				return QVariant();
			// The loader counts from 0, the message from 1: index 0 is reported as row #1.
			if (s & WTX::ClimateDataLoader::DS_OutOfRange)
				return tr("Invalid value found in row #%1").arg(d.m_firstOutOfRangeIndex[comp] + 1);
			if (s & WTX::ClimateDataLoader::DS_Missing)
				return tr("A value is missing in row #%1").arg(d.m_firstMissingIndex[comp] + 1);
			return QVariant();
		case Qt::ForegroundRole:
			if (s == 0)
				return QVariant();
			if (s & WTX::ClimateDataLoader::DS_NoData)
				return DARK_GREY;
			return QColor(Qt::red);
		default:
			return QVariant();
	}
}

bool ClimateDataTableModel::removeRows(int row, int count, const QModelIndex & parent) {
	if (m_climateDataLoader == nullptr || parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
		return false;
	// Qt expects the last row included: row 10 with count 3 announces rows 10 to 12.
	beginRemoveRows(parent, row, row + count - 1);
	WTX::ClimateDataLoader & d = *m_climateDataLoader;
	// Both ends are cut to the length of the series, as a component may be shorter than the table.
	// Removing rows 10 to 12 takes one value from a series of 11 and none from a series of 5.
	auto eraseRows = [row, count](std::vector<double> & v) {
		const size_t first = std::min(v.size(), static_cast<size_t>(row));
		const size_t last = std::min(v.size(), static_cast<size_t>(row + count));
		v.erase(v.begin() + static_cast<std::ptrdiff_t>(first), v.begin() + static_cast<std::ptrdiff_t>(last));
	};
	if (hasTimePoints())
		eraseRows(d.m_dataTimePoints);
	for (std::vector<double> & comp : d.m_data)
		eraseRows(comp);
	endRemoveRows();
	return true;
}

Qt::ItemFlags ClimateDataTableModel::flags(const QModelIndex & index) const {
	if (!index.isValid())
		return Qt::NoItemFlags;
	if (index.column() == 0 && !hasTimePoints())
		return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
	// Matches setData, which refuses a row beyond the end of the component.
	if (index.column() > 0 && m_climateDataLoader != nullptr
		&& static_cast<size_t>(index.row()) >= m_climateDataLoader->m_data[static_cast<size_t>(index.column() - 1)].size())
	{
		return Qt::ItemIsSelectable | Qt::ItemIsEnabled; // no value to edit in this row
	}
	return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

// Writes a block of values whose upper left cell is given by startRow and startColumn. All changes
// are made on copies, which replace the loader's data at the end.
void ClimateDataTableModel::setValues(unsigned int startRow, unsigned int startColumn, const ValueTable & values) {
	if (m_climateDataLoader == nullptr)
		return;
	WTX::ClimateDataLoader & d = *m_climateDataLoader;
	beginResetModel();
	std::array<std::vector<double>, WTX::ClimateDataLoader::NUM_CLIMATE_COMPONENTS> comps = d.m_data;
	std::vector<double> timePoints = d.m_dataTimePoints;
	const size_t r0 = startRow;
	const size_t rows = std::min<size_t>(values.m_rows, values.m_values.size());
	size_t rowLimit = static_cast<size_t>(rowCount());
	const bool timeColumn = (startColumn == 0 && !timePoints.empty());
	// A block that starts in the time column may lengthen the table: five rows pasted at row 8 of
	// 10 give 13 rows, with new cells marked missing. In other cases rows past the end are
	// dropped, so two of the five would be written.
	if (timeColumn) {
		if (r0 + rows >= timePoints.size()) {
			timePoints.resize(r0 + rows, MISSING);
			for (std::vector<double> & c : comps)
				c.resize(r0 + rows, MISSING);
		}
		for (size_t i = 0; i < rows; ++i)
			if (!values.m_values[i].empty())
				timePoints[r0 + i] = values.m_values[i][0];
		rowLimit = timePoints.size();
	}
	for (unsigned int j = 0; j < values.m_cols; ++j) {
		// Component index for block column j. With startColumn 0 the first block column gives -1,
		// the time, which was handled above; indexes above 8 lie to the right of the table.
		const int k = static_cast<int>(startColumn) - 1 + static_cast<int>(j);
		if (k < 0 || k > 8)
			continue;
		std::vector<double> & comp = comps[static_cast<size_t>(k)];
		// a component shorter than the table is completed with missing values before it is written
		if (comp.size() < rowLimit)
			comp.resize(rowLimit, MISSING);
		for (size_t i = 0; i < rows && r0 + i < rowLimit; ++i)
			if (j < values.m_values[i].size())
				comp[r0 + i] = values.m_values[i][j];
	}
	d.m_data = comps;
	d.m_dataTimePoints = timePoints;
	// Runs before the reset ends, since views then ask for the headers again.
	d.checkDataQuality();
	endResetModel();
}

} // namespace WTXGUI
