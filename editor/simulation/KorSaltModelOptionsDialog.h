#ifndef KorSaltModelOptionsDialogH
#define KorSaltModelOptionsDialogH

#include <memory>

#include <QDialog>

#include <KORVINA/ModelSettingsSalt.h>

namespace Ui {
	class KorSaltModelOptionsDialog;
}

namespace HALITE {
	class SaltLibrary;
}

class QTableWidgetItem;
class KorModelDatabaseReference;

/*! Edits the salt model settings: the salt database reference and the simulated species, which
	the user ticks in the species tables read from the database. Warns about selections that the
	single-salt model cannot use.
*/
class KorSaltModelOptionsDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorSaltModelOptionsDialog(QWidget * parent);
	~KorSaltModelOptionsDialog() override;

	/*! Shows the settings and runs the dialog; when accepted (result 1) the settings hold the new
		reference and species, otherwise they are unchanged. */
	int edit(KORVINA::ModelSettingsSalt & settings);

	/*! The form (tests look into it). */
	Ui::KorSaltModelOptionsDialog * ui() const { return m_ui; }

private slots:
	void on_pushButtonUpdateSpeciesTables_clicked();
	void on_radioButtonRelativeFilePathProjectDir_toggled(bool);
	void on_databaseFilePath_editingFinished();
	void on_tableWidgetDissolvedSpecies_itemChanged(QTableWidgetItem *);
	void on_pushButtonImportDataFile_clicked();
	void on_pushButtonEditTexteditor_clicked();

private:
	/*! Shows the text in dark red in the info label. */
	void showError(const QString & text);
	/*! Lists the salts of the database, ticking those of the species IDs. */
	void updateCrystallineSpeciesTable();

	Ui::KorSaltModelOptionsDialog *				m_ui;
	std::unique_ptr<HALITE::SaltLibrary>		m_saltLibrary;
	std::unique_ptr<KorModelDatabaseReference>	m_reference;
};

#endif // KorSaltModelOptionsDialogH
