#include "KorModelDatabaseReference.h"

#include <exception>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>

#include <Panelo/BrowseFilenameWidget.h>
#include <Panelo/Dialogs.h>

#include "KorFreeFileName.h"
#include "KorGuiUtils.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

namespace {

const char * const PROJECT_DIR_PLACEHOLDER = "${Project Directory}";
const char * const INSTALL_DIR_PLACEHOLDER = "${Install Directory}";

QString projectFile() {
	KorProjectHandler * handler = KorProjectHandler::instance();
	return handler == nullptr ? QString() : handler->projectFile();
}

/*! The placeholder, "/" and the file relative to the base directory (the file itself when it
	cannot be related to the base). */
QString relativeReference(const QString & placeholder, const QString & file, const QString & baseDir) {
	const ZEK::Path relative = ZEK::Path(file.toStdString()).relativePath(ZEK::Path(baseDir.toStdString()));
	return placeholder + "/" + QString::fromStdString(relative.str());
}

} // namespace


KorModelDatabaseReference::KorModelDatabaseReference(const Widgets & widgets, const QString & filter,
	const QString & importDirName) :
	m_widgets(widgets),
	m_filter(filter),
	m_importDirName(importDirName)
{
	m_widgets.chooser->setup(QString(), true, true, m_filter,
		KorGuiUtils::fileDialogOptions().testFlag(QFileDialog::DontUseNativeDialog));
}


void KorModelDatabaseReference::show(const ZEK::Path & storedReference) {
	// a placeholder that cannot be resolved (no project directory yet) leaves the reference as it is
	ZEK::Path resolved = storedReference;
	try {
		if (KorProjectHandler * handler = KorProjectHandler::instance())
			resolved = handler->replacePathPlaceholders(storedReference);
	}
	catch (std::exception &) {
		resolved = storedReference;
	}
	m_widgets.chooser->setFilename(QString::fromStdString(resolved.str()));

	const QString stored = QString::fromStdString(storedReference.str());
	m_widgets.referenceLabel->setText(stored);

	for (QRadioButton * radio : { m_widgets.projectDir, m_widgets.installDir, m_widgets.absolute })
		radio->blockSignals(true);
	if (stored.contains(PROJECT_DIR_PLACEHOLDER))
		m_widgets.projectDir->setChecked(true);
	else if (stored.contains(INSTALL_DIR_PLACEHOLDER))
		m_widgets.installDir->setChecked(true);
	else
		m_widgets.absolute->setChecked(true);
	for (QRadioButton * radio : { m_widgets.projectDir, m_widgets.installDir, m_widgets.absolute })
		radio->blockSignals(false);
	m_storedReference = stored;
	m_shownFile = m_widgets.chooser->filename();
	m_shownMode = m_widgets.projectDir->isChecked() ? m_widgets.projectDir
		: m_widgets.installDir->isChecked() ? m_widgets.installDir : m_widgets.absolute;
}


void KorModelDatabaseReference::updateReferenceLabel() {
	const QString file = m_widgets.chooser->filename();
	// the stored reference stays until the user picks another file or mode
	if (m_shownMode != nullptr && m_shownMode->isChecked() && file == m_shownFile) {
		m_widgets.referenceLabel->setText(m_storedReference);
		return;
	}
	QString reference = file;
	try {
		if (m_widgets.projectDir->isChecked())
			reference = relativeReference(PROJECT_DIR_PLACEHOLDER, file, QFileInfo(projectFile()).absolutePath());
		else if (m_widgets.installDir->isChecked())
			reference = relativeReference(INSTALL_DIR_PLACEHOLDER, file, KorSettings::instance()->m_installDir);
	}
	catch (std::exception &) {
		reference = file;
	}
	m_widgets.referenceLabel->setText(reference);
}


ZEK::Path KorModelDatabaseReference::reference() const {
	return ZEK::Path(m_widgets.referenceLabel->text().toStdString());
}


