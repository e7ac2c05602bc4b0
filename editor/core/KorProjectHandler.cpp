#include "KorProjectHandler.h"

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <KORVINA/Project.h>
#include <KORVINA/ProjectText.h>
#include <KORVINA/SetupChecks.h>
#include <Panelo/Dialogs.h>
#include <Panelo/Directories.h>
#include <PORA/Material.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/SafeFileFolderScope.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/StringUtils.h>

#include "KorFileCopy.h"
#include "KorHeldFolder.h"
#include "KorGuiUtils.h"
#include "KorLogFileDialog.h"
#include "KorOverlayUpperLayer.h"
#include "KorReasonDialog.h"
#include "KorReportSettings.h"
#include "KorSettings.h"
#include "KorStaleTemporaries.h"

namespace {

const char * const PROJECT_DIRECTORY = "Project Directory";
const char * const INSTALL_DIRECTORY = "Install Directory";

/*! False for the placeholders the program defines, which a project file cannot redefine. */
bool isProjectPlaceholder(const std::string & name) {
	return name != PROJECT_DIRECTORY && name != INSTALL_DIRECTORY;
}

void postError(const QString & msg, const char * funcId) {
	ZEK::postMessage(msg.toStdString(), ZEK::MessageType::Error, funcId, -1);
}

/*! A file's name for the *at calls of a step of a save: in the folder the save holds (see
	ZEK::SafeFileFolderScope) when the file's folder is that one, so that the step lands in no folder
	put at its path meanwhile; elsewhere the path itself. */
struct HeldName {
	int			m_folder = AT_FDCWD;
	QByteArray	m_name;
};

HeldName heldNameOf(const QString & path) {
	HeldName at;
	at.m_name = QFile::encodeName(path);
	const int slash = at.m_name.lastIndexOf('/');
	const ZEK::SafeFileFolderScope::Held * held
		= slash > 0 ? ZEK::SafeFileFolderScope::heldFor(at.m_name.left(slash).toStdString()) : nullptr;
	if (held != nullptr && held->m_descriptor >= 0) {
		at.m_folder = held->m_descriptor;
		at.m_name = at.m_name.mid(slash + 1);
	}
	return at;
}


/*! Why a file of the save was not written: its folder is not the one the save began in. */
QString folderReplacedText(const QString & fileName) {
	return QCoreApplication::translate("KorProjectHandler", "Couldn't write file '%1': its folder was renamed or "
		"replaced by another folder while the project was saved.").arg(QDir::toNativeSeparators(fileName));
}


/*! True for the colour a material reference has when the project file gives none. */
bool isUndefinedColor(const ZEK::Color & c) {
	return c.m_red == 1 && c.m_green == 1 && c.m_blue == 1 && c.m_alpha == 1;
}

/*! While it lives, passes every message of this thread on to the handler in use and keeps the
	first error: for a file the reader refuses, the reader's own reason. */
class FirstErrorRecorder : public ZEK::MessageHandler {
public:
	FirstErrorRecorder() :
		m_next(ZEK::MessageRouter::instance().handlerForThisThread()),
		m_scope(this)
	{}

	void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & functionID,
					  int verbose) override
	{
		if (type == ZEK::MessageType::Error && m_firstError.empty())
			m_firstError = ZEK::trimmed(msg, " \t\r\n");
		if (m_next != nullptr)
			m_next->writeMessage(msg, type, functionID, verbose);
	}

	const std::string & firstError() const { return m_firstError; }

private:
	std::string						m_firstError;
	ZEK::MessageHandler *			m_next;
	ZEK::ScopedThreadMessageHandler	m_scope;
};

/*! Forgets the report sketch settings of the previous project. */
void clearSketchSettings() {
	if (KorSettings::instance() != nullptr)
		KorSettings::instance()->m_reportSettings->m_sketchSettings2D.clear();
}

} // namespace


KorProjectHandler * KorProjectHandler::m_self = nullptr;


KorProjectHandler::KorProjectHandler() :
	m_clock([]() { return QDateTime::currentDateTime(); })
{
	m_self = this;
}


KorProjectHandler::~KorProjectHandler() {
	m_project.reset();
	m_self = nullptr;
}


KorProjectHandler * KorProjectHandler::instance() {
	return m_self;
}


KORVINA::Project & KorProjectHandler::project() const {
	if (m_project == nullptr)
		throw ZEK::Exception("Must not call project() on invalid ProjectHandler.", "[KorProjectHandler::project]");
	return *m_project;
}


bool KorProjectHandler::newProject(QWidget * parent) {
	return createProject(parent, nullptr, false);
}


bool KorProjectHandler::newProjectFromImport(QWidget * parent, const KorWizardSeed & seed) {
	return createProject(parent, &seed, false);
}


bool KorProjectHandler::replaceWithNewProject(QWidget * parent) {
	return createProject(parent, nullptr, true);
}


bool KorProjectHandler::replaceWithNewProjectFromImport(QWidget * parent, const KorWizardSeed & seed) {
	return createProject(parent, &seed, true);
}


bool KorProjectHandler::createProject(QWidget * parent, const KorWizardSeed * seed, bool closeOpenProject) {
	if (!m_newProjectWizard)
		return false;
	// the open project stays open until the wizard has made the new one, and the user may still
	// keep it when asked to save it
	KORVINA::Project newProject;
	if (!m_newProjectWizard(parent, newProject, seed))
		return false;
	if (closeOpenProject && !closeProject(parent))
		return false;
	clearSketchSettings();
	m_damagedSketchFile.clear();
	m_sketchReadProblem.clear();
	m_project.reset(new KORVINA::Project);
	m_projectFileName.clear();
	m_projectFileRead.clear();
	m_projectFileIdentity = FileIdentity();
	m_projectFolderIdentity = FileIdentity();
	m_modified = false;
	*m_project = newProject;
	m_modified = true;
	emit modified(AllModified, nullptr);
	emit updateActions();
	return true;
}


bool KorProjectHandler::closeProject(QWidget * parent, const std::function<bool()> & maySave) {
	if (m_project == nullptr)
		return true;
	if (m_modified) {
		const QMessageBox::StandardButton answer = Panelo::Dialogs::questionWithButtons(parent,
			tr("Save project before closing"), tr("Would you like to save the project before closing it?"),
			QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::NoButton);
		if (answer == QMessageBox::Cancel)
			return false;
		if (answer == QMessageBox::Save) {
			if (maySave && !maySave())
				return false;
			const int res = m_projectFileName.isEmpty() ? saveProjectAs(parent)
														: saveProject(parent, m_projectFileName, true);
			if (res != 0)
				return false;
		}
	}
	clearProject();
	emit updateActions();
	return true;
}


void KorProjectHandler::loadProject(QWidget * parent, const QString & fileName, bool silent) {
	const QString logFile = Panelo::Directories::globalLogFile();
	for (;;) {
		m_reloadRequested = false;
		m_project.reset(new KORVINA::Project);
		m_projectFileName.clear();
		m_projectFileRead.clear();
		m_projectFileIdentity = FileIdentity();
		m_projectFolderIdentity = FileIdentity();
		m_modified = false;

		// the reader's own reason, the first error it gives (as the solver prints it)
		std::string reasonText;
		bool failed = false;
		{
			FirstErrorRecorder recorder;
			try {
				if (!read(fileName))
					throw ZEK::Exception(ZEK::MessageFormatter("Error reading project '%1'").arg(fileName.toStdString()),
						"[KorProjectHandler::loadProject]");
				m_project->GUISanityChecks();
			}
			catch (ZEK::Exception & ex) {
				ex.writeMessageStack();
				failed = true;
			}
			reasonText = recorder.firstError();
		}
		if (failed) {
			clearProject();
			if (!silent) {
				const QString reason = QString::fromStdString(reasonText);
				showLoadError(parent, reason.isEmpty()
					? tr("Error loading project file '%1', see error log file '%2' for details.").arg(fileName, logFile)
					: tr("Error loading project file '%1':\n%2\n\nSee error log file '%3' for details.")
						.arg(fileName, reason, logFile), fileName);
			}
			if (m_reloadRequested)
				continue;
			return;
		}

		try {
			const bool colorsCompleted = completeMaterialColors();
			m_modified = true;
			emit modified(AllModified, nullptr);
			m_modified = colorsCompleted;
			emit updateActions();
		}
		catch (ZEK::Exception & ex) {
			ex.writeMessageStack();
			clearProject();
			if (!silent)
				showLoadError(parent, tr("Data in project was missing/invalid, see error log '%1' for details.")
					.arg(logFile), fileName);
			// the views already saw the project: bring them back to the no-project state
			emit updateActions();
			return;
		}

		reportMissingPlaceholderFolders();
		reportSetupProblems(parent, silent);
		reportDamagedSketchFile(parent, silent);
		if (m_projectFileName == fileName)
			addToRecentProjects(fileName);
		emit projectFileNameChanged(fileName);
		if (!silent)
			emit fixProjectAfterRead();
		return;
	}
}


