#include "KorRemoteSolverSubmitWidget.h"
#include "ui_KorRemoteSolverSubmitWidget.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpSocket>

#include <Panelo/Dialogs.h>
#include <Panelo/Directories.h>

#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include <JOBC/RemoteSolverClientCommands.h>
#include <JOBC/SubmitJobData.h>
#include <JOBC/SubmitProgressDialog.h>

#include "KorAppInterface.h"
#include "KorProjectHandler.h"
#include "KorRemoteSolverResultDownloadDialog.h"
#include "KorSimulationStartWidget.h"

namespace Cmd = JOBC::RemoteSolverClientCommands;

const char * const KorRemoteSolverSubmitWidget::EDITOR_VERSION = "6.1";
const char * const KorRemoteSolverSubmitWidget::SOLVER_PROGRAM_WORD = "Korvina";

namespace {

/*! Item data of the solver box: whether the solver can run this editor's projects. */
const int UsableRole = Qt::UserRole + 1;

/*! The arguments the solver is started with on the server. */
const char * const SOLVER_ARGUMENTS = "--verbosity-level=0";

/*! Reads "major.minor" of two unsigned integers written in digits only (the number reader
	alone would pass blanks and line feeds around them, and the name goes back to the server in
	the submit message, whose values are separated by line feeds). */
bool splitVersion(const QString & version, unsigned int & major, unsigned int & minor) {
	static const QRegularExpression digitsOnly(QRegularExpression::anchoredPattern("[0-9]{1,9}"));
	const QStringList parts = version.split('.');
	if (parts.size() != 2 || !digitsOnly.match(parts[0]).hasMatch() || !digitsOnly.match(parts[1]).hasMatch())
		return false;
	major = parts[0].toUInt();
	minor = parts[1].toUInt();
	return true;
}

} // namespace


KorRemoteSolverSubmitWidget::KorRemoteSolverSubmitWidget(QWidget * parent) :
	JOBC::RemoteSolverClientBase(parent),
	m_ui(new Ui::KorRemoteSolverSubmitWidget)
{
	m_ui->setupUi(this);
	m_ui->loginWidget->setClientBase(this);
	m_ui->loginWidget->readSettings("ZEK", "Korvina 6.1");
	m_ui->statusWidget->setClientBase(this);
	m_ui->statusWidget->readSettings("ZEK", "Korvina 6.1");
	// the status widget sees every message before the page
	connect(this, &JOBC::RemoteSolverClientBase::connectionStateChanged, this, &KorRemoteSolverSubmitWidget::onConnectionStateChanged);
	connect(this, &JOBC::RemoteSolverClientBase::msgReceived, this, &KorRemoteSolverSubmitWidget::onMsgReceived);
	connect(m_ui->statusWidget, &JOBC::StatusWidget::downloadComplete, this, &KorRemoteSolverSubmitWidget::onDownloadComplete);
	emit connectionStateChanged(false);
}


KorRemoteSolverSubmitWidget::~KorRemoteSolverSubmitWidget() {
	delete m_ui;
}


void KorRemoteSolverSubmitWidget::onConnectionStateChanged(bool connected) {
	m_ui->pushButtonSubmit->setEnabled(connected);
	if (connected)
		m_ui->pushButtonSubmit->setFocus();
	// the login has ended (or a new one starts): its server's solvers are no choice any more
	else if (m_tcpSocket->state() == QAbstractSocket::UnconnectedState)
		clearSolverChoice();
}


void KorRemoteSolverSubmitWidget::clearSolverChoice() {
	m_ui->comboBoxSolver->clear();
	m_solverNames.clear();
	m_solverListRead = false;
}


void KorRemoteSolverSubmitWidget::onMsgReceived(int msgType) {
	switch (msgType) {
		case Cmd::MSG_LOGGED_IN :
		case Cmd::MSG_LOGGED_OUT :
			// the solvers of the server logged in to come with its solver list, and only with it
			clearSolverChoice();
			break;
		case Cmd::MSG_SOLVER_LIST :
			readSolverList();
			break;
		case Cmd::MSG_JOB_SUBMITTED :
			removeSubmittedPackage();
			break;
		default: ;
	}
}


