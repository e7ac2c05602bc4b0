#ifndef KorInterfaceEditWidgetConstTemperRHH
#define KorInterfaceEditWidgetConstTemperRHH

#include "KorInterfaceEditWidgetBase.h"

namespace KORVINA {
	class InterfaceModelKey;
}

namespace Ui {
	class KorInterfaceEditWidgetConstTemperRH;
}

/*! Constant surface climate of a simplified interface: temperature, relative humidity, surface
	heat transfer and vapour diffusion coefficients, and for ground interfaces the ground's
	capillary pressure and the liquid exchange with it. The values of the standard models are
	shown read-only; the user-data indoor model makes the four values editable, ground models the
	ground moisture and the liquid exchange. The preset widgets fill it through setData().
*/
class KorInterfaceEditWidgetConstTemperRH : public KorInterfaceEditWidgetBase {
	Q_OBJECT
public:
	explicit KorInterfaceEditWidgetConstTemperRH(QWidget * parent = nullptr);
	~KorInterfaceEditWidgetConstTemperRH() override;

	/*! Does nothing: the widget is filled through setData(). */
	void populateUi(const KORVINA::Interface & iface) override;
	/*! Writes the values of the interface's type (indoor: the four custom indoor parameters;
		ground: capillary pressure and liquid-transport flag; other types: nothing). The
		interface type must be set before. */
	void storeInterface(KORVINA::Interface & iface) override;
	/*! Tests temperature, relative humidity, capillary pressure, heat transfer and vapour
		diffusion coefficient in this order. */
	bool checkInput() override;

	/*! Shows the values of the climate model selected by key for the interface (null: the
		model's defaults). */
	void setData(const KORVINA::Interface * iface, const KORVINA::InterfaceModelKey & key);

private slots:
	/*! The capillary pressure is editable only with liquid transport. */
	void updateGroundLiquidControls();
	void updateGroundMoistureFieldsFromRelativeHumidity();
	void updateGroundMoistureFieldsFromCapillaryPressure();

private:
	void setIndoorData(const KORVINA::Interface * iface, int climateTypeIndoor);
	void setGroundData(const KORVINA::Interface * iface, int climateTypeGround);

	Ui::KorInterfaceEditWidgetConstTemperRH *	m_ui;
	/*! True while one ground-moisture field is recomputed from the other. */
	bool										m_updating = false;
};

#endif // KorInterfaceEditWidgetConstTemperRHH
