#ifndef WTXGUI_ClimateDataTableModelH
#define WTXGUI_ClimateDataTableModelH

#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

#include <ZEK/Unit.h>

namespace WTX {
	class ClimateDataLoader;
}

namespace WTXGUI {

/*! One climate data set as a table: the date and time, then the nine climate components.

	Missing values (-9999) show "---" in light grey, values outside the column's plausible range
	are red, the header's tool tip names the first problem of a column. Edits and pasted blocks
	go straight into the loader and re-run its data check. The loader is not owned.
*/
class ClimateDataTableModel : public QAbstractTableModel {
	Q_OBJECT
public:
	/*! A pasted block of values, row-major. */
	struct ValueTable {
		std::vector<std::vector<double> >	m_values;
		unsigned int						m_rows = 0;
		unsigned int						m_cols = 0;
	};

	explicit ClimateDataTableModel(QObject * parent = nullptr);

	int rowCount(const QModelIndex & parent = QModelIndex()) const override;
	int columnCount(const QModelIndex & parent = QModelIndex()) const override;
	QVariant data(const QModelIndex & index, int role = Qt::DisplayRole) const override;
	bool setData(const QModelIndex & index, const QVariant & value, int role = Qt::EditRole) override;
	QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
	bool removeRows(int row, int count, const QModelIndex & parent = QModelIndex()) override;
	Qt::ItemFlags flags(const QModelIndex & index) const override;

	/*! Shows the loader's data (not owned; it must outlive its use here). */
	void setClimateData(WTX::ClimateDataLoader * loader);
	/*! The loader shown. */
	WTX::ClimateDataLoader * climateData() const { return m_climateDataLoader; }
	/*! Writes a pasted block at start row and start column (column 0 is the time column). */
	void setValues(unsigned int startRow, unsigned int startColumn, const ValueTable & values);
	/*! The reference year: the loader's start year, 2007 for a start year of 0. */
	int referenceYear() const;
	/*! True when the data carry explicit time points. */
	bool hasTimePoints() const;

	/*! Unit of pasted numeric time values. */
	ZEK::Unit		m_timeUnit;

private:
	/*! Seconds of the row from the start of the reference year. */
	double rowSeconds(int row) const;
	QString timeText(int row) const;

	WTX::ClimateDataLoader *	m_climateDataLoader = nullptr;
	QStringList					m_headers;
};

} // namespace WTXGUI

#endif // WTXGUI_ClimateDataTableModelH
