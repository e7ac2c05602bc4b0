#ifndef KorAssessmentSettingsDialogH
#define KorAssessmentSettingsDialogH

#include <QDialog>

/*! Modal dialog with the switches of the standard assessments; changes go through undo commands. This version shows nothing yet. */
class KorAssessmentSettingsDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorAssessmentSettingsDialog(QWidget * parent);
};

#endif // KorAssessmentSettingsDialogH
