/*
 * Declares a page that takes a boundary condition record, shows it for a given kind, checks the
 * input and writes it back, with one slot for edits in the climate selector.
 */
#ifndef KorBoundaryConditionWidgetWaterContactH
#define KorBoundaryConditionWidgetWaterContactH

#include "KorBoundaryConditionAbstractWidget.h"

namespace Ui {
	class KorBoundaryConditionWidgetWaterContact;
}

/*! Kind page of a surface in contact with water. */
class KorBoundaryConditionWidgetWaterContact : public KorBoundaryConditionAbstractWidget {
	Q_OBJECT
public:
	explicit KorBoundaryConditionWidgetWaterContact(QWidget * parent = nullptr);
	~KorBoundaryConditionWidgetWaterContact() override;

	void setKind(int kind) override;
	void setData(const KORVINA::BoundaryCond & bc) override;
	bool checkData() override;
	void storeData(KORVINA::BoundaryCond & bc) override;

private slots:
	void onClimateConditionEdited(int ccType, const QString & newName);

private:
	// Owned by this widget: created in the constructor and deleted in the destructor.
	Ui::KorBoundaryConditionWidgetWaterContact *	m_ui;
};

#endif // KorBoundaryConditionWidgetWaterContactH