void KorRemoteSolverSubmitWidget::readSolverList() {
	clearSolverChoice();
	if (!Cmd::readSolverList(message(), m_solverNames)) {
		m_solverNames.clear();
		ZEK::postMessage("Invalid server reply (mismatching versions of server and client?).", ZEK::MessageType::Error,
			"[KorRemoteSolverSubmitWidget::onMsgReceived]", -1);
		emit addStatusMessage(tr("Solver list not available"));
		return;
	}
	m_solverListRead = true;
	emit addStatusMessage(tr("%1 solver(s) registered").arg(m_solverNames.size()));

	unsigned int editorMajor = 0;
	unsigned int editorMinor = 0;
	splitVersion(EDITOR_VERSION, editorMajor, editorMinor);
	unsigned int bestMajor = 0;
	unsigned int bestMinor = 0;
	int bestItem = -1;
	QFont italicGrey = m_ui->comboBoxSolver->font();
	italicGrey.setItalic(true);
	italicGrey.setWeight(QFont::Normal);
	for (const QString & name : m_solverNames) {
		const int index = m_ui->comboBoxSolver->count();
		m_ui->comboBoxSolver->addItem(QString(name).replace('_', ' '), name);
		const QStringList parts = name.split('_', Qt::KeepEmptyParts);
		if (parts.size() != 2 || parts[0] != SOLVER_PROGRAM_WORD) {
			m_ui->comboBoxSolver->setItemData(index, italicGrey, Qt::FontRole);
			m_ui->comboBoxSolver->setItemData(index, QColor(Qt::gray), Qt::ForegroundRole);
			m_ui->comboBoxSolver->setItemData(index, false, UsableRole);
			continue;
		}
		unsigned int major = 0;
		unsigned int minor = 0;
		if (!splitVersion(parts[1], major, minor))
			continue;		// no marks, not usable
		if (major > bestMajor || (major == bestMajor && minor > bestMinor)) {
			bestMajor = major;
			bestMinor = minor;
			bestItem = index;
		}
		QFont f = m_ui->comboBoxSolver->font();
		if (major == editorMajor && minor >= editorMinor) {
			f.setWeight(QFont::Bold);
			f.setItalic(false);
			m_ui->comboBoxSolver->setItemData(index, f, Qt::FontRole);
			m_ui->comboBoxSolver->setItemData(index, QColor(Qt::black), Qt::ForegroundRole);
			m_ui->comboBoxSolver->setItemData(index, true, UsableRole);
		}
		else if (major == editorMajor) {
			f.setWeight(QFont::Normal);
			f.setItalic(false);
			m_ui->comboBoxSolver->setItemData(index, f, Qt::FontRole);
			m_ui->comboBoxSolver->setItemData(index, QColor(128, 60, 60), Qt::ForegroundRole);
			m_ui->comboBoxSolver->setItemData(index, true, UsableRole);
		}
		else {
			m_ui->comboBoxSolver->setItemData(index, italicGrey, Qt::FontRole);
			m_ui->comboBoxSolver->setItemData(index, QColor(Qt::gray), Qt::ForegroundRole);
			m_ui->comboBoxSolver->setItemData(index, false, UsableRole);
		}
	}
	if (m_ui->comboBoxSolver->count() > 0)
		m_ui->comboBoxSolver->setCurrentIndex(bestItem != -1 ? bestItem : 0);

	m_ui->statusWidget->on_pushButtonStatus_clicked();
}


void KorRemoteSolverSubmitWidget::removeSubmittedPackage() {
	if (!m_packageFile.isEmpty() && QFileInfo::exists(m_packageFile) && !QFile::remove(m_packageFile)) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Cannot remove temporary file '%1'.")
			.arg(m_packageFile.trimmed().toStdString()), ZEK::MessageType::Error,
			"[KorRemoteSolverSubmitWidget::onMsgReceived]", -1);
	}
	m_packageFile.clear();
}


