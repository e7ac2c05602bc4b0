#ifndef KorBoundaryConditionWidgetHeatCondH
#define KorBoundaryConditionWidgetHeatCondH

#include "KorBoundaryConditionAbstractWidget.h"

namespace Ui {
	class KorBoundaryConditionWidgetHeatCond;
}

/*! Kind page of heat conduction: surface value, imposed flux, exchange and
	velocity-dependent exchange, with the flow mode. */
class KorBoundaryConditionWidgetHeatCond : public KorBoundaryConditionAbstractWidget {
	Q_OBJECT
public:
	explicit KorBoundaryConditionWidgetHeatCond(QWidget * parent = nullptr);
	~KorBoundaryConditionWidgetHeatCond() override;

	void setKind(int kind) override;
	void setData(const KORVINA::BoundaryCond & bc) override;
	bool checkData() override;
	void storeData(KORVINA::BoundaryCond & bc) override;

private slots:
	void onClimateConditionEdited(int ccType, const QString & newName);

private:
	/*! As checkLineEdit(); a refused value is named by the label of its field and the field's rule. */
	bool checkField(Panelo::ValidatingLineEdit * edit);

	Ui::KorBoundaryConditionWidgetHeatCond *	m_ui;
};

#endif // KorBoundaryConditionWidgetHeatCondH
