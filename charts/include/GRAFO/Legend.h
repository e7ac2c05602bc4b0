#ifndef GRAFO_LegendH
#define GRAFO_LegendH

#include <qwt_legend.h>
#include <qwt_plot.h>

class QwtLegendLabel;

namespace GRAFO {

/*! The legend beside the canvas; inserts itself into the plot at the given position. A row wider
	than the legend shows its title elided, its unit kept. */
class Legend : public QwtLegend {
	Q_OBJECT
public:
	Legend(QwtPlot * parent, QwtPlot::LegendPosition position);

	void setLabelSpacing(int spacing);
	int labelSpacing() const { return m_labelSpacing; }
	void setMaxColumnCount(int n);
	/*! The margin around each row's icon and text (Qwt's own by default), for rows close together. */
	void setRowMargin(int margin);

public slots:
	/*! Keeps the entries in the order the plot delivers them. */
	void sortLegend();

protected:
	QWidget * createWidget(const QwtLegendData & data) const override;
	void updateWidget(QWidget * widget, const QwtLegendData & data) override;
	void resizeEvent(QResizeEvent * event) override;

private:
	/*! Elides the titles of the rows wider than the legend (and shows the others whole). */
	void fitRows();
	/*! Elides one row's title for the legend's width. */
	void fitRow(QwtLegendLabel * label) const;

	int m_labelSpacing = 5;
	int m_rowMargin = -1;
};

} // namespace GRAFO

#endif // GRAFO_LegendH
