#ifndef KorBoundaryConditionWidgetVapDiffH
#define KorBoundaryConditionWidgetVapDiffH

#include "KorBoundaryConditionAbstractWidget.h"

namespace Ui {
	class KorBoundaryConditionWidgetVapDiff;
}

/*! Kind page of vapour diffusion: exchange coefficients, sd-value of a coating or a
	foil contact condition, relative humidity or vapour pressure. */
class KorBoundaryConditionWidgetVapDiff : public KorBoundaryConditionAbstractWidget {
	Q_OBJECT
public:
	explicit KorBoundaryConditionWidgetVapDiff(QWidget * parent = nullptr);
	~KorBoundaryConditionWidgetVapDiff() override;

	void setKind(int kind) override;
	void setData(const KORVINA::BoundaryCond & bc) override;
	bool checkData() override;
	void storeData(KORVINA::BoundaryCond & bc) override;

private slots:
	void onClimateConditionEdited(int ccType, const QString & newName);
	void on_checkBoxVapPress_toggled(bool checked);
	void on_radioButtonSdValue_toggled(bool checked);

private:
	Ui::KorBoundaryConditionWidgetVapDiff *	m_ui;
	/*! True when setData() chose the contact condition rather than the sd-value. */
	bool									m_shownContactChosen = false;
};

#endif // KorBoundaryConditionWidgetVapDiffH
