#ifndef KorInterfaceEditWidgetGroundDIN4108CriticalH
#define KorInterfaceEditWidgetGroundDIN4108CriticalH

#include "KorInterfaceEditWidgetBase.h"

namespace GRAFO {
	class LineSeriesContentModel;
}

namespace Ui {
	class KorInterfaceEditWidgetGroundDIN4108Critical;
}

/*! Editor of the critical ground assumption of DIN 4108-3: the ground temperature follows a fixed
	annual sine wave (shown read-only and charted over one year); editable are the surface heat and
	vapour transfer coefficients, the ground moisture (relative humidity or capillary pressure)
	and the liquid exchange with the ground.
*/
class KorInterfaceEditWidgetGroundDIN4108Critical : public KorInterfaceEditWidgetBase {
	Q_OBJECT
public:
	explicit KorInterfaceEditWidgetGroundDIN4108Critical(QWidget * parent = nullptr);
	~KorInterfaceEditWidgetGroundDIN4108Critical() override;

	/*! Shows the interface's ground moisture, coefficients and liquid-transport flag (defaults
		for what it does not give). */
	void populateUi(const KORVINA::Interface & iface) override;
	/*! Writes capillary pressure, heat and vapour transfer coefficients and the liquid-transport
		flag; clears GroundRelativeHumidity. */
	void storeInterface(KORVINA::Interface & iface) override;
	/*! Tests relative humidity, heat and vapour transfer coefficients and capillary pressure. */
	bool checkInput() override;

private slots:
	void onRelativeHumidityEdited();
	void onCapillaryPressureEdited();
	void onGroundLiquidTransportToggled();

private:
	/*! The capillary pressure is editable only with liquid transport. */
	void updateGroundLiquidControls();
	/*! Charts one year of the sine wave and shows its maximum. */
	void updateTemperaturePreview();

	/*! Created before the form, owned. */
	GRAFO::LineSeriesContentModel *						m_chartModel;
	Ui::KorInterfaceEditWidgetGroundDIN4108Critical *	m_ui;
	/*! True while one ground-moisture field is recomputed from the other. */
	bool												m_updating = false;
};

#endif // KorInterfaceEditWidgetGroundDIN4108CriticalH
