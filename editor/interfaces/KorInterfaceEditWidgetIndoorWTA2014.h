#ifndef KorInterfaceEditWidgetIndoorWTA2014H
#define KorInterfaceEditWidgetIndoorWTA2014H

#include <vector>

#include "KorInterfaceEditWidgetBase.h"

namespace Ui {
	class KorInterfaceEditWidgetIndoorWTA2014;
}

namespace WTX {
	class ClimateDataLoader;
}

namespace ZEK {
	class UnitVector;
}

/*! Editor of an indoor interface with the adaptive indoor climate model of WTA 6-2 (2014): the
	indoor temperature and relative humidity rise piecewise linearly with the outdoor
	temperature, in one of five moisture-load classes. Shows both design curves and a preview of
	the indoor climate generated from the project's location climate.
	The limits and the exchange coefficients are typed for the user-data class only, the one class
	whose run takes them from the interface; a load class shows the model's own, read-only.
	The static helpers are shared with the WTA 2025 editor, which is built the same way.
*/
class KorInterfaceEditWidgetIndoorWTA2014 : public KorInterfaceEditWidgetBase {
	Q_OBJECT
public:
	explicit KorInterfaceEditWidgetIndoorWTA2014(QWidget * parent = nullptr);
	~KorInterfaceEditWidgetIndoorWTA2014() override;

	void populateUi(const KORVINA::Interface & iface) override;
	void storeInterface(KORVINA::Interface & iface) override;
	bool checkInput() override;

	/*! Selects the class IndoorWTANormalp5Load and refills the inputs for it. */
	void resetDefaults();
	/*! Draws the design curves and runs the generated climate preview. */
	void updateWTAIndoorView();
	/*! Shows or hides the three time-series charts. */
	void setExtraChartsVisible(bool visible);

	// helpers shared by both WTA indoor editors

	/*! Titles, fonts and legend of one of the five charts; attaches the model. A design chart
		(no title) gets no zoomer and the arrow cursor. */
	static void setupChart(GRAFO::Chart * chart, GRAFO::LineSeriesContentModel * model, const QString & title,
		const QString & xTitle, const QString & yTitle, bool legend);
	/*! A design curve: data set 0 with pen width 3 on first use, else its values replaced. */
	static void setDesignCurve(GRAFO::LineSeriesContentModel * model, const ZEK::UnitVector & x,
		const ZEK::UnitVector & y, const QString & title, const char * color);
	/*! Fixes the y axis to [minimum, maximum] when fixed is true, else switches its autoscale on. */
	static void setYRange(GRAFO::LineSeriesContentModel * model, bool fixed, double minimum, double maximum);
	/*! Throws "Expected hourly annual data in climate data file." unless the data carry their own
		time points or hold 8760 values. */
	static void checkHourlyAnnualData(const WTX::ClimateDataLoader & data);

private slots:
	void on_comboBoxWTAModelType_currentIndexChanged(int index);
	void on_lineEditWTATemperHigh_editingFinished();

private:
	/*! The number inputs in the order checkInput() tests them. */
	std::vector<Panelo::ValidatingLineEdit *> inputs() const;
	Ui::KorInterfaceEditWidgetIndoorWTA2014 *	m_ui;
	/*! The interface last given to populateUi() (not owned). */
	const KORVINA::Interface *					m_interface = nullptr;
	/*! True while populateUi() fills the page. */
	bool										m_populating = false;
	/*! True while the page judges its inputs (a box moves the focus and so ends edits) and while an
		edit that what comes next judges has ended: the preview then shows no box of its own. */
	bool										m_boxHeldBack = false;
	GRAFO::LineSeriesContentModel *				m_chartModelTemperature;
	GRAFO::LineSeriesContentModel *				m_chartModelHumidity;
	GRAFO::LineSeriesContentModel *				m_chartModelIndoorT;
	GRAFO::LineSeriesContentModel *				m_chartModelIndoorRH;
	GRAFO::LineSeriesContentModel *				m_chartModelVaporPressure;
};

#endif // KorInterfaceEditWidgetIndoorWTA2014H
