#ifndef KorInterfaceEditWidgetGroundWTA2025H
#define KorInterfaceEditWidgetGroundWTA2025H

#include "KorInterfaceEditWidgetBase.h"

namespace GRAFO {
	class LineSeriesContentModel;
}

namespace Ui {
	class KorInterfaceEditWidgetGroundWTA2025;
}

/*! Editor of the WTA 6.2 (2025) ground model: depth, soil diffusivity, phase of the surface
	maximum, ground moisture (relative humidity or capillary pressure) and liquid exchange with
	the ground. A preview charts the location's air temperature and the ground temperature the
	model generates from it, with the maximum ground temperature and its day. The location
	climate file is read anew on every preview; the project is never changed.
*/
class KorInterfaceEditWidgetGroundWTA2025 : public KorInterfaceEditWidgetBase {
	Q_OBJECT
public:
	explicit KorInterfaceEditWidgetGroundWTA2025(QWidget * parent = nullptr);
	~KorInterfaceEditWidgetGroundWTA2025() override;

	/*! Shows the interface's ground parameters (defaults for what it does not give) and updates
		the preview. */
	void populateUi(const KORVINA::Interface & iface) override;
	/*! Writes depth, diffusivity, phase, capillary pressure and the liquid-transport flag; clears
		GroundRelativeHumidity. */
	void storeInterface(KORVINA::Interface & iface) override;
	/*! Tests depth, diffusivity, phase and relative humidity, then the capillary pressure while
		it is enabled. */
	bool checkInput() override;

	/*! Computes and charts the ground temperature from the location climate; a failure is
		reported in the error label and hides the chart. */
	void updateTemperaturePreview();
	/*! Shows or hides the chart; hiding it also hides the maximum label. */
	void setChartVisible(bool visible);

private slots:
	void onInputEdited();
	void onGroundRelativeHumidityEdited();
	void onGroundCapillaryPressureEdited();
	void onGroundLiquidTransportToggled();

private:
	/*! Shows the failure text, hides maximum label and chart. */
	void showPreviewError(const QString & text);

	Ui::KorInterfaceEditWidgetGroundWTA2025 *	m_ui;
	/*! Owned; its two series are created by the first successful preview. */
	GRAFO::LineSeriesContentModel *				m_chartModel;
	/*! True while one ground-moisture field is recomputed from the other. */
	bool										m_updating = false;
};

#endif // KorInterfaceEditWidgetGroundWTA2025H
