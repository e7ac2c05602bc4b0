#include "KorNewProjectWPMaterials.h"
#include "ui_KorNewProjectWPMaterials.h"

KorNewProjectWPMaterials::KorNewProjectWPMaterials(QWidget * parent) :
	QWizardPage(parent),
	m_ui(new Ui::KorNewProjectWPMaterials)
{
	m_ui->setupUi(this);
}


KorNewProjectWPMaterials::~KorNewProjectWPMaterials() {
	delete m_ui;
}
bool KorNewProjectWPMaterials::isComplete() const { return false; }
void KorNewProjectWPMaterials::setFromSeed(const std::vector<KorWizardSeedMaterial> &) {}
void KorNewProjectWPMaterials::storeMaterials(std::vector<KORVINA::MaterialReference> & materials) const { materials = m_materialReferences; }
std::map<std::string, std::string> KorNewProjectWPMaterials::materialNameMap() const { return {}; }
void KorNewProjectWPMaterials::materialAdded(const KORVINA::MaterialReference &) {}
void KorNewProjectWPMaterials::on_pushButtonOpenMaterialDB_clicked() {}
void KorNewProjectWPMaterials::on_tableWidgetMaterials_cellDoubleClicked(int, int) {}
void KorNewProjectWPMaterials::openMaterialDB(int) {}
void KorNewProjectWPMaterials::updateTable() {}
QString KorNewProjectWPMaterials::statusText(unsigned int) const { return QString(); }
bool KorNewProjectWPMaterials::isUsableMaterial(const KORVINA::MaterialReference &) const { return false; }
const KorMaterialDBEntry * KorNewProjectWPMaterials::findDatabaseEntry(const std::vector<KorMaterialDBEntry> &, int, const KORVINA::MaterialReference &) { return nullptr; }
std::string KorNewProjectWPMaterials::databasePlaceholderPath(const KorMaterialDBEntry &, int) { return std::string(); }
