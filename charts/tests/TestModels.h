/*
 * Supplies two small models with fixed data for chart tests, one for a colour grid and one for
 * bars. The constructors set the data and axis units, and seriesData answers by role number with
 * an empty QVariant for roles it does not list. Both models refuse changes through setSeriesData.
 */
#ifndef GRAFO_TESTS_TestModelsH
#define GRAFO_TESTS_TestModelsH

#include <QPair>
#include <QPen>

#include <vector>

#include "GRAFO/AbstractBarSeriesModel.h"
#include "GRAFO/AbstractColorGridSeriesModel.h"

/*! A colour-grid model of 3 x 2 cells with f = x + y. */
class TestColorGridModel : public GRAFO::AbstractColorGridSeriesModel {
public:
	// The series argument changes only the reported count; seriesData ignores the index, so all
	// series share the same data.
	explicit TestColorGridModel(int series = 1) : m_series(series) {
		m_xGrid = { 0, 1, 2, 3 };
		m_yGrid = { 0, 1, 2 };
		// The function is taken at the cell centres, with x running fastest: the first row is 1,
		// 2, 3 and the second 2, 3, 4.
		for (int r = 0; r < 2; ++r)
			for (int c = 0; c < 3; ++c)
				m_values.push_back(c + 0.5 + r + 0.5);
		setAxisData(ZEK::Unit("m").id(), XAxis, AxisUnit);
		setAxisData(ZEK::Unit("m").id(), YAxis, AxisUnit);
		setAxisData(ZEK::Unit("C").id(), Y2Axis, AxisUnit);
	}
	int seriesCount() const override { return m_series; }
	QVariant seriesData(int, int role) const override {
		switch (role) {
			// The variant carries a bare pointer into the model's vector, so it is valid only
			// while the model lives and the vector is not resized. The const_cast serves the void
			// pointer.
			case 0: return QVariant::fromValue(static_cast<void *>(const_cast<double *>(m_xGrid.data())));
			// The counts are written out by hand and must follow the constructor: 4 and 3 are the
			// sizes of the grid vectors, and 3 x 2 matches the 6 values.
			case 1: return 4u;
			case 2: return QVariant::fromValue(static_cast<void *>(const_cast<double *>(m_yGrid.data())));
			case 3: return 3u;
			case 4: return 3u;
			case 5: return 2u;
			case 6: return QVariant::fromValue(static_cast<void *>(const_cast<double *>(m_values.data())));
			case 7: return QVariant::fromValue(GRAFO::ColorMap());
			case 13: return QVariant::fromValue(Range(0.0, 5.0));
			case 14: return 0;
			case 15: return 3;
			case 16: return true;
			case 17: return true;
			case 18: return 1.0;
			case 19: return QPen(Qt::black);
			case 20: return 16u;
			default: return QVariant();
		}
	}
	bool setSeriesData(const QVariant &, int, int) override { return false; }

	int m_series;
	std::vector<double> m_xGrid, m_yGrid, m_values;
};


/*! Three positions with two bars each; no x unit. */
class TestBarModel : public GRAFO::AbstractBarSeriesModel {
public:
	TestBarModel() {
		// One entry for each bar, in step with the 2 that barCount() returns.
		m_barChartInformation.m_barSymbolInformations.append(BarSymbolInformation());
		m_barChartInformation.m_barSymbolInformations.append(BarSymbolInformation());
		setAxisData(ZEK::Unit("kg").id(), YAxis, AxisUnit);
	}
	int seriesCount() const override { return 1; }
	QVariant seriesData(int, int role) const override {
		switch (role) {
			case 0: return 3;
			case 2: return QString("Mass");
			default: return QVariant();
		}
	}
	bool setSeriesData(const QVariant &, int, int) override { return false; }
	int barCount() const override { return 2; }
	const double * samplePositions() const override { return m_positions; }
	// The index is a position from 0 to 2 and is not checked; the result points to that position's
	// two bar values, stored in the model itself.
	const double * sampleValues(int i) const override { return m_values[i]; }
	QStringList barLabels() const override { return { "A", "B", "C" }; }

	double m_positions[3] = { 0, 1, 2 };
	double m_values[3][2] = { { 1, 2 }, { 3, 4 }, { 2, 5 } };
};

#endif // GRAFO_TESTS_TestModelsH
