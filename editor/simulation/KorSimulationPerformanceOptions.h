#ifndef KorSimulationPerformanceOptionsH
#define KorSimulationPerformanceOptionsH

#include <QWidget>

namespace Ui {
	class KorSimulationPerformanceOptions;
}

class QCheckBox;

/*! The performance options page of the simulation view: integrator, linear equation solver and
	preconditioner with their limits, the stability switches and the initial and smallest time
	step of the project's solver settings. Every change is one undo command; the page refreshes
	after solver setting changes and after a whole new project.
*/
class KorSimulationPerformanceOptions : public QWidget {
	Q_OBJECT
public:
	explicit KorSimulationPerformanceOptions(QWidget * parent = nullptr);
	~KorSimulationPerformanceOptions() override;

	/*! The form (tests look into it). */
	Ui::KorSimulationPerformanceOptions * ui() const { return m_ui; }

public slots:
	void onProjectModified(int modificationType, void * data);
	/*! Stores the choices of all three combo boxes. */
	void currentIndexChanged(int index);

private slots:
	void on_lineEditMaxOrder_editingFinishedSuccessfully();
	void on_lineEditNonLin_editingFinishedSuccessfully();
	void on_lineEditMaxKry_editingFinishedSuccessfully();
	void on_lineEditIterative_editingFinishedSuccessfully();
	void on_lineEditPreBand_editingFinishedSuccessfully();
	void on_lineEditPreILU_editingFinishedSuccessfully();
	void on_lineEditInitialDT_editingFinishedSuccessfully();
	void on_lineEditMinDT_editingFinishedSuccessfully();
	void on_checkBoxEnableStabilityLimitDetection_stateChanged(int arg1);
	void on_checkBoxStabiliyDetection_stateChanged(int arg1);

private:
	/*! Fills the inputs from the project and enables the inputs of the iterative solvers. */
	void updateUi();
	/*! Stores solver flag index from a check state. */
	static void storeFlag(int index, int checkState);

	Ui::KorSimulationPerformanceOptions *	m_ui;
};

#endif // KorSimulationPerformanceOptionsH
