#ifndef KorNewProjectWPMaterialsH
#define KorNewProjectWPMaterialsH

#include <map>
#include <string>
#include <vector>

#include <QWizardPage>

#include <KORVINA/MaterialReference.h>

#include "KorWizardSeed.h"

namespace Ui {
	class KorNewProjectWPMaterials;
}

class KorMaterialDBEntry;

/*! Page "Material setup" of the new-project wizard: the material references of the new project,
	added from the material database dialog. With an import seed the page starts with one row per
	source material and its proposed reference, and tells per row whether the proposal can be used.
*/
class KorNewProjectWPMaterials : public QWizardPage {
	Q_OBJECT
public:
	explicit KorNewProjectWPMaterials(QWidget * parent = nullptr);
	~KorNewProjectWPMaterials() override;

	/*! Every seed row holds a usable material and there is at least one material. */
	bool isComplete() const override;
	/*! Inputs survive going back. */
	void cleanupPage() override {}

	/*! Import pre-fill: one row per seed material with its proposed reference. */
	void setFromSeed(const std::vector<KorWizardSeedMaterial> & seedMaterials);

	/*! Writes the page's material references into the project's list, each name once. */
	void storeMaterials(std::vector<KORVINA::MaterialReference> & materials) const;

	/*! The page's material references, one per table row. */
	const std::vector<KORVINA::MaterialReference> & materialReferences() const { return m_materialReferences; }

	/*! Proposed material name of each seed row to the name of the material chosen for it. */
	std::map<std::string, std::string> materialNameMap() const;

	/*! The status text of a row (see statusText()). */
	QString rowStatus(unsigned int row) const { return statusText(row); }

public slots:
	/*! A material chosen in the database dialog: replaces the row of the replace index, else is
		appended unless a material of that name or file is in the list already (the status line
		says so then). */
	void materialAdded(const KORVINA::MaterialReference & materialRef);
	/*! Removes the material of that row; rows of the import seed are kept. */
	void removeMaterial(int row);

private slots:
	void on_pushButtonOpenMaterialDB_clicked();
	void on_tableWidgetMaterials_cellDoubleClicked(int row, int column);
	void on_pushButtonRemoveMaterial_clicked();
	void on_tableWidgetMaterials_currentCellChanged(int currentRow, int currentColumn, int previousRow,
		int previousColumn);

private:
	/*! A seed material with the name of its proposed reference. */
	struct SeedRow {
		KorWizardSeedMaterial	m_seed;
		std::string				m_proposedName;
	};

	void openMaterialDB(int row);
	bool isRemovableRow(int row) const;
	void updateRemoveButton();
	/*! The row holding a material of that name or file; -1 for none. */
	int rowOfMaterial(const KORVINA::MaterialReference & materialRef) const;
	void updateTable();
	QString statusText(unsigned int row) const;
	bool isUsableMaterial(const KORVINA::MaterialReference & materialRef) const;
	static const KorMaterialDBEntry * findDatabaseEntry(const std::vector<KorMaterialDBEntry> & entries,
														int directoryType,
														const KORVINA::MaterialReference & materialRef);
	static std::string databasePlaceholderPath(const KorMaterialDBEntry & entry, int directoryType);

	Ui::KorNewProjectWPMaterials *			m_ui;
	std::vector<KORVINA::MaterialReference>	m_materialReferences;
	std::vector<SeedRow>					m_seedRows;
	int										m_replaceIndex = -1;
};

#endif // KorNewProjectWPMaterialsH
