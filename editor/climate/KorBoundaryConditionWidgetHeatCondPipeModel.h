#ifndef KorBoundaryConditionWidgetHeatCondPipeModelH
#define KorBoundaryConditionWidgetHeatCondPipeModelH

#include <utility>
#include <vector>

#include "KorBoundaryConditionAbstractWidget.h"

class QCheckBox;

namespace Ui {
	class KorBoundaryConditionWidgetHeatCondPipeModel;
}

/*! Kind page of heat conduction with the pipe collector model: model type, pipe
	geometry, fluid, connection to another interface's pipe and model outputs. */
class KorBoundaryConditionWidgetHeatCondPipeModel : public KorBoundaryConditionAbstractWidget {
	Q_OBJECT
public:
	explicit KorBoundaryConditionWidgetHeatCondPipeModel(QWidget * parent = nullptr);
	~KorBoundaryConditionWidgetHeatCondPipeModel() override;

	void setKind(int kind) override;
	void setData(const KORVINA::BoundaryCond & bc) override;
	bool checkData() override;
	void storeData(KORVINA::BoundaryCond & bc) override;

private slots:
	void onClimateConditionEdited(int ccType, const QString & newName);
	void on_comboBoxPipeModelType_currentIndexChanged(int index);
	void on_checkBoxPipeCollectorOtherInterfaceSelection_stateChanged(int arg1);
	void on_comboBoxGlycolKind_currentIndexChanged(int index);

private:
	/*! The model type of the selected entry; -1 when none is selected. */
	int currentModelType() const;
	/*! Shows or hides the glycol controls; the content box is enabled for a glycol mixture only. */
	void setGlycolControlsVisible(bool visible);
	/*! The output check boxes with their BoundaryCond::output_t. */
	std::vector<std::pair<QCheckBox *, int> > outputCheckBoxes() const;
	/*! Stores the shown value (a default) as parameter para when the input is enabled and the
		record has no value for it. */
	static void storeShownDefault(bool enabled, int para, double value, const char * unit, KORVINA::BoundaryCond & bc);
	/*! True when the record has the output (a BoundaryCond::output_t) switched on. */
	static bool outputOn(const KORVINA::BoundaryCond & bc, int output);
	/*! The glycol kind combo's index for the record's glycol kind (pure water when none is stored). */
	int glycolKindIndex(const KORVINA::BoundaryCond & bc) const;

	Ui::KorBoundaryConditionWidgetHeatCondPipeModel *	m_ui;
	/*! Model type shown (item data of the model type combo box). */
	int	m_modelType = 1;
};

#endif // KorBoundaryConditionWidgetHeatCondPipeModelH
