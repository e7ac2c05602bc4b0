#include "KorNewProjectWPLocation.h"
#include "ui_KorNewProjectWPLocation.h"

KorNewProjectWPLocation::KorNewProjectWPLocation(QWidget * parent) :
	QWizardPage(parent),
	m_ui(new Ui::KorNewProjectWPLocation)
{
	m_ui->setupUi(this);
}


KorNewProjectWPLocation::~KorNewProjectWPLocation() {
	delete m_ui;
}
#include "KorClimateFileInfo.h"
void KorNewProjectWPLocation::initializePage() {}
bool KorNewProjectWPLocation::isComplete() const { return true; }
bool KorNewProjectWPLocation::validatePage() { return true; }
void KorNewProjectWPLocation::setFromSeed(bool, const QString &) {}
void KorNewProjectWPLocation::storeLocation(KORVINA::Init &) const {}
ZEK::Path KorNewProjectWPLocation::climateFileReference(const KorClimateFileInfo &) { return ZEK::Path(); }
void KorNewProjectWPLocation::updateDescription(const KorClimateFileInfo &) {}
void KorNewProjectWPLocation::onTreeViewChanged(const KorClimateFileInfo &) {}
void KorNewProjectWPLocation::on_radioButtonSelectClimate_toggled(bool) {}
bool KorNewProjectWPLocation::selectRememberedOrDefault() { return false; }
void KorNewProjectWPLocation::showNoClimateData() {}
