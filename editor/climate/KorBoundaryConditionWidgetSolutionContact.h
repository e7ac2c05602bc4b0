/*
 * Declares the page that moves the climate condition references of a solution contact between a
 * boundary condition record and its selector rows, with setKind choosing the rows open to input.
 */
#ifndef KorBoundaryConditionWidgetSolutionContactH
#define KorBoundaryConditionWidgetSolutionContactH

#include "KorBoundaryConditionAbstractWidget.h"

namespace Ui {
	class KorBoundaryConditionWidgetSolutionContact;
}

/*! Kind page of a surface in contact with a salt solution. */
class KorBoundaryConditionWidgetSolutionContact : public KorBoundaryConditionAbstractWidget {
	Q_OBJECT
public:
	explicit KorBoundaryConditionWidgetSolutionContact(QWidget * parent = nullptr);
	~KorBoundaryConditionWidgetSolutionContact() override;

	void setKind(int kind) override;
	void setData(const KORVINA::BoundaryCond & bc) override;
	bool checkData() override;
	void storeData(KORVINA::BoundaryCond & bc) override;

private slots:
	void onClimateConditionEdited(int ccType, const QString & newName);

private:
	// Owned by the page: created in the constructor and deleted in the destructor.
	Ui::KorBoundaryConditionWidgetSolutionContact *	m_ui;
};

#endif // KorBoundaryConditionWidgetSolutionContactH
