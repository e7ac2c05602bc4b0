#ifndef KorBoundaryConditionWidgetHeatCondPipeModelH
#define KorBoundaryConditionWidgetHeatCondPipeModelH

#include "KorBoundaryConditionAbstractWidget.h"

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
	Ui::KorBoundaryConditionWidgetHeatCondPipeModel *	m_ui;
	/*! Model type shown (item data of the model type combo box). */
	int	m_modelType = 1;
};

#endif // KorBoundaryConditionWidgetHeatCondPipeModelH
