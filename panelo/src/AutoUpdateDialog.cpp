/*
 * Shows the user an available update with its change log, downloads the installer on request and
 * stores it in a given directory. run() fills in the texts, keeps the address and directory for
 * the later slots, and blocks until the dialog closes. A click on the download button starts a
 * request whose progress and end come back through network signals; the end handler stores the
 * file and records its MD5. The caller reads m_md5 and m_updateSkipped after run(), because the
 * dialog's result tells neither.
 */
#include "Panelo/AutoUpdateDialog.h"

#include <limits>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include <ZEK/MD5Context.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/MessageType.h>

#include "Panelo/Dialogs.h"
#include "Panelo/FileReplacement.h"
#include "Panelo/UpdateUrlPolicy.h"

namespace Panelo {

/*! The widgets of the dialog's form. */
struct AutoUpdateDialog::Form {
	// These pointers are set by setupUi() and must not be used before it. The widgets belong to
	// their Qt parents, so deleting the form does not delete them.
	QVBoxLayout *		verticalLayout;
	QGroupBox *			groupBox;
	QGridLayout *		gridLayout;
	QLabel *			labelCurrentVersion;
	QLabel *			labelCurrentVersionNumber;
	QPushButton *		pushButtonDownload;
	QLabel *			labelNewVersion;
	QLabel *			labelNewVersionNumber;
	QPushButton *		pushButtonSkipUpdate;
	QFrame *			line;
	QLabel *			label;
	QTextEdit *			textEditChangeLog;
	QProgressBar *		progressBarDownload;
	QDialogButtonBox *	buttonBox;

