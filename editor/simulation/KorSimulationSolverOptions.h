#ifndef KorSimulationSolverOptionsH
#define KorSimulationSolverOptionsH

#include <QWidget>

#include <KORVINA/SolverSettings.h>

namespace Ui {
	class KorSimulationSolverOptions;
}

namespace Panelo {
	class ParameterEdit;
	class ValidatingLineEdit;
}

/*! The solver options page of the simulation view: relative and absolute tolerances and the
	maximum time step of the project's solver settings. Every change is one undo command that
	carries the complete solver settings; the page refreshes after solver setting changes and
	after a whole new project.
*/
class KorSimulationSolverOptions : public QWidget {
	Q_OBJECT
public:
	explicit KorSimulationSolverOptions(QWidget * parent = nullptr);
	~KorSimulationSolverOptions() override;

	/*! The form (tests look into it). */
	Ui::KorSimulationSolverOptions * ui() const { return m_ui; }

public slots:
	void onProjectModified(int modificationType, void * data);

	/*! Writes solver parameter index from a parameter edit (value and unit) when it differs
		from the stored one. */
	static void parameterEditingFinished(KORVINA::SolverSettings::para_t index, Panelo::ParameterEdit * edit);
	/*! Writes solver parameter index from a line edit, in the parameter's default unit; an empty
		valid text clears a set parameter. */
	static void parameterEditingFinished(KORVINA::SolverSettings::para_t index, Panelo::ValidatingLineEdit * edit);

private slots:
	void on_lineEditRelTol_editingFinishedSuccessfully();
	void on_lineEditAbsTolEnergy_editingFinishedSuccessfully();
	void on_lineEditAbsTolMoisture_editingFinishedSuccessfully();
	void on_lineEditAbsTolAir_editingFinishedSuccessfully();
	void on_lineEditAbsTolSalt_editingFinishedSuccessfully();
	void on_lineEditAbsTolVOC_editingFinishedSuccessfully();
	void on_lineEditMaxDT_editingFinishedSuccessfully();

private:
	/*! Fills the inputs from the project. */
	void updateUi();

	Ui::KorSimulationSolverOptions *	m_ui;
};

#endif // KorSimulationSolverOptionsH
