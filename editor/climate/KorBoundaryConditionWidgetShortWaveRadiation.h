#ifndef KorBoundaryConditionWidgetShortWaveRadiationH
#define KorBoundaryConditionWidgetShortWaveRadiationH

#include "KorBoundaryConditionAbstractWidget.h"

class QComboBox;

namespace Ui {
	class KorBoundaryConditionWidgetShortWaveRadiation;
}

/*! Kind page of short-wave radiation (imposed flux or the standard model) with the
	surface absorption coefficient. */
class KorBoundaryConditionWidgetShortWaveRadiation : public KorBoundaryConditionAbstractWidget {
	Q_OBJECT
public:
	explicit KorBoundaryConditionWidgetShortWaveRadiation(QWidget * parent = nullptr);
	~KorBoundaryConditionWidgetShortWaveRadiation() override;

	/*! Appends the absorption presets (text and value) to the combo box. */
	static void addAbsorptionPresets(QComboBox * combo);

	void setKind(int kind) override;
	void setData(const KORVINA::BoundaryCond & bc) override;
	bool checkData() override;
	void storeData(KORVINA::BoundaryCond & bc) override;

private slots:
	void onClimateConditionEdited(int ccType, const QString & newName);

private:
	Ui::KorBoundaryConditionWidgetShortWaveRadiation *	m_ui;
};

#endif // KorBoundaryConditionWidgetShortWaveRadiationH
