#ifndef KorClimateDataPreviewWidgetH
#define KorClimateDataPreviewWidgetH

#include <QWidget>

#include <KORVINA/ClimateCond.h>
#include <ZEK/UnitVector.h>

class QPushButton;
class QTextBrowser;

namespace GRAFO {
	class Chart;
	class LineSeriesContentModel;
}

/*! Draws the time course of one climate condition as a line chart (sine waves, a constant or
	the values of a data file, as the engine computes them), or shows a message instead when the
	condition cannot be drawn. */
class KorClimateDataPreviewWidget : public QWidget {
	Q_OBJECT
public:
	explicit KorClimateDataPreviewWidget(QWidget * parent = nullptr);

	/*! Copies the condition and draws it; errors become messages. Never throws. */
	void setClimateData(const KORVINA::ClimateCond & cc);
	/*! Hides the chart and shows the text in its place. */
	void showMessage(const QString & msg);

public slots:
	/*! Reads the data file of a data-file condition again. */
	void onUpdateClicked(bool isClicked);

private:
	/*! Reads the series of a data-file condition into m_cc; false (with the message shown)
		when the file cannot be read. */
	bool readTabulatedData();
	/*! Computes the curve of the prepared m_cc and hands it to the chart. */
	void drawCurve();

	/*! The data set of the chart. */
	GRAFO::LineSeriesContentModel *	m_chartModel;
	/*! The chart. */
	GRAFO::Chart *					m_chart;
	/*! Shown in place of the chart while there is a message. */
	QTextBrowser *					m_messageBrowser;
	/*! Reads the data file again (only shown for data-file conditions). */
	QPushButton *					m_reloadButton;
	/*! The condition last drawn. */
	KORVINA::ClimateCond			m_cc;
	/*! Time values of the curve. */
	ZEK::UnitVector					m_xData;
	/*! Values of the curve. */
	ZEK::UnitVector					m_yData;
};

#endif // KorClimateDataPreviewWidgetH
