#include "KorPreferencesDialog.h"

#include <QTabWidget>
#include <QVBoxLayout>

KorPreferencesDialog::KorPreferencesDialog(QWidget * parent) :
	QDialog(parent),
	m_tabWidget(new QTabWidget(this))
{
	setObjectName("KorPreferencesDialog");
	m_tabWidget->setObjectName("tabWidget");
	const char * const titles[] = { "Appearance", "Directories", "External tools", "URLs" };
	for (const char * title : titles)
		m_tabWidget->addTab(new QWidget(m_tabWidget), tr(title));
	QVBoxLayout * layout = new QVBoxLayout(this);
	layout->addWidget(m_tabWidget);
}


bool KorPreferencesDialog::edit(int page) {
	m_tabWidget->setCurrentIndex(page);
	return exec() == QDialog::Accepted;
}
