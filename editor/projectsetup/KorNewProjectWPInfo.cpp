#include "KorNewProjectWPInfo.h"
#include "ui_KorNewProjectWPInfo.h"

KorNewProjectWPInfo::KorNewProjectWPInfo(QWidget * parent) :
	QWizardPage(parent),
	m_ui(new Ui::KorNewProjectWPInfo)
{
	m_ui->setupUi(this);
}


KorNewProjectWPInfo::~KorNewProjectWPInfo() {
	delete m_ui;
}
QString KorNewProjectWPInfo::description() const { return QString(); }
void KorNewProjectWPInfo::setDescription(const QString &) {}
