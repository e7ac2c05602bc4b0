/*
 * Shows a log file in a window of its own and, after a failed load, offers two ways on. The
 * constructor only builds the widgets; setLogFile() supplies both paths and decides what is
 * visible, so it has to run before the dialog is shown. Reloading is merely requested through a
 * flag in the project handler, not done here.
 */
#include "KorLogFileDialog.h"
#include "ui_KorLogFileDialog.h"

#include <QFileInfo>
#include <QPushButton>

#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Path.h>

#include "KorProjectHandler.h"
#include "KorSettings.h"

KorLogFileDialog::KorLogFileDialog(QWidget * parent) :
	QDialog(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
	m_ui(new Ui::KorLogFileDialog)
{
	m_ui->setupUi(this);
	resize(1400, 600);
	// The button box owns both added buttons. ActionRole keeps a click from accepting or rejecting
	// the dialog, so just the connected slots act.
	m_pushButtonOpenFileInTextEditor = m_ui->buttonBox->addButton(tr("Open file in text editor..."), QDialogButtonBox::ActionRole);
	m_pushButtonReloadProject = m_ui->buttonBox->addButton(tr("Reload project"), QDialogButtonBox::ActionRole);
	connect(m_pushButtonOpenFileInTextEditor, &QPushButton::clicked, this, &KorLogFileDialog::onOpenFileClicked);
	connect(m_pushButtonReloadProject, &QPushButton::clicked, this, &KorLogFileDialog::onReloadprojectClicked);
}


KorLogFileDialog::~KorLogFileDialog() {
	// Frees only the struct of widget pointers; the widgets are children of the dialog and go with
	// it.
	delete m_ui;
}


void KorLogFileDialog::setLogFile(const QString & logFilePath, const QString & projectFilePath, bool errorMode) {
	m_logFilePath = logFilePath;
	m_projectFilePath = projectFilePath;
	m_ui->logWidget->showLogFile(logFilePath);
	setWindowTitle(QFileInfo(logFilePath).fileName());
	// Set in both directions, so one dialog can serve an error first and a plain log later.
	m_pushButtonOpenFileInTextEditor->setVisible(errorMode);
	m_pushButtonReloadProject->setVisible(errorMode);
	m_ui->labelOpenFileError->setVisible(errorMode);
	if (errorMode)
		m_ui->labelOpenFileError->setText(tr("Error opening file '%1'.").arg(projectFilePath));
}


void KorLogFileDialog::onOpenFileClicked(bool) {
	if (KorSettings::instance() != nullptr)
		KorSettings::instance()->openFileInTextEditor(this, m_projectFilePath);
}


void KorLogFileDialog::onReloadprojectClicked(bool) {
	// The flag is set before close(), so code that goes on once the dialog has closed finds the
	// request.
	if (KorProjectHandler::instance() != nullptr)
		KorProjectHandler::instance()->m_reloadRequested = true;
	const char * const FUNC_ID = "[KorLogFileDialog::onReloadprojectClicked]";
	const std::string hyphens(54, '-');
	ZEK::postMessage("\n" + hyphens + "\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Reload project '%1'\n")
		.arg(ZEK::Path(m_projectFilePath.toStdString())), ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::postMessage(hyphens + "\n\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	close();
}
