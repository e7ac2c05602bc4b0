#ifndef KorNewProjectWPGeometryH
#define KorNewProjectWPGeometryH

#include <map>
#include <string>
#include <vector>

#include <QPixmap>
#include <QWizardPage>

#include <KORVINA/Assignment.h>
#include <KORVINA/MaterialReference.h>

#include "KorWizardSeed.h"

namespace KORVINA {
	class Disc;
}

namespace Ui {
	class KorNewProjectWPGeometry;
}

/*! Page "Geometry setup" of the new-project wizard: the geometry type and either a table of
	layers (types 0, 1 and 4) or a free grid, optionally drawn in the 2D construction dialog.
	Publishes the fields "geometryType", "columnCount", "rowCount" and "createDiscretisation".
*/
class KorNewProjectWPGeometry : public QWizardPage {
	Q_OBJECT
public:
	explicit KorNewProjectWPGeometry(QWidget * parent = nullptr);
	~KorNewProjectWPGeometry() override;

	/*! Inputs survive going back. */
	void cleanupPage() override {}
	/*! Refuses Next, with the reason in a message box, for a geometry the solver cannot
		calculate: a free grid without a drawn construction, a layer geometry without material or
		of a single element. */
	bool validatePage() override;
	/*! Why the geometry as entered cannot be calculated; empty when it can. */
	QString geometryProblem() const;

	/*! Number of layers the current type shows (columns for types 0 and 4, rows for type 1,
		0 for the free grids). */
	unsigned int layerCount() const;
	/*! Refills the layer table from the layer list. */
	void updateLayerTable();

	/*! The material references offered for the layers (the materials page's list). */
	void setMaterials(const std::vector<KORVINA::MaterialReference> & materials);
	/*! Gives every layer whose material name is a key the mapped name. */
	void renameLayerMaterials(const std::map<std::string, std::string> & nameMap);
	/*! Import pre-fill with a geometry type and the layers, outermost first. */
	void setFromSeed(unsigned int geometryType, const std::vector<KorWizardSeedLayer> & layers);

	/*! Writes the grid steps and the material assignments. */
	void storeGeometry(KORVINA::Disc & disc, std::vector<KORVINA::Assignment> & assignments,
					   const std::vector<KORVINA::MaterialReference> & materials) const;
	/*! Refines the grid of a layer geometry when "Create discretisation" is checked. */
	void createDiscretisation(KORVINA::Disc & disc, std::vector<KORVINA::Assignment> & assignments,
							  const std::vector<KORVINA::MaterialReference> & materials) const;

	/*! The layer list (may hold more layers than shown). */
	const std::vector<KorWizardSeedLayer> & layers() const { return m_layers; }

private slots:
	void on_comboBoxGeometryType_currentIndexChanged(int index);
	void on_spinBoxRowCount_valueChanged(int value);
	void on_spinBoxColumnCount_valueChanged(int value);
	void on_pushButton2DConstruction_clicked();

private:
	int geometryType() const;
	void showPreview();

	Ui::KorNewProjectWPGeometry *				m_ui;
	std::vector<KORVINA::MaterialReference>		m_materials;
	std::vector<KorWizardSeedLayer>				m_layers;
	std::vector<double>							m_columnWidths;
	std::vector<double>							m_rowHeights;
	std::vector<KORVINA::Assignment>			m_assignments2D;
	QPixmap										m_preview;
};

#endif // KorNewProjectWPGeometryH
