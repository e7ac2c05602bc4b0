#ifndef KorAssessmentSettingsDialogH
#define KorAssessmentSettingsDialogH

#include <QDialog>

namespace Ui {
	class KorAssessmentSettingsDialog;
}

/*! Switches the standard assessments of the open project on and off: moisture accumulation of the
	total construction and of single layers, frost and mould at the inner surface. Every click is
	its own undo command at once; OK and Cancel only close the dialog. */
class KorAssessmentSettingsDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorAssessmentSettingsDialog(QWidget * parent);
	~KorAssessmentSettingsDialog() override;

private slots:
	/*! Builds the set of the boxes and pushes it as an undo command. */
	void checkBox_clicked();

private:
	/*! The open project has at least two x steps and two y steps. */
	static bool projectIsTwoDimensional();

	Ui::KorAssessmentSettingsDialog *	m_ui;
};

#endif // KorAssessmentSettingsDialogH
