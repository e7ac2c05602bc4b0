#ifndef KorBoundaryConditionWidgetLongWaveRadiationH
#define KorBoundaryConditionWidgetLongWaveRadiationH

#include "KorBoundaryConditionAbstractWidget.h"

class QComboBox;

namespace Ui {
	class KorBoundaryConditionWidgetLongWaveRadiation;
}

/*! Kind page of long-wave radiation (imposed flux or long-wave components) with
	the surface emissivity. */
class KorBoundaryConditionWidgetLongWaveRadiation : public KorBoundaryConditionAbstractWidget {
	Q_OBJECT
public:
	explicit KorBoundaryConditionWidgetLongWaveRadiation(QWidget * parent = nullptr);
	~KorBoundaryConditionWidgetLongWaveRadiation() override;

	/*! Appends the emissivity presets (text and value) to the combo box. */
	static void addEmissivityPresets(QComboBox * combo);

	void setKind(int kind) override;
	void setData(const KORVINA::BoundaryCond & bc) override;
	bool checkData() override;
	void storeData(KORVINA::BoundaryCond & bc) override;

private slots:
	void onClimateConditionEdited(int ccType, const QString & newName);
	void on_checkBoxGroundEmission_toggled(bool checked);

private:
	Ui::KorBoundaryConditionWidgetLongWaveRadiation *	m_ui;
};

#endif // KorBoundaryConditionWidgetLongWaveRadiationH
