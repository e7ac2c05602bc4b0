/*
 * Declares the page that carries the VOC density and temperature references and the exchange
 * coefficient between a boundary condition record and its inputs.
 */
#ifndef KorBoundaryConditionWidgetVOCDiffusionH
#define KorBoundaryConditionWidgetVOCDiffusionH

#include "KorBoundaryConditionAbstractWidget.h"

namespace Ui {
	class KorBoundaryConditionWidgetVOCDiffusion;
}

/*! Kind page of VOC exchange between surface and air. */
class KorBoundaryConditionWidgetVOCDiffusion : public KorBoundaryConditionAbstractWidget {
	Q_OBJECT
public:
	explicit KorBoundaryConditionWidgetVOCDiffusion(QWidget * parent = nullptr);
	~KorBoundaryConditionWidgetVOCDiffusion() override;

	void setKind(int kind) override;
	void setData(const KORVINA::BoundaryCond & bc) override;
	bool checkData() override;
	void storeData(KORVINA::BoundaryCond & bc) override;

private slots:
	void onClimateConditionEdited(int ccType, const QString & newName);

private:
	// Created in the constructor and deleted in the destructor, so the page must stay its only
	// owner.
	Ui::KorBoundaryConditionWidgetVOCDiffusion *	m_ui;
};

#endif // KorBoundaryConditionWidgetVOCDiffusionH
