#ifndef GRAFO_LegendH
#define GRAFO_LegendH

#include <qwt_legend.h>
#include <qwt_plot.h>

namespace GRAFO {

/*! The legend beside the canvas; inserts itself into the plot at the given position. */
class Legend : public QwtLegend {
	Q_OBJECT
public:
	Legend(QwtPlot * parent, QwtPlot::LegendPosition position);

	void setLabelSpacing(int spacing);
	int labelSpacing() const { return m_labelSpacing; }
	void setMaxColumnCount(int n);

public slots:
	/*! Keeps the entries in the order the plot delivers them. */
	void sortLegend();

protected:
	QWidget * createWidget(const QwtLegendData & data) const override;

private:
	int m_labelSpacing = 5;
};

} // namespace GRAFO

#endif // GRAFO_LegendH
