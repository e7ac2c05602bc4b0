#ifndef KorProjectInformationDialogH
#define KorProjectInformationDialogH

#include <QDialog>

namespace Ui {
	class KorProjectInformationDialog;
}

/*! Modal dialog around the project information editor. Changes are applied while typing; OK
	and Cancel only close it (undo reverts). */
class KorProjectInformationDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorProjectInformationDialog(QWidget * parent);
	~KorProjectInformationDialog() override;

private:
	Ui::KorProjectInformationDialog *	m_ui;
};

#endif // KorProjectInformationDialogH
