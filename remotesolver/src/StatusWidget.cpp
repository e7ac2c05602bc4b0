#include "JOBC/StatusWidget.h"
#include "ui_StatusWidget.h"

#include <limits>

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QSettings>
#include <QTcpSocket>
#include <QTimer>

#include <Panelo/Dialogs.h>

#include <ZEK/MessageRouter.h>

#include "JOBC/RemoteSolverClientBase.h"
#include "JOBC/RemoteSolverClientCommands.h"

#include "ClientSettingsStore.h"

namespace JOBC {

namespace Cmd = RemoteSolverClientCommands;

namespace {

const char * const PROGRESS_SEPARATOR = "\\|";
const int COLUMN_COUNT = 5;
const int COL_USER = 0;
const int COL_STATUS = 2;
const int COL_PATH = 3;
const int COL_PROGRESS = 4;
/*! Item data of column 0: the job's position in the server's list. */
const int ListIndexRole = Qt::UserRole + 1;
/*! Item data of column 0: the job's path as the server sent it. */
const int PathBytesRole = Qt::UserRole + 2;
/*! Item data of column 4: the last progress piece whole (the cell may show only its end). */
const int FullProgressRole = Qt::UserRole;
/*! Widest path column of a new table, in pixels. */
const int MAX_PATH_COLUMN_WIDTH = 260;

/*! The last MAX_PROGRESS_LENGTH characters of the text. */
QString tail(const QString & text) {
	return text.size() > StatusWidget::MAX_PROGRESS_LENGTH ? text.right(StatusWidget::MAX_PROGRESS_LENGTH) : text;
}

} // namespace


StatusWidget::StatusWidget(QWidget * parent) :
	QWidget(parent),
	m_autoRefreshTimer(new QTimer(this)),
	m_ui(new Ui::StatusWidget)
{
	m_ui->setupUi(this);
	connect(m_autoRefreshTimer, &QTimer::timeout, this, &StatusWidget::onAutoRefreshTimeout);

	QFont tableFont = m_ui->tableWidgetStatus->font();
	tableFont.setPointSize(8);
	m_ui->tableWidgetStatus->setFont(tableFont);
	m_ui->tableWidgetStatus->setAlternatingRowColors(true);
	m_ui->tableWidgetStatus->setSelectionMode(QAbstractItemView::SingleSelection);
	m_ui->tableWidgetStatus->setSelectionBehavior(QAbstractItemView::SelectRows);
	m_ui->tableWidgetStatus->horizontalHeader()->setStretchLastSection(true);
	m_ui->tableWidgetStatus->setTextElideMode(Qt::ElideMiddle);
	m_ui->tableWidgetStatus->verticalHeader()->setVisible(false);
	m_ui->tableWidgetStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);

	QFont courier("Courier New", 8);
	courier.setStyleHint(QFont::TypeWriter);
	m_ui->plainTextEdit->setFont(courier);
	m_ui->plainTextEdit->setMaximumHeight(100);
	m_ui->progressBar->setValue(0);
	m_ui->progressBar->setEnabled(false);

	updateActionButtons();
}


StatusWidget::~StatusWidget() {
	delete m_ui;
}


void StatusWidget::setClientBase(RemoteSolverClientBase * clientBase) {
	m_clientBase = clientBase;
	connect(m_clientBase, &RemoteSolverClientBase::connectionStateChanged, this, &StatusWidget::onConnectionStateChanged);
	connect(m_clientBase, &RemoteSolverClientBase::newMessageReceived, this, &StatusWidget::onNewMessageReceived);
	connect(m_clientBase, &RemoteSolverClientBase::progress, this, &StatusWidget::onProgress);
	connect(m_clientBase, &RemoteSolverClientBase::msgReceived, this, &StatusWidget::onMsgReceived);
	// a download given up (time limit, refusal, lost connection, cancel) is no longer outstanding
	connect(m_clientBase, &RemoteSolverClientBase::downloadStateChanged, this, [this](bool downloading) {
		if (!downloading)
			m_downloadOutstanding = false;
	});
}


