/*
 * Gathers four settings pages as tabs of one modal dialog and moves values between them and the
 * settings on request. A run starts in edit(), which refills every page before the dialog shows;
 * OK then leads to accept(), which has the pages store themselves one after another. The dialog
 * closes only when all four have agreed, and edit() reports that to its caller as true.
 */
#include "KorPreferencesDialog.h"
#include "ui_KorPreferencesDialog.h"

#include <Panelo/Dialogs.h>

#include "KorPreferencesPageAppearance.h"
#include "KorPreferencesPageDirectories.h"
#include "KorPreferencesPageTools.h"
#include "KorPreferencesPageURLs.h"

KorPreferencesDialog::KorPreferencesDialog(QWidget * parent) :
	QDialog(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
		| Qt::WindowCloseButtonHint),
	m_ui(new Ui::KorPreferencesDialog),
	m_pageAppearance(new KorPreferencesPageAppearance(this)),
	m_pageDirectories(new KorPreferencesPageDirectories(this)),
	m_pageTools(new KorPreferencesPageTools(this)),
	m_pageURLs(new KorPreferencesPageURLs(this))
{
	m_ui->setupUi(this);
	// the tab numbers are those of Page: the main window opens the dialog on a page by number
	m_ui->tabWidget->addTab(m_pageAppearance, tr("Appearance"));
	m_ui->tabWidget->addTab(m_pageDirectories, tr("Directories"));
	m_ui->tabWidget->addTab(m_pageTools, tr("External tools"));
	m_ui->tabWidget->addTab(m_pageURLs, tr("URLs"));
	setMinimumSize(750, 670);
}


// The form object is no QObject, so it is deleted by hand; the pages are child widgets and go with
// the dialog.
KorPreferencesDialog::~KorPreferencesDialog() {
	delete m_ui;
}


bool KorPreferencesDialog::edit(int page) {
	// values left in the controls by a cancelled run are discarded here
	m_pageAppearance->updateUi();
	m_pageTools->updateUi();
	m_pageDirectories->updateUi();
	m_pageURLs->updateUi();
	m_ui->tabWidget->setCurrentIndex(page);
	return Panelo::Dialogs::exec(*this) == QDialog::Accepted;
}


QTabWidget * KorPreferencesDialog::tabWidget() const {
	return m_ui->tabWidget;
}


void KorPreferencesDialog::accept() {
	// Storing stops at the first refusal: when the tools page returns false, the storeConfig() of
	// the other three has not run.
	if (!m_pageTools->storeConfig()) {
		m_ui->tabWidget->setCurrentWidget(m_pageTools);
		return;
	}
	if (!m_pageDirectories->storeConfig()) {
		m_ui->tabWidget->setCurrentWidget(m_pageDirectories);
		return;
	}
	if (!m_pageAppearance->storeConfig()) {
		m_ui->tabWidget->setCurrentWidget(m_pageAppearance);
		return;
	}
	if (!m_pageURLs->storeConfig()) {
		m_ui->tabWidget->setCurrentWidget(m_pageURLs);
		return;
	}
	// Sets the Accepted result that edit() compares against.
	QDialog::accept();
}
