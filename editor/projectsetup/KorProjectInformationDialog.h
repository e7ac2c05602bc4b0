#ifndef KorProjectInformationDialogH
#define KorProjectInformationDialogH

#include <QDialog>

/*! Modal dialog that edits the project information. This version shows nothing yet. */
class KorProjectInformationDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorProjectInformationDialog(QWidget * parent);
};

#endif // KorProjectInformationDialogH