void StatusWidget::readSettings(const QString & organization, const QString & application) {
	m_organization = organization;
	m_application = application;
	// a store that is not to be opened reads as an empty one: no auto-refresh
	if (!ClientSettingsStore::readable(m_organization, m_application))
		return;
	QSettings settings(m_organization, m_application);
	const unsigned int interval = settings.value("ClientConfig/AutoRefreshInterval", 0u).toUInt();
	if (interval != 0) {
		m_ui->spinBoxAutoRefresh->setValue(static_cast<int>(interval));
		m_autoRefreshTimer->start(static_cast<int>(interval)*1000);
	}
}


QString StatusWidget::downloadFileName(int /*row*/, const QString & suggestedFileName, const QString & /*jobPath*/) {
	const char * const FUNC_ID = "[StatusWidget::downloadFileName]";
	const char * const LAST_DIR_KEY = "RecentDirectories/LastSaveAsDirectory";
	QString lastDir;
	if (ClientSettingsStore::readable(m_organization, m_application))
		lastDir = QSettings(m_organization, m_application).value(LAST_DIR_KEY).toString();
	const QString fname = Panelo::Dialogs::getSaveFileName(this, tr("Save results"),
		lastDir + "/" + suggestedFileName, tr("All files (*.*)"), QFileDialog::Options());
	if (fname.isEmpty())
		return QString();
	// the download goes on when the folder cannot be kept: the store's refusal is named in the log
	if (ClientSettingsStore::writeRefusal(m_organization, m_application, FUNC_ID).isEmpty()) {
		QSettings settings(m_organization, m_application);
		settings.setValue(LAST_DIR_KEY, QFileInfo(fname).absolutePath());
		ClientSettingsStore::sync(settings, FUNC_ID);
	}
	return fname;
}


bool StatusWidget::checkConnected() {
	if (m_clientBase->m_tcpSocket->state() != QAbstractSocket::ConnectedState) {
		Panelo::Dialogs::critical(this, tr("Not connected"), tr("Login and connection required."));
		return false;
	}
	return true;
}


int StatusWidget::selectedRow() const {
	const QList<QTableWidgetItem *> selected = m_ui->tableWidgetStatus->selectedItems();
	if (selected.isEmpty())
		return -1;
	return selected.front()->row();
}


QByteArray StatusWidget::jobPathBytes(int row) const {
	const QTableWidgetItem * item = m_ui->tableWidgetStatus->item(row, COL_USER);
	return item != nullptr ? item->data(PathBytesRole).toByteArray() : QByteArray();
}


void StatusWidget::rememberJob(int row) {
	const QTableWidgetItem * item = m_ui->tableWidgetStatus->item(row, COL_USER);
	m_lastSelectedJob = jobPathBytes(row);
	m_lastSelectedUser = item != nullptr ? item->text() : QString();
}


void StatusWidget::on_pushButtonStatus_clicked() {
	// one request at a time: the reply of the one outstanding comes first
	if (m_clientBase->isAwaitingReply())
		return;
	if (!checkConnected())
		return;
	if (Cmd::sendCommand(m_clientBase->m_tcpSocket, Cmd::MSG_REQUEST_JOB_LIST))
		m_clientBase->waitForReply(Cmd::MSG_REQUEST_JOB_LIST, false);
}


void StatusWidget::onAutoRefreshTimeout() {
	// only while the client is ready, never with a request outstanding
	if (m_ui->pushButtonStatus->isEnabled())
		on_pushButtonStatus_clicked();
}


void StatusWidget::onNewMessageReceived(int /*msgType*/, qint64 totalSize) {
	m_ui->progressBar->setValue(0);
	m_ui->progressBar->setEnabled(true);
	// accepted messages are below 2 GiB, so that the size fits the bar's range
	m_ui->progressBar->setMaximum(static_cast<int>(qMin<qint64>(totalSize, std::numeric_limits<int>::max())));
}


void StatusWidget::onProgress(int bytesSoFar, bool enabled) {
	m_ui->progressBar->setValue(bytesSoFar);
	m_ui->progressBar->setEnabled(enabled);
}


