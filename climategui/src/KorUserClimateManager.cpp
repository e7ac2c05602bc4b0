/*
 * Builds a dialog with three tab pages that hold only empty layouts, plus Ok and Cancel buttons.
 * The visible texts are kept apart in retranslateUi(), which runs at the end of construction and
 * again on each language change.
 */
#include "WTXGUI/KorUserClimateManager.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTabWidget>

KorUserClimateManager::KorUserClimateManager(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorUserClimateManager");
	resize(1217, 467);
	QGridLayout * grid = new QGridLayout(this);
	grid->setObjectName("gridLayout_4");
	m_ui.tabWidget = new QTabWidget(this);
	m_ui.tabWidget->setObjectName("tabWidget");
	m_ui.tabShow = new QWidget;
	m_ui.tabShow->setObjectName("tabShow");
	(new QGridLayout(m_ui.tabShow))->setObjectName("gridLayout_2");
	m_ui.tabAdd = new QWidget;
	m_ui.tabAdd->setObjectName("tabAdd");
	(new QHBoxLayout(m_ui.tabAdd))->setObjectName("horizontalLayout_2");
	m_ui.tab = new QWidget;
	m_ui.tab->setObjectName("tab");
	// The tabs start without text. Their order matters, as retranslateUi() addresses them by index
	// 0 to 2.
	m_ui.tabWidget->addTab(m_ui.tabShow, QString());
	m_ui.tabWidget->addTab(m_ui.tabAdd, QString());
	m_ui.tabWidget->addTab(m_ui.tab, QString());
	m_ui.tabWidget->setCurrentIndex(0);
	grid->addWidget(m_ui.tabWidget, 1, 1);
	m_ui.buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
	m_ui.buttonBox->setObjectName("buttonBox");
	grid->addWidget(m_ui.buttonBox, 2, 0, 1, 2);
	connect(m_ui.buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
	connect(m_ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
	// Has to come after the tab widget and its pages exist.
	retranslateUi();
}

KorUserClimateManager::~KorUserClimateManager() = default;

// The first argument of translate() is the context under which translation files store these
// texts; changing it loses the translations.
void KorUserClimateManager::retranslateUi() {
	setWindowTitle(QCoreApplication::translate("KorUserClimateManager", "Dialog"));
	m_ui.tabWidget->setTabText(0, QCoreApplication::translate("KorUserClimateManager", "Show and remove"));
	m_ui.tabWidget->setTabText(1, QCoreApplication::translate("KorUserClimateManager", "Add climate"));
	m_ui.tabWidget->setTabText(2, QCoreApplication::translate("KorUserClimateManager", "Page"));
}

// Qt sends LanguageChange when a translator is installed or removed, so an open dialog switches
// its language at once.
void KorUserClimateManager::changeEvent(QEvent * event) {
	QDialog::changeEvent(event);
	if (event->type() == QEvent::LanguageChange)
		retranslateUi();
}
