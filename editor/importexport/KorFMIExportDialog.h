#ifndef KorFMIExportDialogH
#define KorFMIExportDialogH

#include <vector>

#include <QDialog>
#include <QString>

#include <ZEK/Path.h>

namespace KORVINA {
	class OutputFile;
	class Project;
}

namespace ZEK {
	class QuantityManager;
}

namespace Ui {
	class KorFMIExportDialog;
}

class QAbstractButton;
class QPushButton;
class QTableWidget;

/*! The dialog of the FMU export: proposes model name and target file from the project file and
	shows which definitions of the project become FMU inputs and outputs.

	The list of variables, m_variables, follows the numbering of the co-simulation library: its
	position fixes the value reference of each variable (101 upwards). Nothing entered here is
	stored; every edit() starts again from the project file's name.
*/
class KorFMIExportDialog : public QDialog {
	Q_OBJECT
public:
	/*! One FMU variable. */
	struct FMIVariable {
		/*! True for an input, false for an output. */
		bool		m_isInput = false;
		/*! The variable name in the model description (unique within the list). */
		QString		m_varName;
		/*! Unit text written into the model description. */
		QString		m_unit;
		/*! Keyword of the climate-condition type, output quantity or boundary-condition output. */
		QString		m_keyword;
		/*! Start value of an input in m_unit, the value the co-simulation library starts from
			(the project's constant value); empty when the project has none. */
		QString		m_start;
	};

	explicit KorFMIExportDialog(QWidget * parent);
	~KorFMIExportDialog() override;

	/*! Fills proposals, tables and m_variables from the (already cleaned) project and runs the
		dialog modally; returns the result of the run (1 when accepted). */
	int edit(const ZEK::Path & projectFile, const KORVINA::Project & project);

	/*! The model name accepted by the last "Generate FMU" (a C identifier). */
	QString						m_modelName;
	/*! The target file accepted by the last "Generate FMU". */
	QString						m_fmuFilePath;
	/*! Inputs, then outputs of output definitions, then boundary-condition outputs. */
	std::vector<FMIVariable>	m_variables;

	/*! The unit the co-simulation library gives an output in, as the solver's result header names
		it: the output's own unit, else the unit of its quantity in the solver's quantity list,
		integrated over space and time as the output asks (W/m2, J/m2 for a time integral). Empty
		when the list does not know the quantity. */
	static QString outputUnit(const KORVINA::OutputFile & output, const ZEK::QuantityManager & solverQuantities);

private slots:
	void on_buttonBox_clicked(QAbstractButton * button);

private:
	/*! Adds the inputs: climate conditions of kind External. */
	void addInputVariables(const KORVINA::Project & project);
	/*! Adds the outputs of output definitions that yield one scalar value, with the unit the
		library gives each in (see outputUnit()). */
	void addOutputVariables(const KORVINA::Project & project, const ZEK::QuantityManager & solverQuantities);
	/*! Adds the switched-on outputs of pipe-collector conditions, in the engine's interface order. */
	void addBoundaryConditionOutputs(const KORVINA::Project & project);
	/*! Appends the variable (its name made unique) and a row of the table; returns the row. */
	int appendVariable(QTableWidget * table, FMIVariable var, const QString & description);
	/*! The file line edit gets the focus with its text selected. */
	void focusFilePath();

	Ui::KorFMIExportDialog *	m_ui;
	QPushButton *				m_generateButton = nullptr;
};

#endif // KorFMIExportDialogH