void StatusWidget::onMsgReceived(int msgType) {
	QTableWidget * table = m_ui->tableWidgetStatus;
	switch (msgType) {
		case Cmd::MSG_LOGGED_IN :
		case Cmd::MSG_LOGGED_OUT :
			table->setRowCount(0);
			table->setColumnCount(0);
			m_currentProgressMsgs.clear();
			m_lastSelectedJob.clear();
			m_lastSelectedUser.clear();
			break;
		case Cmd::MSG_JOB_LIST :
			readJobList();
			break;
		case Cmd::MSG_DOWNLOAD :
			// only the archive of the download asked for here replaces the file the user chose
			if (!m_downloadOutstanding) {
				const QString text = tr("Server reply refused: %1").arg(tr("result archive not asked for."));
				ZEK::postMessage(text.toStdString(), ZEK::MessageType::Error, "[StatusWidget::onMsgReceived]", -1);
				emit m_clientBase->addStatusMessage(text);
				break;
			}
			m_downloadOutstanding = false;
			if (!m_clientBase->downloadedFile().isEmpty() && m_clientBase->downloadedFile() == m_downloadFileName)
				emit downloadComplete(m_downloadFileName);
			else
				Panelo::Dialogs::critical(this, tr("Download failed"), tr("Job download failed."));
			break;
		case Cmd::MSG_JOB_KILLED :
			Panelo::Dialogs::information(this, tr("Job Kill"),
				tr("Job terminated via signal (may take a second to actually stop)."));
			on_pushButtonStatus_clicked();
			break;
		case Cmd::MSG_JOB_SUBMITTED :
		case Cmd::MSG_JOB_REMOVED :
			on_pushButtonStatus_clicked();
			break;
		default: ;
	}
	showProgressMessages();
}


