#ifndef KorAddUserClimateDialogH
#define KorAddUserClimateDialogH

#include <QDialog>

#include <WTX/ClimateDataLoader.h>

namespace Ui {
	class KorAddUserClimateDialog;
}

/*! Copies a climate data file of any format that the climate data loader reads into the user
	climate database as a ".c6b" file. The name and up to four categories (sub-directories)
	decide where the file goes; its content is the data read from the source file, unchanged.
	The dialog closes with Accepted only after the file was written.
*/
class KorAddUserClimateDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorAddUserClimateDialog(QWidget * parent);
	~KorAddUserClimateDialog() override;

protected:
	/*! Keeps every line of the note on the categories (a wrapped label is otherwise squeezed to
		one line when the dialog is low). */
	void resizeEvent(QResizeEvent * event) override;

private slots:
	/*! Moves the entry of the new file in the tree of the user database to its target place. */
	void updateUI();
	/*! Reads the chosen climate file completely and shows its city and country. */
	void climateFileChanged();
	/*! Checks name and categories, writes the file into the user database and closes the dialog. */
	void accepted();
	void currentIndexChanged(int index);
	void on_pushButtonUpdate_clicked();
	/*! OK needs a file that was read and a name. */
	void updateOkButton();

private:
	/*! The current texts of the category combo boxes, in order, empty ones left out. */
	QStringList categories() const;

	Ui::KorAddUserClimateDialog *	m_ui;
	/*! The data of the climate file read last. */
	WTX::ClimateDataLoader			m_climateData;
	/*! True while m_climateData holds the data of the file that the chooser names. */
	bool							m_fileRead = false;
};

#endif // KorAddUserClimateDialogH