void KorRemoteSolverSubmitWidget::on_pushButtonSubmit_clicked() {
	// one request at a time
	if (isAwaitingReply())
		return;
	// a red field of the run's options gives the server's run no value, as it gives none to a local run
	for (QWidget * w = parentWidget(); w != nullptr; w = w->parentWidget()) {
		if (KorSimulationStartWidget * start = qobject_cast<KorSimulationStartWidget *>(w)) {
			if (start->refuseInvalidFields())
				return;
			break;
		}
	}
	// the server's solver list failed or could not be read: no solver of this server is known
	if (!m_solverListRead) {
		Panelo::Dialogs::critical(this, tr("Submission error"),
			tr("The server's solver list is not available. Log in again to ask for it."));
		return;
	}
	QString solver;
	const int current = m_ui->comboBoxSolver->currentIndex();
	if (current != -1 && m_ui->comboBoxSolver->itemData(current, UsableRole).toBool())
		solver = m_ui->comboBoxSolver->itemData(current, Qt::UserRole).toString();
	if (solver.isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Submission error"),
			tr("Server does not provide a suitable KORVINA solver or suitable version."));
		return;
	}

	KorAppInterface * app = KorAppInterface::instance();
	if (app == nullptr || !app->ensureProjectSaved())
		return;
	// saving may have opened Save As, whose event loop may have sent another request meanwhile
	if (!readyToSend())
		return;
	const QFileInfo projectInfo(KorProjectHandler::instance()->projectFile());

	// the first free package name beside the project
	const QDir projectDir = projectInfo.absoluteDir();
	QString packageFile;
	for (int n = 1; packageFile.isEmpty() || QFileInfo::exists(packageFile) || QFileInfo(packageFile).isSymLink(); ++n)
		packageFile = projectDir.filePath(projectInfo.baseName() + "." + QString::number(n) + ".k6pp");
	// a name holding a line feed would shift the values of the submit message
	JOBC::SubmitJobData head;
	head.packageFileName = QFileInfo(packageFile).fileName();
	head.solverName = solver;
	head.projectFileName = projectInfo.fileName();
	head.solverArguments = SOLVER_ARGUMENTS;
	const QString headProblem = head.problem();
	if (!headProblem.isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Submission error"), headProblem);
		return;
	}
	if (!Panelo::Directories::canCreateFile(packageFile)) {
		Panelo::Dialogs::critical(this, tr("Submission error"), tr("Cannot write to temporary file '%1'").arg(packageFile));
		return;
	}
	if (!app->createProjectPackage(packageFile, true)) {
		Panelo::Dialogs::critical(this, tr("Submission error"), tr("Error exporting project package, see logfile for details."));
		return;
	}

	if (!readyToSend()) {
		QFile::remove(packageFile);
		return;
	}
	// The dialog lets the event loop run after every chunk: until the package has been handed
	// over no other command is sent, and what the server sends meanwhile is read only afterwards.
	beginSending();
	bool sent = false;
	{
		JOBC::SubmitProgressDialog dlg;
		dlg.show();
		sent = Cmd::submitJob(m_tcpSocket, packageFile, m_ui->radioButtonSlow->isChecked(), projectInfo.fileName(),
			SOLVER_ARGUMENTS, solver, &dlg.m_aborted, dlg.m_notification.get());
	}
	// a failed or cancelled upload leaves its package beside the project (the next submission
	// takes the next free number); the server's acceptance removes it
	if (sent) {
		m_packageFile = packageFile;
		waitForReply(Cmd::MSG_SUBMIT_JOB, false);
	}
	else {
		// a connection lost during the upload has been reported already, but not what it undid
		const bool reported = !isAwaitingReply();
		sendingFailed();
		if (reported)
			emit addStatusMessage(tr("Job not submitted"));
	}
}


bool KorRemoteSolverSubmitWidget::readyToSend() {
	if (isAwaitingReply()) {
		emit addStatusMessage(tr("Job not submitted: another request is under way."));
		return false;
	}
	if (m_tcpSocket->state() != QAbstractSocket::ConnectedState) {
		emit addStatusMessage(tr("Job not submitted"));
		return false;
	}
	return true;
}


void KorRemoteSolverSubmitWidget::onDownloadComplete(QString fname) {
	KorRemoteSolverResultDownloadDialog dlg(this);
	dlg.processDownloadedFile(fname);
}