void StatusWidget::readJobList() {
	QTableWidget * table = m_ui->tableWidgetStatus;
	m_currentProgressMsgs.clear();
	QList<JobInfo> jobs;
	qint64 jobCount = 0;
	if (!Cmd::readJobList(m_clientBase->message(), jobs, MAX_JOBS_SHOWN, &jobCount)) {
		Panelo::Dialogs::critical(this, tr("Invalid server reply"),
			tr("Invalid server reply (mismatching versions of server and client?)."));
		table->setRowCount(0);
		table->setColumnCount(0);
		return;
	}
	if (jobCount > jobs.size())
		emit m_clientBase->addStatusMessage(tr("%1 jobs for this user, the first %2 shown").arg(jobCount).arg(jobs.size()));
	else
		emit m_clientBase->addStatusMessage(tr("%1 jobs for this user").arg(jobs.size()));

	bool firstBuild = false;
	if (table->columnCount() == COLUMN_COUNT) {
		const int row = selectedRow();
		if (row != -1)
			rememberJob(row);
		// the selection belongs to a job, not to a row: it is made anew below
		table->clearSelection();
		table->setRowCount(jobs.size());
	}
	else {
		firstBuild = true;
		table->clear();
		table->setColumnCount(COLUMN_COUNT);
		table->setRowCount(jobs.size());
		table->setHorizontalHeaderLabels(QStringList() << tr("User ID") << tr("Solver ID") << tr("Status")
			<< tr("Path") << tr("Progress Msg"));
		table->verticalHeader()->setDefaultSectionSize(18);
		table->setSelectionBehavior(QAbstractItemView::SelectRows);
	}

	QFont courier("Courier New");
	courier.setStyleHint(QFont::TypeWriter);
	table->setSortingEnabled(false);
	for (int i = 0; i < jobs.size(); ++i) {
		const JobInfo & job = jobs[i];
		m_currentProgressMsgs.append(job.progressMessages);
		const QStringList pieces = job.progressMessages.split(PROGRESS_SEPARATOR, Qt::KeepEmptyParts);
		QList<QTableWidgetItem *> items;
		items << new QTableWidgetItem(job.userId) << new QTableWidgetItem(job.solverId)
			  << new QTableWidgetItem(job.status) << new QTableWidgetItem(job.path)
			  << new QTableWidgetItem(tail(pieces.back()));
		items[COL_USER]->setData(Qt::UserRole, job.accessible);
		items[COL_USER]->setData(ListIndexRole, i);
		items[COL_USER]->setData(PathBytesRole, job.pathBytes);
		items[COL_PROGRESS]->setData(FullProgressRole, pieces.back());
		if (job.status.startsWith("Running"))
			items[COL_STATUS]->setForeground(QColor(200, 0, 0));
		else if (job.status.startsWith("Queued"))
			items[COL_STATUS]->setForeground(QColor(0, 200, 0));
		items[COL_PROGRESS]->setFont(courier);
		for (int c = 0; c < COLUMN_COUNT; ++c) {
			if (!job.accessible) {
				items[c]->setFlags(Qt::ItemIsEnabled);
				items[c]->setForeground(Qt::gray);
			}
			table->setItem(i, c, items[c]);
		}
	}
	table->setSortingEnabled(true);
	if (firstBuild) {
		for (int c = 0; c <= COL_STATUS; ++c)
			table->resizeColumnToContents(c);
		// the path as well, as far as it leaves room for the progress messages
		table->resizeColumnToContents(COL_PATH);
		table->setColumnWidth(COL_PATH, qMin(table->columnWidth(COL_PATH), MAX_PATH_COLUMN_WIDTH));
	}

	// the job selected before, wherever the new list (and the sorting) places it: a job the user
	// may act on, of the same user and path (other users' jobs may have the same path)
	int selectRow = -1;
	if (!m_lastSelectedJob.isEmpty())
		for (int r = 0; r < table->rowCount() && selectRow == -1; ++r) {
			const QTableWidgetItem * item = table->item(r, COL_USER);
			if (item != nullptr && item->data(Qt::UserRole).toBool() && item->text() == m_lastSelectedUser
				&& jobPathBytes(r) == m_lastSelectedJob)
			{
				selectRow = r;
			}
		}
	if (selectRow != -1)
		table->selectRow(selectRow);
	else {
		m_lastSelectedJob.clear();
		m_lastSelectedUser.clear();
		table->clearSelection();
		table->setCurrentItem(nullptr);
	}
	updateActionButtons();
	showProgressMessages();
}


void StatusWidget::showProgressMessages() {
	m_ui->plainTextEdit->clear();
	// the messages of the job the user sees selected
	const int row = selectedRow();
	if (row < 0)
		return;
	// the job's place in the server's list (rows move when the user sorts the table)
	const QTableWidgetItem * item = m_ui->tableWidgetStatus->item(row, COL_USER);
	const int index = item != nullptr ? item->data(ListIndexRole).toInt() : row;
	if (index < 0 || index >= m_currentProgressMsgs.size())
		return;
	QStringList pieces = m_currentProgressMsgs[index].split(PROGRESS_SEPARATOR, Qt::KeepEmptyParts);
	for (QString & p : pieces)
		p = tail(p);
	m_ui->plainTextEdit->setPlainText(pieces.join('\n'));
}


void StatusWidget::updateActionButtons() {
	m_ui->pushButtonKill->setEnabled(false);
	m_ui->pushButtonDownload->setEnabled(false);
	m_ui->pushButtonRemove->setEnabled(false);
	QTableWidget * table = m_ui->tableWidgetStatus;
	const int row = selectedRow();
	if (table->rowCount() == 0 || row == -1)
		return;
	if (!table->item(row, COL_USER)->data(Qt::UserRole).toBool())
		return;
	const QString status = table->item(row, COL_STATUS)->text();
	// the whole last piece decides, not the end of it the cell shows
	const QString lastProgress = table->item(row, COL_PROGRESS)->data(FullProgressRole).toString();
	if (status.startsWith("Processed")) {
		m_ui->pushButtonRemove->setEnabled(true);
		m_ui->pushButtonDownload->setEnabled(lastProgress.startsWith("Ready for download:"));
	}
	else if (status.startsWith("Queued"))
		m_ui->pushButtonRemove->setEnabled(true);
	else if (status.startsWith("Running"))
		m_ui->pushButtonKill->setEnabled(true);
}


