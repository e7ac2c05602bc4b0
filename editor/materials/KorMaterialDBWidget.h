#ifndef KorMaterialDBWidgetH
#define KorMaterialDBWidgetH

#include <memory>
#include <vector>

#include <QDialog>
#include <QItemSelection>
#include <QModelIndex>
#include <QString>

#include <KORVINA/MaterialReference.h>

namespace PORA {
	class Material;
}

class KorMaterialDBTableModel;
class KorMaterialDBProxyModel;
class KorMaterialEditDialog;

/*! The material database dialog: browses the built-in and the user material database, filters
	them by category, name words, deprecation, simulation type and similarity to given values,
	shows comments, dates and charts of the selected material, imports materials into the project
	(or hands them to the caller while no project is open) and manages the user database.

	The main window creates one instance without parent and reuses it; callers wait for the
	material database thread before they run it with exec().
*/
class KorMaterialDBWidget : public QDialog {
	Q_OBJECT
public:
	/*! A search prepared by the new-project wizard: a material name and values to look for;
		a value not greater than 0 is not given. THETA_80 and THETA_EFF are in m3/m3. */
	struct SearchPreset {
		QString	m_name;
		double	m_density = 0;
		double	m_lambda = 0;
		double	m_mew = 0;
		double	m_theta80 = 0;
		double	m_thetaEff = 0;
		double	m_aw = 0;
	};

	explicit KorMaterialDBWidget(QWidget * parent = nullptr);
	~KorMaterialDBWidget() override;

	/*! Refreshes the table from the database lists and the project, runs the dialog modally and
		stores the table settings afterwards; returns the dialog result. */
	int exec() override;

	/*! Resets all filters, then puts the preset's name into the name field (without filtering
		by it), selects the simulation type and, when any value is given, runs the
		similar-material search with the preset's values. */
	void presetSearch(const SearchPreset & preset, bool hygrothermal);
	/*! All categories, no name filter, deprecated materials hidden, no similarity search,
		hygrothermal simulation. */
	void resetFilters();

signals:
	/*! An imported material, handed to the connected caller instead of the open project. */
	void materialAddedFromDB(KORVINA::MaterialReference matRef);

protected:
	/*! Fits the columns to their titles once the window has its final fonts and widths. */
	void showEvent(QShowEvent * event) override;

private slots:
	void on_comboBoxCategory_currentIndexChanged(int index);
	void on_lineEditName_textEdited(const QString & arg1);
	void on_tableViewMaterialDB_doubleClicked(const QModelIndex & index);
	void on_pushButtonClose_clicked();
	void on_pushButtonImport_clicked();
	void onMaterialSelectionChanged(const QItemSelection & selected, const QItemSelection & deselected);
	void on_checkBoxShowMateriaData_toggled(bool checked);
	void on_comboBoxLanguage_currentIndexChanged(int index);
	void on_checkBoxShowDeprcated_toggled(bool checked);
	void checkBoxCapabilitiesClicked();
	void on_radioButtonThermalSimulation_toggled(bool checked);
	void on_radioButtonHygrothermalSimulation_toggled(bool checked);
	void on_toolButtonAdd_clicked();
	void on_toolButtonRemove_clicked();
	void on_toolButtonDuplicate_clicked();
	void on_toolButtonModify_clicked();
	void on_toolButtonViewMaterial_clicked();
	void saveTabelSettings();
	void readTabelSettings();
	void on_checkBoxSearchSimilar_clicked(bool checked);
	void paraSimilarMaterialEditingFinished();
	void on_pushButtonUpdateSimilarity_clicked();
	void on_spinBoxSimilarMaterialsNumber_valueChanged(int arg1);
	void on_pushButtonHelp_clicked();
	void on_pushButtonExportList_clicked();

private:
	struct Form;

	void buildForm();
	void setupSimilarEdits();
	/*! 1 thermal, plus 2 vapour, 4 liquid, 8 air flow, 16 salt, 32 VOC. */
	int capabilityMask() const;
	/*! The height of the table's default row. */
	int rowHeight() const;
	void updateSelection();
	void showComments(const PORA::Material & material);
	void showDates(const PORA::Material & material);
	/*! Imports the material of a table model row (see class description); the status line
		names what was imported. */
	void importMaterial(int sourceRow);
	/*! True while a caller is connected to materialAddedFromDB (the new-project assistant during
		its exec of this dialog): imports then go to that caller, never into the open project. */
	bool importsHandedOver() const;
	/*! Widens the columns that are too narrow for their titles, and the ID column to its widest
		ID in bold type (the rows of imported materials). */
	void fitColumns();
	/*! Switches the similarity search off in both models. */
	void clearSimilarity();
	void runSimilarSearch();

	/*! A new file name in the user database, relative to it, with ID suffix and ".m6"; empty
		when cancelled or refused. */
	QString selectNewMaterialFileName();
	/*! The material and column-12 path of the first selected row. */
	void loadSelectedMaterial(PORA::Material & material, QString & path);
	/*! The material as its file under the placeholder path stores it (the list holds it prepared
		for the calculation); false after a box telling that the file cannot be read. */
	bool readStoredMaterial(const QString & path, PORA::Material & material);
	/*! What the material editor is given to edit. */
	enum SaveTarget {
		StoredFile,		///< the file under the path, as read from it: the editor saves it (or keeps it unchanged)
		NewFile			///< a new material for the path (or a copy replacing its file): written after the editor
	};
	/*! Edits the material under that placeholder path and saves it into the user database. */
	void editAndSaveMaterial(const QString & path, const PORA::Material & material, SaveTarget target);
	KorMaterialEditDialog * editDialog();
	/*! Selects the proxy row and scrolls to it. */
	void selectProxyRow(int proxyRow);

	std::unique_ptr<Form>		m_ui;
	KorMaterialDBTableModel *	m_model = nullptr;
	/*! The column widths while the model is being reset. */
	std::vector<int>			m_columnWidths;
	KorMaterialDBProxyModel *	m_proxy = nullptr;
	KorMaterialEditDialog *		m_editDialog = nullptr;
};

#endif // KorMaterialDBWidgetH