void KorProjectHandler::showLoadError(QWidget * parent, const QString & text, const QString & fileName) {
	// the reader's reason may be one line of hundreds of characters (a long name, a path)
	KorReasonDialog::critical(parent, "LoadErrorDialog", tr("Error loading project"), text);
	KorLogFileDialog dlg(parent);
	dlg.setLogFile(Panelo::Directories::globalLogFile(), fileName, true);
	Panelo::Dialogs::exec(dlg);
}


void KorProjectHandler::reloadProject(QWidget * parent) {
	const QString fileName = m_projectFileName;
	m_modified = false;
	if (m_project != nullptr) {
		clearProject();
		emit updateActions();
	}
	loadProject(parent, fileName, false);
}


bool KorProjectHandler::completeMaterialColors() {
	bool changed = false;
	for (KORVINA::MaterialReference & ref : m_project->m_materials.m_materials) {
		if (!isUndefinedColor(ref.m_color))
			continue;
		const ZEK::Path path = replacePathPlaceholders(ref.m_filename);
		try {
			PORA::Material material;
			material.read(path);
			material.prepareCalculation(m_project->m_init.m_balanceEquationModule != "BEHeat");
			ref.m_color = material.m_identification.m_color;
			changed = true;
		}
		catch (ZEK::Exception & ex) {
			ex.writeMessageStack();
		}
	}
	return changed;
}


bool KorProjectHandler::read(const QString & fileName) {
	const char * const FUNC_ID = "[KorProjectHandler::read]";
	if (!QFileInfo::exists(fileName)) {
		postError(tr("File '%1' does not exist or permissions are missing for accessing the file.").arg(fileName), FUNC_ID);
		return false;
	}
	const QString sketchFile = KorReportSettings::sketchFileName(fileName);
	clearSketchSettings();
	try {
		// the bytes are read once: the project is parsed from them and their digest is remembered, so
		// that what another program writes just after the read is not taken for the project's bytes
		const ZEK::Path path(fileName.toStdString());
		QFile file(fileName);
		QByteArray bytes;
		const bool bytesRead = QFileInfo(fileName).isFile() && file.open(QIODevice::ReadOnly)
			&& (bytes = file.readAll(), file.error() == QFileDevice::NoError);
		file.close();
		if (bytesRead)
			KORVINA::readProjectText(*m_project, bytes.toStdString(), path);
		else
			m_project->readXML(path); // names why the file cannot be read
		m_projectFileName = fileName;
		rememberProjectFile(fileName, false,
			bytesRead ? QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) : QByteArray());
		m_lastReadTime = QFileInfo(fileName).lastModified();
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		return false;
	}
	catch (std::exception & ex) {
		postError(QString("std::exception caught: %1").arg(ex.what()), FUNC_ID);
		return false;
	}
	// the sketch settings only shape the reports: a damaged file leaves the defaults and is named
	// after loading, the project opens
	m_damagedSketchFile.clear();
	m_sketchReadProblem.clear();
	try {
		// the sketch settings of another project file beside (the one with the suffix) are not this one's
		if (QFileInfo::exists(sketchFile) && KorSettings::instance() != nullptr
			&& KorReportSettings::sketchFileOwnerBeside(fileName).isEmpty())
		{
			KorSettings::instance()->m_reportSettings->readSketch2D(sketchFile);
		}
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		m_damagedSketchFile = sketchFile;
		// the reader's reason (with the line) first, then where it was found
		for (const ZEK::Exception::MessageEntry & entry : ex.messageStack())
			m_sketchReadProblem += (m_sketchReadProblem.isEmpty() ? "" : "\n") + QString::fromStdString(entry.m_message);
		if (m_sketchReadProblem.isEmpty())
			m_sketchReadProblem = QString::fromUtf8(ex.what());
	}
	catch (std::exception & ex) {
		m_damagedSketchFile = sketchFile;
		m_sketchReadProblem = QString::fromUtf8(ex.what());
	}
	if (!m_damagedSketchFile.isEmpty())
		clearSketchSettings();
	return true;
}


