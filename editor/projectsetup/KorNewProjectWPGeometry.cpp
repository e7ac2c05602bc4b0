#include "KorNewProjectWPGeometry.h"
#include "ui_KorNewProjectWPGeometry.h"

KorNewProjectWPGeometry::KorNewProjectWPGeometry(QWidget * parent) :
	QWizardPage(parent),
	m_ui(new Ui::KorNewProjectWPGeometry)
{
	m_ui->setupUi(this);
}


KorNewProjectWPGeometry::~KorNewProjectWPGeometry() {
	delete m_ui;
}
#include <KORVINA/Disc.h>
unsigned int KorNewProjectWPGeometry::layerCount() const { return 0; }
void KorNewProjectWPGeometry::updateLayerTable() {}
void KorNewProjectWPGeometry::setMaterials(const std::vector<KORVINA::MaterialReference> & materials) { m_materials = materials; }
void KorNewProjectWPGeometry::renameLayerMaterials(const std::map<std::string, std::string> &) {}
void KorNewProjectWPGeometry::setFromSeed(unsigned int, const std::vector<KorWizardSeedLayer> &) {}
void KorNewProjectWPGeometry::storeGeometry(KORVINA::Disc &, std::vector<KORVINA::Assignment> &, const std::vector<KORVINA::MaterialReference> &) const {}
void KorNewProjectWPGeometry::createDiscretisation(KORVINA::Disc &, std::vector<KORVINA::Assignment> &, const std::vector<KORVINA::MaterialReference> &) const {}
void KorNewProjectWPGeometry::on_comboBoxGeometryType_currentIndexChanged(int) {}
void KorNewProjectWPGeometry::on_spinBoxRowCount_valueChanged(int) {}
void KorNewProjectWPGeometry::on_spinBoxColumnCount_valueChanged(int) {}
void KorNewProjectWPGeometry::on_pushButton2DConstruction_clicked() {}
int KorNewProjectWPGeometry::geometryType() const { return 0; }
void KorNewProjectWPGeometry::showPreview() {}