void StatusWidget::on_tableWidgetStatus_itemSelectionChanged() {
	updateActionButtons();
	showProgressMessages();
}


void StatusWidget::onConnectionStateChanged(bool connected) {
	m_ui->pushButtonStatus->setEnabled(connected);
	m_ui->tableWidgetStatus->setEnabled(connected);
	if (connected)
		updateActionButtons();
	else {
		m_ui->pushButtonKill->setEnabled(false);
		m_ui->pushButtonDownload->setEnabled(false);
		m_ui->pushButtonRemove->setEnabled(false);
	}
}


void StatusWidget::sendJobCommand(int msgType) {
	if (m_clientBase->isAwaitingReply() || !checkConnected())
		return;
	const int row = selectedRow();
	if (row == -1)
		return;
	rememberJob(row);
	Cmd::sendJobCommandBytes(m_clientBase->m_tcpSocket, msgType, m_lastSelectedJob);
	m_clientBase->waitForReply(static_cast<Cmd::ClientMessage>(msgType), false);
}


void StatusWidget::on_pushButtonKill_clicked() {
	sendJobCommand(Cmd::MSG_KILL_JOB);
}


void StatusWidget::on_pushButtonRemove_clicked() {
	sendJobCommand(Cmd::MSG_REMOVE_JOB);
}


void StatusWidget::on_pushButtonDownload_clicked() {
	if (m_clientBase->isAwaitingReply() || !checkConnected())
		return;
	const int row = selectedRow();
	if (row == -1)
		return;
	const QString jobPath = m_ui->tableWidgetStatus->item(row, COL_PATH)->text();
	const QByteArray pathBytes = jobPathBytes(row);
	const QString user = m_ui->tableWidgetStatus->item(row, COL_USER)->text();
	// the archive is named after the job's directory: its last component, reduced to harmless
	// characters, so that a path sent by the server cannot lead the file anywhere else
	const int slash = jobPath.lastIndexOf('/');
	const QString dirPart = slash == -1 ? QString(".") : jobPath.left(slash);
	QString name = dirPart.mid(dirPart.lastIndexOf('/') + 1);
	for (QChar & c : name)
		if (!c.isLetterOrNumber() && c != '-' && c != '_' && c != '.')
			c = '_';
	for (int i = 0; i < name.size() && name[i] == '.'; ++i)
		name[i] = '_';
	if (name.isEmpty())
		name = "_";
	// short enough for every file system, with room for a number the caller may add (a character
	// takes one byte at least: cut to that first, however long the server's path)
	name.truncate(MAX_SUGGESTED_NAME_BYTES);
	while (name.toUtf8().size() + 3 > MAX_SUGGESTED_NAME_BYTES)
		name.chop(1);
	const QString suggestedName = name + ".7z";

	emit m_clientBase->addStatusMessage(tr("Downloading job #%1").arg(row + 1));
	m_downloadFileName = downloadFileName(row, suggestedName, jobPath);
	if (m_downloadFileName.isEmpty())
		return;
	// the save dialog ran an event loop: another request may have gone out meanwhile, and its
	// reply comes first
	if (m_clientBase->isAwaitingReply()) {
		emit m_clientBase->addStatusMessage(tr("Results not asked for: another request is under way."));
		return;
	}
	if (!checkConnected())
		return;
	Cmd::sendJobCommandBytes(m_clientBase->m_tcpSocket, Cmd::MSG_FETCH_RESULTS, pathBytes);
	m_lastSelectedJob = pathBytes;
	m_lastSelectedUser = user;
	m_clientBase->waitForDownload(m_downloadFileName);
	m_downloadOutstanding = true;
}


void StatusWidget::on_spinBoxAutoRefresh_valueChanged(int arg1) {
	m_autoRefreshTimer->stop();
	if (arg1 != 0)
		m_autoRefreshTimer->start(arg1*1000);
}

} // namespace JOBC
