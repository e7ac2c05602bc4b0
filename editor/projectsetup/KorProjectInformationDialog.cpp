/*
 * Wraps the project information editor in a dialog and fills it from the open project on
 * construction.
 */
#include "KorProjectInformationDialog.h"
#include "ui_KorProjectInformationDialog.h"

KorProjectInformationDialog::KorProjectInformationDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorProjectInformationDialog)
{
	m_ui->setupUi(this);
	m_ui->widget->updateFromProject();
}


KorProjectInformationDialog::~KorProjectInformationDialog() {
	delete m_ui;
}