namespace {

/*! The contents of the file, empty when it cannot be read. */
QByteArray fileBytes(const QString & fileName) {
	QFile file(fileName);
	return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/*! " (a link to '<the file it names>')" for a symbolic link, else nothing. */
QString linkNote(const QFileInfo & info) {
	if (!info.isSymLink())
		return QString();
	return KorProjectHandler::tr(" (a link to '%1')").arg(QDir::toNativeSeparators(info.symLinkTarget()));
}

/*! True when both names are one file (a hard link, or a link that ends in it). */
bool isSameFile(const QString & a, const QString & b) {
	struct stat sa, sb;
	return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
		&& sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

/*! True when the name holds a regular file of its own: no symbolic link, no other hard link. */
bool isOwnRegularFile(const QString & fileName) {
	struct stat st;
	return ::lstat(QFile::encodeName(fileName).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}

/*! Where the damaged file is kept: fileName + ".damaged", or + ".damaged.1", ".damaged.2", ... when
	something else stands there (earlier copies of other bytes are never replaced). A name counts as
	the kept copy only when it is a file of its own with the same bytes: a link there (also one to a
	copy), another name of the damaged file itself or a second name of a user's file would vanish or
	change with it. */
QString damagedCopyName(const QString & fileName) {
	const QByteArray bytes = fileBytes(fileName);
	for (int i = 0; ; ++i) {
		const QString name = fileName + ".damaged" + (i == 0 ? QString() : "." + QString::number(i));
		const QFileInfo info(name);
		if (!info.exists() && !info.isSymLink())
			return name;
		if (isOwnRegularFile(name) && !isSameFile(name, fileName) && info.size() == bytes.size()
			&& fileBytes(name) == bytes)
		{
			return name;
		}
	}
}

} // namespace


void KorProjectHandler::reportDamagedSketchFile(QWidget * parent, bool silent) const {
	if (m_damagedSketchFile.isEmpty())
		return;
	const QString text = tr("The report sketch settings file '%1'%4 cannot be read:\n%2\n\n"
		"The reports show the sketches with their default settings. The file stays as it is; when the "
		"project is saved with changed sketch settings, it is first kept as '%3'.")
		.arg(m_damagedSketchFile, m_sketchReadProblem, damagedCopyName(m_damagedSketchFile),
			 linkNote(QFileInfo(m_damagedSketchFile)));
	ZEK::postMessage(text.toStdString(), ZEK::MessageType::Warning, "[KorProjectHandler::loadProject]", -1);
	if (silent)
		return;
	KorReasonDialog dlg(parent, tr("Report sketch settings not read"), QString(), text, QMessageBox::Warning);
	dlg.setObjectName("SketchSettingsDialog");
	Panelo::Dialogs::exec(dlg);
}


namespace {

/*! False only when the directory is known not to exist: with "Project Directory" (the only
	placeholder in map) replaced, it names no existing directory. A directory that still holds
	another placeholder cannot be judged and counts as existing. */
bool mayExist(const ZEK::Path & directory, const ZEK::Path::PlaceholderMap & map) {
	std::string name;
	ZEK::Path rest;
	ZEK::Path resolved = directory;
	if (directory.splitAtPlaceholder(name, rest)) {
		if (name != PROJECT_DIRECTORY || map.count(PROJECT_DIRECTORY) == 0)
			return true;
		try {
			resolved = directory.withReplacedPlaceholders(map);
		}
		catch (std::exception &) {
			return true;
		}
		if (resolved.hasPlaceholder())
			return true;
	}
	return QFileInfo(QString::fromStdString(resolved.str())).isDir();
}

} // namespace


QString KorProjectHandler::installDirectory() {
	const KorSettings * settings = KorSettings::instance();
	if (settings != nullptr) {
		const auto it = settings->m_directories.find(KorSettings::InstallDirectory);
		if (it != settings->m_directories.end() && !it->second.isEmpty())
			return QDir(it->second).absolutePath();
		if (!settings->m_installDir.isEmpty())
			return QDir(settings->m_installDir).absolutePath();
	}
	return QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath() : QString();
}


ZEK::Path::PlaceholderMap KorProjectHandler::placeholders(const KORVINA::Project & project, const QString & projectFile) {
	// the project file's directory belongs to the program
	ZEK::Path::PlaceholderMap programs;
	if (!projectFile.isEmpty())
		programs[PROJECT_DIRECTORY] = ZEK::Path(QFileInfo(projectFile).absoluteDir().absolutePath().toStdString());
	// ... and so does the directory of the solver the editor starts, which the solver resolves it to
	const QString installDir = installDirectory();
	if (!installDir.isEmpty())
		programs[INSTALL_DIRECTORY] = ZEK::Path(installDir.toStdString());
	// the settings' directories stand in for the names the project leaves undefined ...
	ZEK::Path::PlaceholderMap map;
	if (KorSettings::instance() != nullptr)
		for (const auto & dir : KorSettings::instance()->m_directories)
			if (dir.first >= 0 && dir.first < KorSettings::NUM_DirectoryTypes && !dir.second.isEmpty())
				map[KorSettings::PLACEHOLDER_NAMES[dir.first]] = ZEK::Path(dir.second.toStdString());
	// ... the project's own definitions win, as they do in the solver, unless one names a missing
	// directory where the settings know this machine's (a project saved elsewhere records that
	// machine's database folders) ...
	for (const auto & own : project.m_placeholders)
		if (isProjectPlaceholder(own.first) && !own.second.str().empty()
			&& (map.count(own.first) == 0 || mayExist(own.second, programs)))
		{
			map[own.first] = own.second;
		}
	for (const auto & p : programs)
		map[p.first] = p.second;
	return map;
}


void KorProjectHandler::reportSetupProblems(QWidget * parent, bool silent) const {
	const char * const FUNC_ID = "[KorProjectHandler::loadProject]";
	const std::vector<std::string> problems = KORVINA::SetupChecks::problems(*m_project);
	if (problems.empty())
		return;
	// the box lists the first ones; the log has them all
	const std::size_t SHOWN = 10;
	QString list;
	for (std::size_t i = 0; i < problems.size(); ++i) {
		ZEK::postMessage(problems[i], ZEK::MessageType::Warning, FUNC_ID, -1);
		if (i < SHOWN)
			list += "\n\n" + QString::fromStdString(problems[i]);
	}
	if (problems.size() > SHOWN)
		list += "\n\n" + tr("... and %1 more, see the log.").arg(problems.size() - SHOWN);
	if (silent)
		return;
	// names may be hundreds of characters long: the list wraps and scrolls inside a box that
	// keeps to the screen, its OK button in view
	KorReasonDialog dlg(parent, tr("Project cannot be run"),
		tr("The solver refuses this project until these problems are mended:"), list.trimmed(), QMessageBox::Warning);
	dlg.setObjectName("SetupProblemsDialog");
	Panelo::Dialogs::exec(dlg);
}


void KorProjectHandler::reportMissingPlaceholderFolders() const {
	const char * const FUNC_ID = "[KorProjectHandler::loadProject]";
	if (KorSettings::instance() == nullptr || m_projectFileName.isEmpty())
		return;
	ZEK::Path::PlaceholderMap programs;
	programs[PROJECT_DIRECTORY] = ZEK::Path(QFileInfo(m_projectFileName).absoluteDir().absolutePath().toStdString());
	const ZEK::Path::PlaceholderMap used = placeholders(*m_project, m_projectFileName);
	for (const auto & own : m_project->m_placeholders) {
		if (!isProjectPlaceholder(own.first) || own.second.str().empty() || mayExist(own.second, programs))
			continue;
		const auto standIn = used.find(own.first);
		if (standIn == used.end() || standIn->second == own.second)
			continue;
		ZEK::postMessage(tr("The folder '%1' of placeholder '${%2}' does not exist; while the project is open "
			"the folder '%3' of the settings is used, the project file keeps its own definition.")
				.arg(QString::fromStdString(own.second.str()), QString::fromStdString(own.first),
					 QString::fromStdString(standIn->second.str())).toStdString(),
			ZEK::MessageType::Warning, FUNC_ID, -1);
	}
}


ZEK::Path KorProjectHandler::resolvePath(const ZEK::Path & path, const KORVINA::Project & project,
	const QString & projectFile)
{
	if (!path.hasPlaceholder())
		return path;
	return path.withReplacedPlaceholders(placeholders(project, projectFile));
}


ZEK::Path KorProjectHandler::replacePathPlaceholders(const ZEK::Path & path) const {
	return resolvePath(path, project(), m_projectFileName);
}


QString KorProjectHandler::currentTimeText() const {
	// stored texts carry the English names whatever the user's locale
	return QLocale::c().toString(m_clock(), "ddd MMM d HH:mm:ss yyyy");
}


int KorProjectHandler::saveProject(QWidget * parent, const QString & fileName, bool addToRecentList) {
	return saveProjectTo(parent, fileName, addToRecentList, false);
}


int KorProjectHandler::saveProjectTo(QWidget * parent, const QString & fileName, bool addToRecentList,
	bool chosenByUser)
{
	// the file the project was read from or last written to is written under its very name (one
	// opened as "Wall" or "Wall.xml"); another name gets the suffix, unless the user chose it with
	// Save As (which added the suffix where it was missing in any case)
	const bool openedName = !m_projectFileName.isEmpty()
		&& QFileInfo(fileName).absoluteFilePath() == QFileInfo(m_projectFileName).absoluteFilePath();
	QString name = fileName;
	if (!openedName && !chosenByUser && !name.endsWith(".k6p"))
		name += ".k6p";
	// the project's own name that names another file now than the one read or last written is not
	// written to, nor its sketch settings file or a backup, unless the user chose it with Save As
	const bool ownName = !m_projectFileName.isEmpty()
		&& QFileInfo(name).absoluteFilePath() == QFileInfo(m_projectFileName).absoluteFilePath();
	// the folder is taken once, before anything is checked: the check, the probe and every step of
	// the save are made in the folder the check approved, whatever a folder link on the way names
	// meanwhile (another project's folder)
	const QFileInfo given(name);
	const QString folder = QDir(given.absolutePath()).canonicalPath();
	// (held open: a folder renamed away and another one put at its path is seen before each step)
	const KorHeldFolder held(folder);
	const QString file = folder.isEmpty() ? name : folder + "/" + given.fileName();
	const QString changed = ownName ? fileChangedRefusal(name, folder) : QString();
	if (!changed.isEmpty() && !chosenByUser) {
		postError(changed, "[KorProjectHandler::saveProject]");
		Panelo::Dialogs::critical(parent, tr("Saving failed"),
			tr("Error while saving project file, see error log file '%1' for details.").arg(Panelo::Directories::globalLogFile())
			+ "\n\n" + changed);
		return 1;
	}
	if (!mayReplaceSketchFileOf(parent, name))
		return 2;

	KORVINA::Project & p = project();
	const std::string now = currentTimeText().toStdString();
	if (p.m_created.empty())
		p.m_created = now;
	p.m_lastEdited = now;

	// the file records the databases of this machine for the names the project leaves open, so
	// that the solver finds what the editor shows; a name the project defines keeps its own
	// definition, also where the settings' directory stands in for a folder missing here (the
	// project carried back to where its folder exists finds it again)
	const ZEK::Path::PlaceholderMap ownPlaceholders = p.m_placeholders;
	std::vector<std::string> recorded;
	if (KorSettings::instance() != nullptr)
		for (int t = 0; t < KorSettings::NUM_DirectoryTypes; ++t) {
			const std::string placeholder = KorSettings::PLACEHOLDER_NAMES[t];
			auto it = KorSettings::instance()->m_directories.find(t);
			if (it == KorSettings::instance()->m_directories.end() || it->second.isEmpty()
				|| !isProjectPlaceholder(placeholder))
			{
				continue;
			}
			auto own = p.m_placeholders.find(placeholder);
			if (own == p.m_placeholders.end() || own->second.str().empty()) {
				p.m_placeholders[placeholder] = ZEK::Path(it->second.toStdString());
				recorded.push_back(placeholder);
			}
		}
	QString reason;
	// a link at a new name (Save As, a variant) is replaced by the project's own file, never
	// written through: the file it names is not this project's (a save under the name the project
	// was opened by writes the file its link names); so is one at the project's own name that the
	// user chose again although it names another file now
	const bool replaceLink = QFileInfo(file).isSymLink() && (!ownName || !changed.isEmpty());
	// the project file of another project that the user agreed to replace (Save As)
	const bool replacedProject = !ownName && QFileInfo(file).isFile();
	const bool written = replaceLink ? writeReplacingLink(name, &reason, &held) : write(name, &reason, folder, &held);
	// in the editor they stay the settings' directories, which may still change
	for (const std::string & placeholder : recorded) {
		auto own = ownPlaceholders.find(placeholder);
		if (own == ownPlaceholders.end())
			p.m_placeholders.erase(placeholder);
		else
			p.m_placeholders[placeholder] = own->second;
	}

	if (!written) {
		// the file and why it was not written, the details in the log
		Panelo::Dialogs::critical(parent, tr("Saving failed"),
			tr("Error while saving project file, see error log file '%1' for details.").arg(Panelo::Directories::globalLogFile())
			+ (reason.isEmpty() ? QString() : "\n\n" + reason));
		return 1;
	}
	// the project file is saved; the project counts as saved only with its sketch settings
	QString sketchReason;
	// (in the folder the project file went to, also when a folder link was changed meanwhile; never
	// in another folder put at its path since)
	bool sketchWritten = false;
	if (!replaceLink && !held.stillAtPath()) {
		sketchReason = folderReplacedText(KorReportSettings::sketchFileName(name));
		postError(sketchReason, "[KorProjectHandler::saveProject]");
	}
	else
		sketchWritten = writeSketchSettings(name, sketchReason, replacedProject, m_writtenFolder);
	m_modified = !sketchWritten;
	emit updateActions();
	if (addToRecentList)
		addToRecentProjects(name);
	emit projectFileNameChanged(name);
	if (!sketchWritten) {
		Panelo::Dialogs::critical(parent, tr("Saving failed"),
			tr("The project file '%1' was saved, but not its report sketch settings:\n\n%2\n\n"
			   "The project stays marked as modified. See error log file '%3' for details.")
				.arg(name, sketchReason, Panelo::Directories::globalLogFile()));
		return 1;
	}
	return 0;
}


bool KorProjectHandler::writeSketchSettings(const QString & projectFileName, QString & reason, bool replacedProject,
	const QString & folder)
{
	reason.clear();
	if (KorSettings::instance() == nullptr)
		return true;
	// every step works on the files in the folder given (the user is told the names as given)
	const QString given = KorReportSettings::sketchFileName(projectFileName);
	const QString sketchFile = folder.isEmpty() ? given : folder + "/" + QFileInfo(given).fileName();
	const QString project = folder.isEmpty() ? projectFileName : folder + "/" + QFileInfo(projectFileName).fileName();
	const QString givenFolder = QFileInfo(given).absolutePath();
	const auto named = [&](QString & text) {
		if (!folder.isEmpty() && folder != givenFolder)
			text.replace(folder + "/", givenFolder + "/").replace(QDir::toNativeSeparators(folder + "/"),
				QDir::toNativeSeparators(givenFolder + "/"));
	};
	const bool written = writeSketchSettingsAt(project, sketchFile, given, reason, replacedProject);
	named(reason);
	return written;
}


bool KorProjectHandler::writeSketchSettingsAt(const QString & projectFileName, const QString & sketchFile,
	const QString & givenSketchFile, QString & reason, bool replacedProject)
{
	const KorReportSettings & report = *KorSettings::instance()->m_reportSettings;
	// the sketch settings of a replaced project go with its file (the new ones replace them when
	// there are any): a link there goes, the file it names stays; a file of other contents stays
	if (replacedProject && report.m_sketchSettings2D.empty()
		&& KorReportSettings::sketchFileOwnerBeside(projectFileName).isEmpty())
	{
		// (looked at, read and removed in the folder the save holds: a folder put at its path since
		// loses nothing, nor does a file put at the name meanwhile)
		const HeldName at = heldNameOf(sketchFile);
		int error = 0;
		KorStaleTemporaries::removeAt(at.m_folder, at.m_name, [](const QByteArray & bytes) {
			return KorStaleTemporaries::beginsWithElement(bytes, "KorvinaProjectReportSketchSettings");
		}, KorStaleTemporaries::LinksToo, 64 * 1024, &error);
		if (error != 0) {
			reason = tr("Cannot remove the report sketch settings file '%1' of the replaced project: %2.")
				.arg(QDir::toNativeSeparators(sketchFile), QString::fromLocal8Bit(std::strerror(error)));
			postError(reason, "[KorProjectHandler::saveProject]");
			return false;
		}
		return true;
	}
	// the sketch file name of a project file without the suffix is that of the project file with it
	// beside: its sketch settings are never replaced by this project's
	const QString owner = KorReportSettings::sketchFileOwnerBeside(projectFileName);
	if (!report.m_sketchSettings2D.empty() && !owner.isEmpty()) {
		reason = tr("The report sketch settings file '%1' belongs to the project file '%2' beside it, "
			"which keeps it. Save the project as a file with the suffix .k6p (Save As) to keep its own "
			"sketch settings.").arg(QDir::toNativeSeparators(sketchFile), QDir::toNativeSeparators(owner));
		postError(reason, "[KorProjectHandler::saveProject]");
		return false;
	}
	// a link at the name to its own backup would have the new settings written into the backup: the
	// link gives way to a file of the project's own with the same bytes, the backup keeps them
	if (!report.m_sketchSettings2D.empty() && !KorFileCopy::separateFromBackup(sketchFile, sketchFile + ".bak", reason)) {
		postError(reason, "[KorProjectHandler::saveProject]");
		return false;
	}
	// the backup holds the last good sketch settings: the damaged file, kept on its own, never replaces it
	bool backupOldFile = true;
	if (!report.m_sketchSettings2D.empty() && !m_damagedSketchFile.isEmpty()
		&& QFileInfo(givenSketchFile).absoluteFilePath() == QFileInfo(m_damagedSketchFile).absoluteFilePath()
		&& QFileInfo::exists(sketchFile))
	{
		const QString kept = damagedCopyName(sketchFile);
		const bool keptBefore = QFileInfo::exists(kept);
		QString why;
		if (!keptBefore && !KorFileCopy::replaceBackup(sketchFile, kept, why)) {
			reason = tr("Cannot keep the unreadable file '%1' as '%2': %3").arg(sketchFile, kept, why);
			postError(reason, "[KorProjectHandler::saveProject]");
			return false;
		}
		// its bytes are kept: the damaged file's other names (hard links) keep them too, and the new
		// settings take its name as a file of their own instead of being refused at every save
		if (!KorFileCopy::separateHardLinks(sketchFile, reason)) {
			postError(reason, "[KorProjectHandler::saveProject]");
			return false;
		}
		backupOldFile = false;
	}
	if (!report.writeSketch2D(sketchFile, &reason, backupOldFile))
		return false;
	// (a failed write leaves the damaged file at the name: a later save keeps it the same way)
	if (!backupOldFile)
		m_damagedSketchFile.clear();
	return true;
}


bool KorProjectHandler::mayReplaceSketchFileOf(QWidget * parent, const QString & projectFileName) const {
	const QString sketchFile = KorReportSettings::sketchFileName(projectFileName);
	const QFileInfo sketch(sketchFile);
	// only what the writer would replace: a folder or a FIFO there is refused by it
	if (!sketch.isSymLink() && !sketch.isFile())
		return true;
	// the sketch file of the project file that is replaced (the user agreed to that) or of this project
	// (a link at its name that names no file is no project file)
	const QFileInfo project(projectFileName);
	if (project.isFile())
		return true;
	if (!m_projectFileName.isEmpty()
		&& QFileInfo(KorReportSettings::sketchFileName(m_projectFileName)).absoluteFilePath() == sketch.absoluteFilePath())
	{
		return true;
	}
	// no sketch settings: nothing is written there
	if (KorSettings::instance() == nullptr || KorSettings::instance()->m_reportSettings->m_sketchSettings2D.empty())
		return true;
	return Panelo::Dialogs::questionWithButtons(parent, tr("Save project"),
		tr("The folder holds the report sketch settings file '%1'%3, which belongs to no project file there. "
		   "Saving the project as '%2' replaces it. Replace it?")
			.arg(QDir::toNativeSeparators(sketchFile), QDir::toNativeSeparators(projectFileName), linkNote(sketch)),
		QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}


int KorProjectHandler::saveProjectAs(QWidget * parent) {
	// a new project is first saved where the user last opened one, else among the documents (not
	// in the folder the program happened to be started from)
	QString startPath = m_projectFileName;
	if (startPath.isEmpty()) {
		if (KorSettings::instance() != nullptr)
			startPath = KorSettings::instance()->m_propertyMap.value(KorSettings::PT_LastFileOpenDirectory).toString();
		if (startPath.isEmpty() || !QFileInfo(startPath).isDir())
			startPath = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
	}
	const QString chosen = Panelo::Dialogs::getSaveFileName(parent, tr("Specify Korvina project file"),
		startPath, tr("Korvina project files (*.k6p);;All files (*.*)"), KorGuiUtils::fileDialogOptions());
	if (chosen.isEmpty())
		return 2;
	// the dialog asked about the name without the suffix added here (of any case: "Wall.K6P" keeps
	// its own); an existing file of the whole name goes only when the user agrees. The project's
	// own file kept in the dialog is written as it is named, as a plain save does.
	QString fileName = chosen;
	const bool ownFile = !m_projectFileName.isEmpty()
		&& QFileInfo(chosen).absoluteFilePath() == QFileInfo(m_projectFileName).absoluteFilePath();
	if (!ownFile && !fileName.endsWith(".k6p", Qt::CaseInsensitive)) {
		fileName += ".k6p";
		const QFileInfo whole(fileName);
		if ((whole.exists() || whole.isSymLink()) && Panelo::Dialogs::questionWithButtons(parent, tr("Save project"),
				tr("The file '%1' exists already. Replace it?").arg(QDir::toNativeSeparators(fileName)),
				QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
		{
			return 2;
		}
	}
	if (!ownFile && QFileInfo(fileName).baseName().isEmpty()) {
		Panelo::Dialogs::critical(parent, tr("Invalid file name"), tr("Please enter a valid file name!"));
		return 2;
	}
	return saveProjectTo(parent, fileName, true, true);
}


namespace {

/*! Puts the new file at the name of the link looked at (link; null when nothing was at the name) in
	one step that replaces nothing else: the two are exchanged and what came out must be that very
	link (it is removed then), else they are exchanged back and the name keeps what came there; a
	name that was free is taken only while it still is. False with the reason. */
bool replaceLinkBy(int folder, const QByteArray & newFile, const QByteArray & name, const struct stat * link,
	QString & reason)
{
	const auto failure = [&](int error) {
		reason = QString::fromLocal8Bit(std::strerror(error));
		return false;
	};
	if (::renameat2(folder, newFile.constData(), folder, name.constData(), link != nullptr ? RENAME_EXCHANGE : RENAME_NOREPLACE) != 0) {
		// (a file system that cannot exchange or keep a name: the rename over it, as before)
		if (errno == EINVAL || errno == ENOSYS)
			return ::renameat(folder, newFile.constData(), folder, name.constData()) == 0 || failure(errno);
		if (errno == EEXIST)
			return failure(EEXIST);
		// (the link gone meanwhile: the name taken only while it is free)
		if (errno != ENOENT || link == nullptr || ::renameat2(folder, newFile.constData(), folder, name.constData(), RENAME_NOREPLACE) != 0)
			return failure(errno);
		return true;
	}
	if (link == nullptr)
		return true;
	struct stat out;
	if (::fstatat(folder, newFile.constData(), &out, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(out.st_mode)
		&& out.st_dev == link->st_dev && out.st_ino == link->st_ino)
	{
		// (the link goes; what it names stays)
		::unlinkat(folder, newFile.constData(), 0);
		return true;
	}
	::renameat2(folder, newFile.constData(), folder, name.constData(), RENAME_EXCHANGE);
	reason = KorProjectHandler::tr("it was replaced by another file during the save, which stays");
	return false;
}

} // namespace


bool KorProjectHandler::writeReplacingLink(const QString & fileName, QString * reason, const KorHeldFolder * held) {
	const QFileInfo info(fileName);
	// (every step in the folder the save took, held open: a folder put at its path meanwhile gets nothing)
	const bool inHeld = held != nullptr && held->descriptor() >= 0;
	const QString place = inHeld ? held->path() : info.absolutePath();
	const auto inPlace = [&](const QString & path) {
		return inHeld ? QFile::encodeName(QFileInfo(path).fileName()) : QFile::encodeName(path);
	};
	const int placeFd = inHeld ? held->descriptor() : AT_FDCWD;
	// the link looked at: only it gives way to the new file (a file put at its name during the save stays)
	struct stat link;
	const bool linkSeen = ::fstatat(placeFd, inPlace(fileName).constData(), &link, AT_SYMLINK_NOFOLLOW) == 0
		&& S_ISLNK(link.st_mode);
	// the project is written to a name of its own beside the link, then renamed over the link (a
	// long name gets a short one: the folder takes names of limited length)
	const QString stem = QFile::encodeName(info.fileName()).size() > 200 ? QString("korvina-save") : info.fileName();
	// what a save of a process killed before its rename left there goes first, also the temporary
	// file the writer of that new file makes beside it (a kill inside its commit): a running
	// process's file is its own, and a file that holds no project text is the user's
	const QRegularExpression leftover("^\\." + QRegularExpression::escape(stem) + "\\.new(\\d+)(\\.\\d+)?(\\.tmp(\\d+))?$");
	// (one of this process's number is an earlier process's that had it: nothing of this one is on
	// its way there while it begins to save)
	const auto gone = [](const QString & number) {
		const long pid = number.toLong();
		return pid > 0 && (pid == QCoreApplication::applicationPid() || (::kill(static_cast<pid_t>(pid), 0) != 0
			&& errno == ESRCH));
	};
	for (const QString & entry : QDir(place).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
		const QRegularExpressionMatch match = leftover.match(entry);
		if (!match.hasMatch() || !gone(match.captured(1)) || (match.capturedLength(4) > 0 && !gone(match.captured(4))))
			continue;
		// only what a save leaves there, a (cut) project text: a user's file of such a name stays (read
		// and removed in the folder held, only while the name still names the file read)
		KorStaleTemporaries::removeAt(placeFd, inPlace(place + "/" + entry), KorStaleTemporaries::xmlWithRoot("KorvinaProject"),
			0, 64 * 1024);
	}
	QString temporary;
	for (int i = 0; temporary.isEmpty() || QFileInfo::exists(temporary) || QFileInfo(temporary).isSymLink(); ++i)
		temporary = QString("%1/.%2.new%3%4").arg(place, stem)
			.arg(QCoreApplication::applicationPid()).arg(i == 0 ? QString() : "." + QString::number(i));
	const QString previousName = m_projectFileName;
	const QString previousRead = m_projectFileRead;
	const FileIdentity previousIdentity = m_projectFileIdentity;
	const FileIdentity previousFolderIdentity = m_projectFolderIdentity;
	const QDateTime previousReadTime = m_lastReadTime;
	const std::vector<ZEK::Path *> references = fileReferences();
	std::vector<ZEK::Path> previousPaths;
	for (const ZEK::Path * path : references)
		previousPaths.push_back(*path);

	QString ignored;
	QString & why = reason != nullptr ? *reason : ignored;
	// (what a failed step leaves at the new file's name goes only as a project text: a file another
	// program put there meanwhile stays)
	const auto removeTemporary = [&]() {
		KorStaleTemporaries::removeAt(placeFd, inPlace(temporary), KorStaleTemporaries::xmlWithRoot("KorvinaProject"),
			0, 64 * 1024);
	};
	if (!(inHeld ? write(temporary, &why, place, held) : write(temporary, &why))) {
		removeTemporary();
		why.replace(temporary, fileName);
		return false;
	}
	if (!replaceLinkBy(placeFd, inPlace(temporary), inPlace(fileName), linkSeen ? &link : nullptr, why)) {
		why = tr("Cannot replace the link '%1' by the project file: %2.").arg(fileName, why);
		postError(why, "[KorProjectHandler::writeReplacingLink]");
		removeTemporary();
		// the project still belongs to its old file
		for (std::size_t i = 0; i < references.size(); ++i)
			*references[i] = previousPaths[i];
		m_projectFileName = previousName;
		m_projectFileRead = previousRead;
		m_projectFileIdentity = previousIdentity;
		m_projectFolderIdentity = previousFolderIdentity;
		m_lastReadTime = previousReadTime;
		return false;
	}
	m_projectFileName = fileName;
	rememberProjectFile(fileName, true);
	m_lastReadTime = QFileInfo(fileName).lastModified();
	return true;
}


QString KorProjectHandler::fileChangedRefusal(const QString & fileName, const QString & folder) const {
	const QFileInfo chosen(fileName);
	if (m_projectFileRead.isEmpty() || m_projectFileName.isEmpty()
		|| chosen.absoluteFilePath() != QFileInfo(m_projectFileName).absoluteFilePath())
	{
		return QString();
	}
	// the file looked at: the one of the name in the folder taken
	const QString atName = folder.isEmpty() ? fileName : folder + "/" + chosen.fileName();
	const QFileInfo at(atName);
	const QString now = at.canonicalFilePath();
	// the very same file reached by another way (its folder moved and a link left at the old name, a
	// folder link replaced by the folder it named): it is the project's file, at its new place
	if (!now.isEmpty() && now != m_projectFileRead) {
		const FileIdentity identity = FileIdentity::of(atName, m_projectFileIdentity);
		if (m_projectFileIdentity.m_known && identity.sameLinkedFileAs(m_projectFileIdentity)) {
			settleCopyUp(m_projectFileIdentity, identity);
			m_projectFileRead = now;
			rememberProjectFolder(now, false);
			return QString();
		}
	}
	const QString read = QDir::toNativeSeparators(m_projectFileRead);
	const QString name = QDir::toNativeSeparators(fileName);
	if (at.isSymLink()) {
		if (now == m_projectFileRead) {
			if (!m_projectFileIdentity.m_known)
				return QString();
		}
		else {
			// the end of the links when it names nothing
			QFileInfo end = at;
			for (int hops = 0; hops < 40 && end.isSymLink(); ++hops)
				end.setFile(QDir::cleanPath(end.symLinkTarget()));
			const QString named = now.isEmpty() ? end.absoluteFilePath() : now;
			if (named == m_projectFileRead)
				return tr("The project was read from '%1', which no longer exists; '%2' is a link to it. The project "
					"is not saved through it; use Save As to choose the file to save it in.").arg(read, name);
			return tr("The project was read from '%1', but '%2' is now a link to '%3'. The project is not saved "
				"through it; use Save As to choose the file to save it in.")
				.arg(read, name, QDir::toNativeSeparators(named));
		}
	}
	else if (now != m_projectFileRead) {
		// nothing at the name: where its folder leads now (the file removed there is made anew)
		QString place = now;
		if (place.isEmpty()) {
			const QString folderNowPath = QFileInfo(at.absolutePath()).canonicalFilePath();
			place = folderNowPath.isEmpty() ? chosen.absoluteFilePath() : folderNowPath + "/" + chosen.fileName();
			if (place == m_projectFileRead) {
				// unless another folder has taken the place of the one it was read from (the folder
				// moved away and a new one made, a mount removed from over its mount point)
				const FileIdentity folderNow = FileIdentity::ofFolder(at.absolutePath());
				if (!m_projectFolderIdentity.m_known || !folderNow.m_known)
					return QString();
				if (folderNow.sameFileAs(m_projectFolderIdentity)) {
					settleCopyUp(m_projectFolderIdentity, folderNow);
					return QString();
				}
				return tr("The project was read from '%1', but its folder '%2' is another folder now, without the "
					"file. The project is not saved there; use Save As to choose the file to save it in.")
					.arg(read, QDir::toNativeSeparators(chosen.absolutePath()));
			}
		}
		// a name that leads to itself now: the links on its way have gone
		if (place == chosen.absoluteFilePath())
			return tr("The project was read from '%1', but '%2' no longer leads there: no link on its way leads "
				"elsewhere now. The project is not saved there; use Save As to choose the file to save it in.")
				.arg(read, name);
		return tr("The project was read from '%1', but '%2' now names '%3'. The project is not saved there; use "
			"Save As to choose the file to save it in.").arg(read, name, QDir::toNativeSeparators(place));
	}
	// the same path: the same file only where it is one (what is no file is refused by the writer)
	const FileIdentity identity = FileIdentity::of(atName, m_projectFileIdentity);
	if (!m_projectFileIdentity.m_known || !identity.m_known)
		return QString();
	if (identity.sameBytesFileAs(m_projectFileIdentity)) {
		settleCopyUp(m_projectFileIdentity, identity);
		return QString();
	}
	// where only the bytes tell and they cannot be read, that is the reason, not other bytes
	if (identity.onlyBytesTell(m_projectFileIdentity) && !identity.holdsOtherBytesThan(m_projectFileIdentity))
		return tr("The project was read from '%1', but the file there cannot be read now, so it cannot be told "
			"whether it is still the project's file. The project is not saved over it; use Save As to choose the "
			"file to save it in.").arg(read);
	// changed in place (also where the identity says it is the very file: a snapshot rolled back, a
	// disk clone mounted in its place), copied up or another file in its place where only the bytes
	// tell: its bytes are not those last read or written
	if (identity.holdsOtherBytesThan(m_projectFileIdentity)
		&& (identity.onlyBytesTell(m_projectFileIdentity) || identity.sameFileAs(m_projectFileIdentity)))
	{
		return tr("The project was read from '%1', but the file there now holds other bytes than those the project "
			"was last read or saved with: another file has been put in its place, or another program has changed "
			"it. The project is not saved over it; use Save As to choose the file to save it in.").arg(read);
	}
	return tr("The project was read from '%1', but another file has been put in its place since. The project is "
		"not saved over it; use Save As to choose the file to save it in.").arg(read);
}


void KorProjectHandler::rememberProjectFile(const QString & fileName, bool written, const QByteArray & digestRead) {
	m_projectFileRead = QFileInfo(fileName).canonicalFilePath();
	m_projectFileIdentity = FileIdentity::of(fileName);
	// a save renames a new file into place: on an overlay it is in the upper layer, as is one found
	// there, and neither is copied up again
	m_projectFileIdentity.m_bornSettled = m_projectFileIdentity.m_bornChangesInPlace
		&& (written || KorOverlayUpperLayer::holds(m_projectFileRead));
	// where the birth time tells nothing (a copy-up on an overlay whose upper layer cannot be found,
	// a file system that keeps none) only the bytes tell the file from another later
	m_projectFileIdentity.m_digest = digestRead.isEmpty() ? FileIdentity::digestOf(fileName) : digestRead;
	rememberProjectFolder(m_projectFileRead.isEmpty() ? fileName : m_projectFileRead, written);
}


void KorProjectHandler::rememberProjectFolder(const QString & fileName, bool written) const {
	const QString folder = QFileInfo(fileName).absolutePath();
	m_projectFolderIdentity = FileIdentity::ofFolder(folder);
	// a folder a file was written into is in the upper layer of an overlay as well
	m_projectFolderIdentity.m_bornSettled = m_projectFolderIdentity.m_bornChangesInPlace
		&& (written || KorOverlayUpperLayer::holds(QFileInfo(folder).canonicalFilePath()));
}


void KorProjectHandler::settleCopyUp(FileIdentity & remembered, const FileIdentity & now) {
	// seen copied up once, it is in the upper layer: a new birth time from now on is another file
	if (!now.copiedUpFrom(remembered))
		return;
	remembered = now;
	remembered.m_bornSettled = true;
}


namespace {

/*! The magic numbers statfs() gives for the file systems that copy files up. */
const long OVERLAY_FILE_SYSTEM = 0x794c7630;
const long FUSE_FILE_SYSTEM = 0x65735546;

/*! The identity of what the name leads to where stat() finds the kind wanted there. */
KorProjectHandler::FileIdentity identityOf(const QString & name, unsigned int kind) {
	KorProjectHandler::FileIdentity identity;
	struct statx st;
	if (::statx(AT_FDCWD, QFile::encodeName(name).constData(), 0, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0
		|| (st.stx_mode & S_IFMT) != kind)
	{
		return identity;
	}
	identity.m_device = (static_cast<unsigned long long>(st.stx_dev_major) << 32) | st.stx_dev_minor;
	identity.m_inode = st.stx_ino;
	// a file system that keeps no birth time may give zero for it
	identity.m_bornKnown = (st.stx_mask & STATX_BTIME) != 0 && (st.stx_btime.tv_sec != 0 || st.stx_btime.tv_nsec != 0);
	if (identity.m_bornKnown) {
		identity.m_bornSeconds = st.stx_btime.tv_sec;
		identity.m_bornNanoseconds = st.stx_btime.tv_nsec;
	}
	// an overlay (also one in user space, through FUSE) copies a file changed in place up to a new
	// file of the same device and inode
	struct statfs fs;
	if (::statfs(QFile::encodeName(name).constData(), &fs) == 0)
		identity.m_bornChangesInPlace = fs.f_type == OVERLAY_FILE_SYSTEM || fs.f_type == FUSE_FILE_SYSTEM;
	identity.m_known = true;
	return identity;
}

} // namespace


KorProjectHandler::FileIdentity KorProjectHandler::FileIdentity::of(const QString & fileName) {
	return identityOf(fileName, S_IFREG);
}


KorProjectHandler::FileIdentity KorProjectHandler::FileIdentity::of(const QString & fileName,
	const FileIdentity & remembered)
{
	FileIdentity identity = of(fileName);
	// other bytes than those last read or written are refused whatever the identity says
	if (identity.m_known && remembered.m_known)
		identity.m_digest = digestOf(fileName);
	return identity;
}


QByteArray KorProjectHandler::FileIdentity::digestOf(const QString & fileName) {
	QFile file(fileName);
	QCryptographicHash hash(QCryptographicHash::Sha256);
	if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
		return QByteArray();
	return hash.result();
}


KorProjectHandler::FileIdentity KorProjectHandler::FileIdentity::ofFolder(const QString & folderName) {
	return identityOf(folderName, S_IFDIR);
}


bool KorProjectHandler::FileIdentity::sameFileAs(const FileIdentity & other) const {
	if (!m_known || !other.m_known || m_inode != other.m_inode)
		return false;
	const bool sameBirth = m_bornKnown && other.m_bornKnown
		&& m_bornSeconds == other.m_bornSeconds && m_bornNanoseconds == other.m_bornNanoseconds;
	// a file made after the one seen may have got its inode number; but an overlay file system
	// copies a file changed in place up to a new birth time under the same device and inode (only
	// one that is not in its upper layer yet)
	if (m_device == other.m_device)
		return sameBirth || !m_bornKnown || !other.m_bornKnown
			|| ((m_bornChangesInPlace || other.m_bornChangesInPlace) && !m_bornSettled && !other.m_bornSettled);
	// mounted again under another device number: the same only where the birth time tells so
	return sameBirth;
}


bool KorProjectHandler::FileIdentity::onlyBytesTell(const FileIdentity & other) const {
	if (!m_known || !other.m_known)
		return false;
	// without a birth time device and inode prove nothing: a file made after the one seen may have
	// got its inode number, and the very same file may show another device (its file system mounted
	// again) or another inode number (a file system in user space that numbers files itself)
	if (!m_bornKnown || !other.m_bornKnown)
		return true;
	return m_device == other.m_device && m_inode == other.m_inode
		&& (m_bornSeconds != other.m_bornSeconds || m_bornNanoseconds != other.m_bornNanoseconds)
		&& (m_bornChangesInPlace || other.m_bornChangesInPlace) && !m_bornSettled && !other.m_bornSettled;
}


bool KorProjectHandler::FileIdentity::holdsOtherBytesThan(const FileIdentity & other) const {
	return m_known && other.m_known && !m_digest.isEmpty() && !other.m_digest.isEmpty() && m_digest != other.m_digest;
}


bool KorProjectHandler::FileIdentity::sameBytesFileAs(const FileIdentity & other) const {
	if (!m_known || !other.m_known)
		return false;
	// changed by another program or another file, whatever device, inode and birth time say (a
	// snapshot rolled back, a disk clone mounted in the disk's place)
	if (holdsOtherBytesThan(other))
		return false;
	// where only the bytes tell, writing over the bytes last read or written loses nothing; where
	// they cannot be read, the same device and inode is all there is, and the writer decides
	if (onlyBytesTell(other))
		return (!m_digest.isEmpty() && !other.m_digest.isEmpty())
			|| (m_device == other.m_device && m_inode == other.m_inode);
	return sameFileAs(other);
}


bool KorProjectHandler::FileIdentity::sameLinkedFileAs(const FileIdentity & other) const {
	// a copy the user keeps elsewhere has the same bytes but is another file
	return m_device == other.m_device && m_inode == other.m_inode && sameBytesFileAs(other);
}


bool KorProjectHandler::FileIdentity::copiedUpFrom(const FileIdentity & other) const {
	return m_bornKnown && other.m_bornKnown && sameFileAs(other)
		&& (m_bornSeconds != other.m_bornSeconds || m_bornNanoseconds != other.m_bornNanoseconds);
}


namespace {

/*! False when nobody may write the file or directory (the user marked it read-only); the
	super-user would otherwise write over such a mark unasked. */
bool hasWritePermissionBits(const QFileInfo & info) {
	return (info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)) != 0;
}

} // namespace


bool KorProjectHandler::canWrite(const QString & fileName, QString & reason) const {
	const QFileInfo info(fileName);
	if (info.exists() && !info.isFile())
		reason = tr("it is no file");
	else if (info.exists() && !hasWritePermissionBits(info))
		reason = tr("the file is write-protected");
	else if (info.exists() && !info.isWritable()) {
		// the system's reason (a read-only disk, missing rights); opened to append, nothing is written
		QFile file(fileName);
		reason = file.open(QIODevice::WriteOnly | QIODevice::Append) ? tr("the file is not writable") : file.errorString();
	}
	else {
		const QFileInfo dir(info.absolutePath());
		if (!dir.isDir())
			reason = tr("the folder '%1' does not exist").arg(info.absolutePath());
		else if (!hasWritePermissionBits(dir))
			reason = tr("the folder '%1' is write-protected").arg(info.absolutePath());
		else {
			QTemporaryFile probe(info.absolutePath() + "/.korvina_save_XXXXXX");
			if (!probe.open())
				reason = probe.errorString();
		}
	}
	return reason.isEmpty();
}


std::vector<ZEK::Path *> KorProjectHandler::fileReferences() {
	std::vector<ZEK::Path *> paths;
	for (KORVINA::MaterialReference & ref : m_project->m_materials.m_materials)
		paths.push_back(&ref.m_filename);
	for (KORVINA::ClimateCond & cc : m_project->m_conditions.m_climateConditions)
		paths.push_back(&cc.m_filename);
	paths.push_back(&m_project->m_init.m_climateDataFilePath);
	paths.push_back(&m_project->m_init.m_modelSettingsSalt.m_saltDatabase);
	paths.push_back(&m_project->m_init.m_modelSettingsVOC.m_vocDatabase);
	// a directory the project defines relative to its own file moves with the references
	for (auto & own : m_project->m_placeholders)
		if (isProjectPlaceholder(own.first))
			paths.push_back(&own.second);
	return paths;
}


void KorProjectHandler::relocateProjectPaths(const ZEK::Path & newDir) {
	ZEK::Path::PlaceholderMap placeholders;
	if (!m_projectFileName.isEmpty())
		placeholders[PROJECT_DIRECTORY] = ZEK::Path(QFileInfo(m_projectFileName).absolutePath().toStdString());

	auto relocate = [&](ZEK::Path & path) {
		std::string name;
		ZEK::Path rest;
		if (!path.splitAtPlaceholder(name, rest) || name != PROJECT_DIRECTORY)
			return;
		try {
			const ZEK::Path resolved = path.withReplacedPlaceholders(placeholders);
			std::string errmsg;
			// a path that cannot be related to the new directory stays as it was
			if (!resolved.canCreateRelativePath(newDir, errmsg))
				return;
			// the project directory itself (a directory placeholder may name it)
			if (resolved.absolutePath() == newDir.absolutePath())
				path = ZEK::Path("${Project Directory}");
			else
				path = ZEK::Path("${Project Directory}") / resolved.relativePath(newDir);
		}
		catch (std::exception &) {
		}
	};
	for (ZEK::Path * path : fileReferences())
		relocate(*path);
}


bool KorProjectHandler::write(const QString & fileName, QString * reason, const QString & folderTaken,
	const KorHeldFolder * heldFolder)
{
	const char * const FUNC_ID = "[KorProjectHandler::write]";
	QString ignored;
	QString & why = reason != nullptr ? *reason : ignored;
	why.clear();
	// the folder is taken once (by the save before its checks, or as it is now): a folder link
	// changed meanwhile sends no step of the save (the probe, the backup, the writer, the removal
	// of the backup) to another folder; the user is told the file by the name given
	const QFileInfo given(fileName);
	const QString folder = folderTaken.isEmpty() ? QDir(given.absolutePath()).canonicalPath() : folderTaken;
	m_writtenFolder = folder;
	const QString file = folder.isEmpty() ? fileName : folder + "/" + given.fileName();
	const auto named = [&](QString text) { return file == fileName ? text : text.replace(file, fileName); };
	// the folder held open since it was taken: no step goes to another folder put at its path
	std::unique_ptr<KorHeldFolder> ownHold;
	if (heldFolder == nullptr) {
		ownHold.reset(new KorHeldFolder(folder));
		heldFolder = ownHold.get();
	}
	const auto folderReplaced = [&]() {
		if (heldFolder->stillAtPath())
			return false;
		why = folderReplacedText(fileName);
		postError(why, FUNC_ID);
		return true;
	};
	if (folderReplaced())
		return false;
	// nothing is touched before we know that the file can be replaced
	QString systemReason;
	if (!canWrite(file, systemReason)) {
		why = tr("Cannot create/write file '%1' (path does not exist or missing permissions). Reason: %2.")
			.arg(fileName, named(systemReason));
		postError(why, FUNC_ID);
		return false;
	}

	// what a writer killed before its commit left for the file (a cut project text) and for its
	// backup (a cut copy of the file as it is) goes first; a user's file of such a name stays
	KorStaleTemporaries::removeOf(file, KorStaleTemporaries::xmlWithRoot("KorvinaProject"));
	const QString backupName = file + ".bak";
	KorStaleTemporaries::removeOf(backupName, KorStaleTemporaries::copyOf(file));
	// a file with other hard links is refused by the writer: then nothing (no backup) is written
	struct stat target;
	if (::stat(QFile::encodeName(file).constData(), &target) == 0 && S_ISREG(target.st_mode) && target.st_nlink > 1) {
		why = tr("Couldn't write file '%1': the file has other hard links, which replacing it would separate.").arg(fileName);
		postError(why, FUNC_ID);
		return false;
	}
	// the backup is a new file of this save's own, at a free name: whatever is at "<name>.bak"
	// (an older backup, a copy the user keeps, a project saved under that name) stays as it is,
	// and only the file made here is removed again
	QString backupMade;
	KorFileCopy::Identity backupIdentity;
	if (folderReplaced())
		return false;
	if (QFileInfo::exists(file)) {
		QString why;
		// (the backup's identity is that of the copy made, never of what has its name by then)
		if (!KorFileCopy::makeNewBackup(file, backupName, backupMade, backupIdentity, why))
			postError(named(why), FUNC_ID);
	}

	// the references as they were, for a save that fails after they were rewritten
	const std::vector<ZEK::Path *> references = fileReferences();
	std::vector<ZEK::Path> previousPaths;
	for (const ZEK::Path * path : references)
		previousPaths.push_back(*path);
	auto restorePaths = [&]() {
		for (std::size_t i = 0; i < references.size(); ++i)
			*references[i] = previousPaths[i];
	};

	// (the writer itself renames only in the folder that was at the path when it began)
	if (folderReplaced()) {
		if (!backupMade.isEmpty())
			KorFileCopy::removeIfStill(backupMade, backupIdentity);
		return false;
	}
	try {
		relocateProjectPaths(ZEK::Path(QFileInfo(fileName).absolutePath().toStdString()));
		const bool complete = KorSettings::instance() != nullptr && KorSettings::instance()->m_writeCompleteProject;
		// the writer replaces the file only once the new content is complete
		m_project->writeXML(file.toStdString(), complete);
		m_projectFileName = fileName;
		rememberProjectFile(fileName, true);
		m_lastReadTime = QFileInfo(fileName).lastModified();
		// only the file made here: one that another program put at its name meanwhile stays
		if (!backupMade.isEmpty())
			KorFileCopy::removeIfStill(backupMade, backupIdentity);
		return true;
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		// the innermost cause names the file and the system's reason
		why = named(QString::fromStdString(ex.messageStack().empty() ? std::string(ex.what())
																	 : ex.messageStack().front().m_message));
	}
	catch (std::exception & ex) {
		why = named(QString("std::exception caught: %1").arg(ex.what()));
		postError(why, FUNC_ID);
	}
	// the old file is intact: the backup made for this save goes again
	if (!backupMade.isEmpty())
		KorFileCopy::removeIfStill(backupMade, backupIdentity);
	// the project still belongs to its old file: its references must still be relative to that
	restorePaths();
	return false;
}


void KorProjectHandler::setModified(int modificationType, void * data) {
	m_modified = true;
	emit modified(modificationType, data);
}


void KorProjectHandler::updateLastReadTime() {
	if (m_project == nullptr)
		throw ZEK::Exception("Must not call updateLastReadTime() on invalid project.", "[KorProjectHandler::updateLastReadTime]");
	m_lastReadTime = QFileInfo(m_projectFileName).lastModified().addSecs(5);
}


void KorProjectHandler::addToRecentProjects(const QString & fileName) {
	KorSettings * settings = KorSettings::instance();
	if (settings == nullptr)
		return;
	const QString path = QFileInfo(fileName).absoluteFilePath();
	const int index = settings->m_recentProjects.indexOf(path);
	if (index != -1) {
		settings->m_recentProjects.removeAt(index);
		settings->m_recentProjects.prepend(path);
	}
	else {
		settings->m_recentProjects.prepend(path);
		while (settings->m_recentProjects.size() > static_cast<int>(settings->m_maxRecentProjects))
			settings->m_recentProjects.removeLast();
	}
	emit updateRecentProjects();
}


void KorProjectHandler::clearProject() {
	m_project.reset();
	m_projectFileName.clear();
	m_projectFileRead.clear();
	m_projectFileIdentity = FileIdentity();
	m_projectFolderIdentity = FileIdentity();
	// with no project open nothing counts as changed
	m_modified = false;
	clearSketchSettings();
	m_damagedSketchFile.clear();
	m_sketchReadProblem.clear();
}