bool KorModelDatabaseReference::importDatabase() {
	QWidget * parent = m_widgets.dialog;
	const QString project = projectFile();
	if (project.isEmpty()) {
		Panelo::Dialogs::critical(parent, QString(), tr("Please save the project first!"));
		return false;
	}
	const QString source = Panelo::Dialogs::getOpenFileName(parent, tr("Select filename"), QString(), m_filter,
		KorGuiUtils::fileDialogOptions());
	if (source.isEmpty())
		return false;

	// a folder of that name in another case (made on a system that ignores case) is the folder
	const QDir projectDir = QFileInfo(project).absoluteDir();
	// with several of them (another case each), the one of the very name is taken, else the first;
	// the user is told which, and a name taken in any of them is not free
	QString dirName = m_importDirName;
	QStringList twins;
	for (const QString & entry : projectDir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
		if (entry.compare(m_importDirName, Qt::CaseInsensitive) == 0)
			twins << entry;
	if (!twins.isEmpty() && !twins.contains(m_importDirName))
		dirName = twins.front();
	const QString targetDir = projectDir.filePath(dirName);
	if (twins.size() > 1)
		Panelo::Dialogs::information(parent, QString(),
			tr("The project directory holds the directories %1, which are one directory on a system that ignores "
			   "case. The file is imported into '%2'.").arg("'" + twins.join("', '") + "'", targetDir));
	const auto takenInTwin = [&](const QString & name) {
		for (const QString & twin : twins)
			if (twin != dirName && KorFreeFileName::existsInAnyCase(projectDir.filePath(twin), name))
				return true;
		return false;
	};
	if (!QDir().mkpath(targetDir)) {
		Panelo::Dialogs::critical(parent, QString(), tr("Cannot create directory '%1'.").arg(targetDir));
		return false;
	}
	const QFileInfo sourceInfo(source);
	QString fileName = sourceInfo.fileName();
	// a twin of a file there (other case, other composition of its characters) or a name another
	// project of the folder refers to is somebody else's: the copy gets a free name; the file of
	// this very name is replaced only when the user agrees
	if (!QFileInfo::exists(targetDir + "/" + fileName) && !QFileInfo(targetDir + "/" + fileName).isSymLink()) {
		const QStringList otherProjects = KorFreeFileName::projectFileTexts(projectDir.absolutePath(), project);
		const QString suffix = sourceInfo.suffix().isEmpty() ? QString() : "." + sourceInfo.suffix();
		fileName = KorFreeFileName::freeName(targetDir, dirName, otherProjects, fileName,
			[&](int n) { return sourceInfo.completeBaseName() + "_" + QString::number(n) + suffix; }, takenInTwin);
	}
	const QString target = targetDir + "/" + fileName;
	const QFileInfo targetInfo(target);
	// the file that already lies in the import directory is referenced as it is
	const bool sameFile = targetInfo.exists() && targetInfo.canonicalFilePath() == sourceInfo.canonicalFilePath();
	if (!sameFile) {
		if (targetInfo.exists() || targetInfo.isSymLink()) {
			if (!Panelo::Dialogs::question(parent, QString(),
					tr("File '%1' exists already in directory '%2', overwrite?").arg(fileName).arg(targetDir)))
				return false;
		}
		// an existing file is replaced only by a complete copy
		if (!KorGuiUtils::copyReplacing(source, target)) {
			Panelo::Dialogs::critical(parent, QString(),
				tr("Cannot copy file '%1' to target directory '%2'.").arg(source).arg(targetDir));
			return false;
		}
	}
	m_widgets.chooser->setFilename(target);
	m_widgets.projectDir->blockSignals(true);
	m_widgets.projectDir->setChecked(true);
	m_widgets.projectDir->blockSignals(false);
	updateReferenceLabel();
	return true;
}


void KorModelDatabaseReference::editInTextEditor() {
	const QString file = m_widgets.chooser->filename();
	if (QFileInfo(file).isFile())
		KorSettings::instance()->openFileInTextEditor(m_widgets.dialog, file);
	else
		Panelo::Dialogs::critical(m_widgets.dialog, tr("Invalid filename"),
			tr("Cannot edit file, file does not exist, yet."));
}
