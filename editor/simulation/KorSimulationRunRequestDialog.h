#ifndef KorSimulationRunRequestDialogH
#define KorSimulationRunRequestDialogH

#include <QDialog>

namespace Ui {
	class KorSimulationRunRequestDialog;
}

/*! Asks how to start a simulation whose project already has output: anew (optionally clearing
	the output directory first) or continuing from the last check point. */
class KorSimulationRunRequestDialog : public QDialog {
	Q_OBJECT
public:
	/*! The answers of request(). */
	enum Result {
		StartAnew = 0,
		Continue = 1,
		Cancelled = 3
	};

	explicit KorSimulationRunRequestDialog(QWidget * parent);
	~KorSimulationRunRequestDialog() override;

	/*! Runs the dialog modally; StartAnew, Continue, or Cancelled when rejected or closed. */
	int request();

	/*! The form (tests press its buttons). */
	Ui::KorSimulationRunRequestDialog * ui() const { return m_ui; }

private slots:
	void on_pushButtonStart_clicked();
	void on_pushButtonContinue_clicked();
	void on_checkBoxClearResultDir_toggled(bool checked);

private:
	Ui::KorSimulationRunRequestDialog *	m_ui;
	int									m_result = Cancelled;
};

#endif // KorSimulationRunRequestDialogH
