#ifndef KorVOCModelOptionsDialogH
#define KorVOCModelOptionsDialogH

#include <map>
#include <memory>
#include <string>

#include <QDialog>

#include <KORVINA/ModelSettingsVOC.h>

namespace Ui {
	class KorVOCModelOptionsDialog;
}

namespace EMIX {
	class PollutantModule;
}

class QTableWidgetItem;
class KorBoldFaceItemDelegate;
class KorModelDatabaseReference;
class KorVOCMaterialMappingDelegate;

/*! Edits the pollutant/VOC model settings: the VOC database reference, the simulated VOC (chosen
	in the species table read from the database) and the mapping of every project material to a
	material parameter set of the database, to air, or to VOC-tight.
*/
class KorVOCModelOptionsDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorVOCModelOptionsDialog(QWidget * parent);
	~KorVOCModelOptionsDialog() override;

	/*! Shows the settings and runs the dialog; when accepted (result 1) the settings hold the new
		reference, VOC and mapping, otherwise they are unchanged. */
	int edit(KORVINA::ModelSettingsVOC & settings);

	/*! The form (tests look into it). */
	Ui::KorVOCModelOptionsDialog * ui() const { return m_ui; }

private slots:
	void on_pushButtonUpdateSpeciesTables_clicked();
	void on_radioButtonRelativeFilePathProjectDir_toggled(bool);
	void on_databaseFilePath_editingFinished();
	void on_pushButtonImportDataFile_clicked();
	void on_pushButtonEditTexteditor_clicked();
	void on_tableWidgetVOCSpecies_currentItemChanged(QTableWidgetItem * current, QTableWidgetItem * previous);
	void onTableCellChanged();

private:
	/*! Shows the text in dark red in the info label. */
	void showError(const QString & text);
	/*! Reads the mapping from the mapping table. */
	void collectMaterialMapping();
	/*! Lists the project's materials with their mapping and coefficients for the selected VOC. */
	void updateMaterialMappingTable();

	Ui::KorVOCModelOptionsDialog *				m_ui;
	std::unique_ptr<EMIX::PollutantModule>		m_pollutantModule;
	std::unique_ptr<KorModelDatabaseReference>	m_reference;
	QString										m_vocId;
	std::map<std::string, std::string>			m_materialMapping;
	KorBoldFaceItemDelegate *					m_boldFaceDelegate;
	KorVOCMaterialMappingDelegate *				m_mappingDelegate;
};

#endif // KorVOCModelOptionsDialogH
