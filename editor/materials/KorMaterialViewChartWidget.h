#ifndef KorMaterialViewChartWidgetH
#define KorMaterialViewChartWidgetH

#include <QWidget>

#include <PORA/Material.h>

namespace GRAFO {
	class LineSeriesContentModel;
}

namespace ZEK {
	class UnitVector;
}

namespace Ui {
	class KorMaterialViewChartWidget;
}

/*! A read-only view of four charts of a material's moisture functions; above each chart a combo
	box chooses the curve: sorption isotherm, moisture retention function, vapour permeability or
	liquid conductivity over moisture content or relative humidity. */
class KorMaterialViewChartWidget : public QWidget {
	Q_OBJECT
public:
	/*! The curves a chart can show (the combo box index). */
	enum CurveKind {
		SorptionIsotherm,
		MoistureRetention,
		VaporPermeabilityThetal,
		VaporPermeabilityRH,
		LiquidConductivityThetal,
		LiquidConductivityRH,
		NUM_CurveKinds
	};

	explicit KorMaterialViewChartWidget(QWidget * parent = nullptr);
	~KorMaterialViewChartWidget() override;

	/*! Shows the curves of a copy of the material. */
	void setMaterial(const PORA::Material & material);

private slots:
	void on_comboBoxChartSelection1_currentIndexChanged(int index);
	void on_comboBoxChartSelection2_currentIndexChanged(int index);
	void on_comboBoxChartSelection3_currentIndexChanged(int index);
	void on_comboBoxChartSelection4_currentIndexChanged(int index);

private:
	/*! Redraws chart index 0..3 from the material copy. */
	void updateChart(int index);
	/*! Fills x and y with the curve of that kind; false when the material has none.
		\throw ZEK::Exception from the material functions. */
	bool curveData(int kind, ZEK::UnitVector & x, ZEK::UnitVector & y) const;
	/*! The relative humidity in % at the moisture content (Kelvin law at 293.15 K). */
	double relativeHumidityPercent(double thetal) const;

	Ui::KorMaterialViewChartWidget *	m_ui;
	PORA::Material						m_material;
	GRAFO::LineSeriesContentModel *		m_models[4];

	/*! The curve kind of each chart, shared by every instance. */
	static int							m_chartSelection[4];
};

#endif // KorMaterialViewChartWidgetH
