/*
 * Declares a page that edits a driving rain record of a single model, so its setKind() is there to
 * satisfy the interface and the record alone decides what is shown.
 */
#ifndef KorBoundaryConditionWidgetWindDrivenRainASHRAE160H
#define KorBoundaryConditionWidgetWindDrivenRainASHRAE160H

#include "KorBoundaryConditionAbstractWidget.h"

namespace Ui {
	class KorBoundaryConditionWidgetWindDrivenRainASHRAE160;
}

/*! Kind page of driving rain after ASHRAE 160. */
class KorBoundaryConditionWidgetWindDrivenRainASHRAE160 : public KorBoundaryConditionAbstractWidget {
	Q_OBJECT
public:
	explicit KorBoundaryConditionWidgetWindDrivenRainASHRAE160(QWidget * parent = nullptr);
	~KorBoundaryConditionWidgetWindDrivenRainASHRAE160() override;

	void setKind(int kind) override;
	void setData(const KORVINA::BoundaryCond & bc) override;
	bool checkData() override;
	void storeData(KORVINA::BoundaryCond & bc) override;

private slots:
	void onClimateConditionEdited(int ccType, const QString & newName);

private:
	// Created in the constructor and deleted in the destructor, so it has the same lifetime as the
	// page.
	Ui::KorBoundaryConditionWidgetWindDrivenRainASHRAE160 *	m_ui;
};

#endif // KorBoundaryConditionWidgetWindDrivenRainASHRAE160H
