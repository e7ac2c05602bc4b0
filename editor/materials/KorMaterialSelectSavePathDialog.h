#ifndef KorMaterialSelectSavePathDialogH
#define KorMaterialSelectSavePathDialogH

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace Panelo {
	class BrowseFilenameWidget;
}

/*! Asks where a new material file goes (project directory, its "materials" folder, the user
	database or an absolute path) and gives the reference text a material reference stores. */
class KorMaterialSelectSavePathDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorMaterialSelectSavePathDialog(QWidget * parent);

	/*! Shows the dialog with the location (0 project, 1 its materials folder, 2 user database,
		3 absolute path) and the proposed file name; true when accepted. */
	bool select(int location, const QString & proposedFileName);
	/*! The reference text of the accepted choice. */
	QString referenceText() const;

private slots:
	void on_lineEditFilename_textChanged(const QString & text);
	void on_lineEditFilepath_editingFinished();
	void on_lineEditFilepath_returnPressed();
	void on_radioButtonLoc3_toggled(bool checked);
	void on_radioButtonLoc0_toggled(bool checked);
	void on_radioButtonLoc1_toggled(bool checked);
	void on_radioButtonLoc2_toggled(bool checked);

private:
	/*! Shows the file name row (options 0-2) or the file path row (option 3). */
	void showPathRow(bool absolute);
	void takeFilePath();
	/*! OK only with a file name (options 0-2) or a path (option 3). */
	void updateOkButton();

	QRadioButton *					m_radioButtons[4];
	QLabel *						m_labelFilename;
	QLineEdit *						m_lineEditFilename;
	QLabel *						m_labelFilepath;
	Panelo::BrowseFilenameWidget *	m_lineEditFilepath;
	QLabel *						m_labelReference;
	QDialogButtonBox *				m_buttonBox;
};

#endif // KorMaterialSelectSavePathDialogH
