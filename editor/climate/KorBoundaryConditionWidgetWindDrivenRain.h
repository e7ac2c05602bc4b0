/*
 * Declares a page that edits a driving rain record, where the kind passed in decides which climate
 * rows can be used and the record supplies the values shown.
 */
#ifndef KorBoundaryConditionWidgetWindDrivenRainH
#define KorBoundaryConditionWidgetWindDrivenRainH

#include "KorBoundaryConditionAbstractWidget.h"

namespace Ui {
	class KorBoundaryConditionWidgetWindDrivenRain;
}

/*! Kind page of driving rain, imposed normal rain flux or the standard rain model. */
class KorBoundaryConditionWidgetWindDrivenRain : public KorBoundaryConditionAbstractWidget {
	Q_OBJECT
public:
	explicit KorBoundaryConditionWidgetWindDrivenRain(QWidget * parent = nullptr);
	~KorBoundaryConditionWidgetWindDrivenRain() override;

	void setKind(int kind) override;
	void setData(const KORVINA::BoundaryCond & bc) override;
	bool checkData() override;
	void storeData(KORVINA::BoundaryCond & bc) override;

private slots:
	void onClimateConditionEdited(int ccType, const QString & newName);

private:
	// Created in the constructor and deleted in the destructor; the edits and the selector are
	// reached through it.
	Ui::KorBoundaryConditionWidgetWindDrivenRain *	m_ui;
};

#endif // KorBoundaryConditionWidgetWindDrivenRainH
