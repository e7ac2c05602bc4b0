/*
 * Picks the path for a downloaded result archive: a free name in the temporary directory first,
 * and a path from a save dialog when no file can be created there.
 */
#include "KorRemoteSolverStatusWidget.h"

#include <QDir>
#include <QFileInfo>

#include <Panelo/Dialogs.h>
#include <Panelo/Directories.h>

#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include "KorProjectHandler.h"
#include "KorSettings.h"

KorRemoteSolverStatusWidget::KorRemoteSolverStatusWidget(QWidget * parent) :
	JOBC::StatusWidget(parent)
{
}


QString KorRemoteSolverStatusWidget::downloadFileName(int /*row*/, const QString & suggestedFileName,
	const QString & /*jobPath*/)
{
	// the private temporary directory: no other user can place or read files there
	const QString dir = Panelo::Directories::tmpDir();
	QString candidate = dir + "/" + suggestedFileName;
	if (!dir.isEmpty() && Panelo::Directories::makePrivateDir(dir)) {
		const QString baseName = QFileInfo(suggestedFileName).completeBaseName();
		// exists() follows a link and reports a dangling one as missing, so links are tested on
		// their own. With job17.7z and job17.1.7z present, n = 2 gives job17.2.7z.
		for (int n = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
			candidate = dir + "/" + baseName + "." + QString::number(n) + ".7z";
		if (Panelo::Directories::canCreateFile(candidate))
			return candidate;
	}

	ZEK::postFormattedMessage(ZEK::MessageFormatter("Cannot write to temporary file '%1'").arg(candidate.toStdString()),
		ZEK::MessageType::Warning, "[KorRemoteSolverStatusWidget::downloadFileName]", -1);
	// Without a project handler this stays empty, and QDir then stands for the working directory.
	QString projectDir;
	if (KorProjectHandler::instance() != nullptr)
		projectDir = QFileInfo(KorProjectHandler::instance()->projectFile()).absolutePath();
	QFileDialog::Options options;
	if (KorSettings::instance() != nullptr && KorSettings::instance()->m_dontUseNativeDialogs)
		options |= QFileDialog::DontUseNativeDialog;
	return Panelo::Dialogs::getSaveFileName(this, tr("Save results file"),
		QDir(projectDir).filePath(suggestedFileName), tr("All files (*.*)"), options);
}
