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
	/*! The rows that a legend above or below the plot keeps in view at the least: where the plot
		has no room for more, the others are reached with the legend's scroll bar. 0 (the default)
		keeps them all in view. */
	void setLeastRowsInView(int rows);
	int leastRowsInView() const { return m_leastRowsInView; }
	/*! The height of the legend at the given width with no more than leastRowsInView() rows in
		view (all of them if that is 0). */
	int leastHeightForWidth(int width) const;

public slots:
	/*! Keeps the entries in the order the plot delivers them. */
	void sortLegend();

protected:
	QWidget * createWidget(const QwtLegendData & data) const override;
	void updateWidget(QWidget * widget, const QwtLegendData & data) override;
	void resizeEvent(QResizeEvent * event) override;
	/*! Fits the rows anew as the scroll bar takes or gives back the width beside them. */
	bool eventFilter(QObject * watched, QEvent * event) override;

private:
	/*! Elides the titles of the rows wider than the legend (and shows the others whole). */
	void fitRows();
	/*! Elides one row's title for the width its rows are shown in. */
	void fitRow(QwtLegendLabel * label) const;

	int m_labelSpacing = 5;
	int m_rowMargin = -1;
	int m_leastRowsInView = 0;
};

} // namespace GRAFO

#endif // GRAFO_LegendH
