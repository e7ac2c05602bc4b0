/*
 * Declares the page for an air convection boundary condition, which fills in the steps of its base
 * class: choosing a kind, showing a record, checking the inputs and storing them.
 */
#ifndef KorBoundaryConditionWidgetAirConvectionH
#define KorBoundaryConditionWidgetAirConvectionH

#include "KorBoundaryConditionAbstractWidget.h"

namespace Ui {
	class KorBoundaryConditionWidgetAirConvection;
}

/*! Kind page of air convection (exchange). */
class KorBoundaryConditionWidgetAirConvection : public KorBoundaryConditionAbstractWidget {
	Q_OBJECT
public:
	explicit KorBoundaryConditionWidgetAirConvection(QWidget * parent = nullptr);
	~KorBoundaryConditionWidgetAirConvection() override;

	void setKind(int kind) override;
	void setData(const KORVINA::BoundaryCond & bc) override;
	bool checkData() override;
	void storeData(KORVINA::BoundaryCond & bc) override;

private slots:
	void onClimateConditionEdited(int ccType, const QString & newName);

private:
	// Owned by the page: created in the constructor and deleted in the destructor.
	Ui::KorBoundaryConditionWidgetAirConvection *	m_ui;
};

#endif // KorBoundaryConditionWidgetAirConvectionH