	void setupUi(QDialog * dlg) {
		dlg->setObjectName("AutoUpdateDialog");
		// Holds only where no primary screen is found; otherwise the constructor sets a size taken
		// from the screen.
		dlg->resize(1008, 815);
		verticalLayout = new QVBoxLayout(dlg);
		verticalLayout->setObjectName("verticalLayout");
		groupBox = new QGroupBox(dlg);
		groupBox->setObjectName("groupBox");
		gridLayout = new QGridLayout(groupBox);
		gridLayout->setObjectName("gridLayout");

		labelCurrentVersion = newLabel(groupBox, "labelCurrentVersion");
		gridLayout->addWidget(labelCurrentVersion, 0, 0);
		labelCurrentVersionNumber = newLabel(groupBox, "labelCurrentVersionNumber");
		labelCurrentVersionNumber->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
		QFont normal = labelCurrentVersionNumber->font();
		normal.setBold(false);
		labelCurrentVersionNumber->setFont(normal);
		gridLayout->addWidget(labelCurrentVersionNumber, 0, 1);
		pushButtonDownload = new QPushButton(groupBox);
		// The object name is more than a label: connectSlotsByName() finds
		// on_pushButtonDownload_clicked() by it, so renaming one without the other breaks the
		// button. The same goes for the skip button.
		pushButtonDownload->setObjectName("pushButtonDownload");
		gridLayout->addWidget(pushButtonDownload, 0, 2);

		labelNewVersion = newLabel(groupBox, "labelNewVersion");
		gridLayout->addWidget(labelNewVersion, 1, 0);
		labelNewVersionNumber = newLabel(groupBox, "labelNewVersionNumber");
		QFont bold = labelNewVersionNumber->font();
		bold.setBold(true);
		labelNewVersionNumber->setFont(bold);
		gridLayout->addWidget(labelNewVersionNumber, 1, 1);
		pushButtonSkipUpdate = new QPushButton(groupBox);
		pushButtonSkipUpdate->setObjectName("pushButtonSkipUpdate");
		gridLayout->addWidget(pushButtonSkipUpdate, 1, 2);

		line = new QFrame(groupBox);
		line->setObjectName("line");
		line->setFrameShape(QFrame::HLine);
		line->setFrameShadow(QFrame::Sunken);
		gridLayout->addWidget(line, 2, 0, 1, 3);
		label = newLabel(groupBox, "label");
		gridLayout->addWidget(label, 3, 0, 1, 2);
		textEditChangeLog = new QTextEdit(groupBox);
		textEditChangeLog->setObjectName("textEditChangeLog");
		textEditChangeLog->setMinimumSize(800, 500);
		gridLayout->addWidget(textEditChangeLog, 5, 0, 1, 3);
		progressBarDownload = new QProgressBar(groupBox);
		progressBarDownload->setObjectName("progressBarDownload");
		// Not seen by the user: the constructor hides the bar, and a download starts it again at
		// 0.
		progressBarDownload->setValue(24);
		gridLayout->addWidget(progressBarDownload, 6, 0, 1, 3);
		verticalLayout->addWidget(groupBox);

		buttonBox = new QDialogButtonBox(dlg);
		buttonBox->setObjectName("buttonBox");
		buttonBox->setOrientation(Qt::Horizontal);
		buttonBox->setStandardButtons(QDialogButtonBox::Close);
		verticalLayout->addWidget(buttonBox);

		// Must follow the creation of the widgets, since it sets a text on many of them.
		retranslateUi(dlg);
		QObject::connect(buttonBox, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
		// The Close button has the reject role, so pressing it arrives here and not at accepted().
		QObject::connect(buttonBox, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
		// Must come after the object names are set, as it searches the dialog's children by name.
		QMetaObject::connectSlotsByName(dlg);
	}

	void retranslateUi(QDialog * dlg) {
		dlg->setWindowTitle(QCoreApplication::translate("AutoUpdateDialog", "Software update"));
		groupBox->setTitle(QCoreApplication::translate("AutoUpdateDialog", "A new software version is available"));
		labelCurrentVersion->setText(QCoreApplication::translate("AutoUpdateDialog", "Current version:"));
		// Filler until run() sets the real version; another call of retranslateUi() would bring it
		// back.
		labelCurrentVersionNumber->setText(QCoreApplication::translate("AutoUpdateDialog", "TextLabel"));
		pushButtonDownload->setText(QCoreApplication::translate("AutoUpdateDialog", "Download update"));
		labelNewVersion->setText(QCoreApplication::translate("AutoUpdateDialog", "New version:"));
		labelNewVersionNumber->setText(QCoreApplication::translate("AutoUpdateDialog", "TextLabel"));
		pushButtonSkipUpdate->setText(QCoreApplication::translate("AutoUpdateDialog", "Skip update..."));
		label->setText(QCoreApplication::translate("AutoUpdateDialog", "Changes:"));
	}

	static QLabel * newLabel(QWidget * parent, const char * name) {
		QLabel * l = new QLabel(parent);
		l->setObjectName(name);
		return l;
	}
};


AutoUpdateDialog::AutoUpdateDialog(QWidget * parent) :
	QDialog(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
		| Qt::WindowCloseButtonHint),
	m_ui(new Form),
	m_networkManager(nullptr)
{
	// Has to run first, because everything below works on the widgets it creates.
	m_ui->setupUi(this);
	QFont f("Consolas");
	m_ui->textEditChangeLog->setFont(f);
	m_ui->textEditChangeLog->setLineWrapMode(QTextEdit::NoWrap);
	m_ui->progressBarDownload->setVisible(false);
	if (QScreen * screen = QGuiApplication::primaryScreen()) {
		const QSize s = screen->size();
		// A screen of 1920 x 1080 gives a dialog of 1152 x 864.
		resize(int(s.width() * 0.6), int(s.height() * 0.8));
	}
	m_networkManager = new QNetworkAccessManager(this);
	// Connected at the manager rather than at a reply, so the end of a request arrives here
	// whether it succeeded or failed.
	connect(m_networkManager, &QNetworkAccessManager::finished, this, &AutoUpdateDialog::onDownloadFinished);
}

AutoUpdateDialog::~AutoUpdateDialog() {
	// The form is no QObject and has no parent to delete it. Its widgets go later, with the
	// QDialog base.
	delete m_ui;
}

int AutoUpdateDialog::run(const QString & currentVersion, const QString & newVersion, const QString & changeLog,
	const QString & installerUrl, const QString & downloadDir)
{
	m_ui->labelCurrentVersionNumber->setText(currentVersion);
	m_ui->labelNewVersionNumber->setText(newVersion);
	// Set as plain text, so that characters that look like markup are shown and not interpreted.
	m_ui->textEditChangeLog->setPlainText(changeLog);
	m_installerUrl = installerUrl;
	m_downloadDir = downloadDir;
	return Dialogs::exec(*this);
}

void AutoUpdateDialog::on_pushButtonDownload_clicked() {
	ZEK::postMessage(QString("Downloading update installer to '%1'.").arg(m_downloadDir).toStdString(),
		ZEK::MessageType::Progress, "[AutoUpdateDialog::on_pushButtonDownload_clicked]", 1);
	const QUrl url(m_installerUrl);
	// Checked before a request is made. A refused address leaves the button enabled and the
	// progress bar hidden, as nothing was started.
	if (!isTrustedUpdateUrl(url)) {
		ZEK::postMessage(QString("Refusing to download the update installer over an insecure connection: '%1'.")
			.arg(m_installerUrl).toStdString(), ZEK::MessageType::Error,
			"[AutoUpdateDialog::on_pushButtonDownload_clicked]", -1);
		Dialogs::critical(this, tr("Download error"), tr("Couldn't download update installer."));
		return;
	}
	QNetworkReply * reply = m_networkManager->get(QNetworkRequest(url));
	connect(reply, &QNetworkReply::downloadProgress, this, &AutoUpdateDialog::onDownloadProgress);
	// Keeps a second click from starting another download meanwhile; onDownloadFinished() enables
	// the button again on success and on failure.
	m_ui->pushButtonDownload->setEnabled(false);
	m_ui->progressBarDownload->setVisible(true);
	// Also ends the busy display that an earlier download of unknown length may have left.
	m_ui->progressBarDownload->setRange(0, 100);
	m_ui->progressBarDownload->setValue(0);
}

void AutoUpdateDialog::onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal) {
	// Qt reports -1 if the total size is unknown; a range from 0 to 0 makes the bar show activity
	// without a percentage.
	if (bytesTotal == -1) {
		m_ui->progressBarDownload->setRange(0, 0);
		m_ui->progressBarDownload->setValue(0);
		return;
	}
	// the progress bar counts in int: scale large downloads down to kilobytes
	int scale = (bytesTotal > std::numeric_limits<int>::max()) ? 1024 : 1;
	// Both values are divided by the same scale, so the ratio holds: a total of 3221225472 bytes
	// exceeds the int range and becomes 3145728.
	m_ui->progressBarDownload->setMaximum(int(bytesTotal / scale));
	m_ui->progressBarDownload->setValue(int(bytesReceived / scale));
}

// True on success: replaceFile() returns a value that is empty if nothing went wrong.
bool AutoUpdateDialog::storeInstaller(const QString & target, const QByteArray & data) {
	// QSaveFile::commit() may report a cut file as complete after its last flush failed
	return replaceFile(target, data).isEmpty();
}

void AutoUpdateDialog::onDownloadFinished(QNetworkReply * reply) {
	m_ui->progressBarDownload->setVisible(false);
	m_ui->pushButtonDownload->setEnabled(true);
	// Deletion waits until control is back in the event loop, so the reply can still be read
	// below.
	reply->deleteLater();

	if (reply->error() != QNetworkReply::NoError) {
		Dialogs::critical(this, tr("Download error"), tr("Couldn't download update installer."));
		return;
	}

	// the file name comes from the server: it must name a file inside the download directory
	QString fileName = QUrl(m_installerUrl).fileName();
	// A name such as ".." or "a\b.run" is emptied here, which skips storing and leads to the
	// message about a manual download.
	if (fileName.contains('/') || fileName.contains('\\') || fileName == "." || fileName == "..")
		fileName.clear();
	const QString target = QDir::toNativeSeparators(m_downloadDir + "/" + fileName);
	if (!QDir(m_downloadDir).exists())
		QDir().mkpath(m_downloadDir);

	const QByteArray data = reply->readAll();
	bool stored = false;
	if (!fileName.isEmpty() && storeInstaller(target, data)) {
		QFileInfo info(target);
		// An empty download counts as not stored, even if the file was created.
		stored = info.isFile() && info.size() > 0;
	}
	if (!stored) {
		Dialogs::information(this, tr("Download complete"),
			tr("The update installer could not be stored on the machine, possibly through access restrictions. "
			   "Please download and install the update manually."));
		return;
	}
	// Taken from the received bytes, not from the file, and only once the file is stored. After a
	// failed download or store, m_md5 is left as it was.
	m_md5 = ZEK::md5_hex(std::string(data.constData(), std::size_t(data.size())));

	if (Dialogs::informationOkClose(this, tr("Download complete"),
			tr("The software updater has downloaded the update installer (to '%1').\n"
			   "You must restart the program to apply the update!").arg(target),
			tr("Close program and install update")))
	{
		// Asks the windows of the program to close; the installer is not started here. If the user
		// declines, this dialog stays open with m_md5 already set.
		QApplication::closeAllWindows();
	}
}

void AutoUpdateDialog::on_pushButtonSkipUpdate_clicked() {
	if (Dialogs::question(this, tr("Skip update"),
			tr("Would you like to skip this update and not be reminded again for this version?")))
	{
		// Tells the caller that the version was declined, which reject() alone would not, since
		// the Close button ends the dialog in the same way.
		m_updateSkipped = true;
		reject();
	}
}

} // namespace Panelo
