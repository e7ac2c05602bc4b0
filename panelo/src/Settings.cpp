/*
 * Keeps the user preferences in memory and moves them between member fields, the persistent
 * QSettings store and the command line. The store is addressed by organization and application
 * name. setDefaults() has to come before read(), which falls back on the current field values for
 * several missing keys, and applyCommandLineArgs() after it, since read() overwrites the language.
 * write() saves the fields under the same keys. m_langIdRead remembers the language last
 * synchronised with the store, so that write() can tell a new choice from an old one.
 */
#include "Panelo/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <ZEK/ArgParser.h>

#include "Panelo/Dialogs.h"
#include "Panelo/ProcessStarter.h"
#include "Panelo/SettingsWriteReason.h"

namespace Panelo {

// Only records the two names that address the store; nothing is read until read() is called.
Settings::Settings(const QString & organization, const QString & appName) :
	m_organization(organization),
	m_appName(appName)
{
}

Settings::~Settings() {
}

// The whole variable value is looked up as one program name, so a value carrying arguments, such
// as "gedit --wait", finds nothing and the search moves on. A null result makes
// openFileInTextEditor() ask for an editor.
QString Settings::detectTextEditor() {
	for (const char * var : { "VISUAL", "EDITOR" }) {
		const QString value = qEnvironmentVariable(var).trimmed();
		if (value.isEmpty())
			continue;
		const QString exe = QStandardPaths::findExecutable(value);
		if (!exe.isEmpty())
			return exe;
	}
	// graphical editors first: the editor is started without a terminal
	static const char * const EDITORS[] = { "gnome-text-editor", "gedit", "kate", "kwrite", "mousepad",
		"xed", "pluma", "geany", "featherpad", "leafpad", "code" };
	for (const char * name : EDITORS) {
		const QString exe = QStandardPaths::findExecutable(name);
		if (!exe.isEmpty())
			return exe;
	}
	return QString();
}

// Leaves the language, the recent projects and the dialog answers untouched.
void Settings::setDefaults() {
	m_installDir = QCoreApplication::applicationDirPath();
	m_lastProjectFile.clear();
	m_userLogLevelConsole = 1;
	m_userLogLevelLogfile = 2;
	m_maxRecentProjects = 10;
	m_maxNumUndoSteps = 10000;
	m_dontUseNativeDialogs = false;
	m_noSplashScreen = false;
	m_textEditorExecutable = detectTextEditor();
}

// The option names must match those queried in applyCommandLineArgs().
void Settings::updateArgParser(ZEK::ArgParser & argParser) {
	argParser.addOption(0, "no-splash", "Disables splash screen.", "true|false", "false");
	argParser.addOption(0, "lang", "Specify the program language using a 2 character language ID.",
		"en;de;it;...", "en");
}

void Settings::applyCommandLineArgs(const ZEK::ArgParser & argParser) {
	// Only the exact text "true" has an effect; other values leave the field as it was.
	if (argParser.option("no-splash") == "true")
		m_noSplashScreen = true;
	if (argParser.hasOption("lang"))
		m_langId = QString::fromStdString(argParser.option("lang"));
	// Index 1 is accessed, so two entries are needed; with fewer, the initial project stays
	// unchanged.
	if (argParser.m_args.size() >= 2)
		m_initialProjectFile = QFile::decodeName(argParser.m_args[1].c_str());
}

// All four texts are built before the loop starts; the first non-empty one in this order is
// returned, and an empty result means no problem.
std::string Settings::commandLineProblem(const ZEK::ArgParser & argParser) {
	for (const std::string & problem : { argParser.unknownOptionsText(), argParser.repeatedOptionsText(),
										  argParser.missingValueText(), argParser.surplusArgumentsText("project file") })
		if (!problem.empty())
			return problem;
	return std::string();
}

bool Settings::storeReadable() const {
	return SettingsWriteReason::openRefusal(m_organization, m_appName).isEmpty();
}

void Settings::read() {
	if (!storeReadable()) {
		// as an empty store reads
		m_lastProjectFile.clear();
		m_recentProjects.clear();
		m_langId.clear();
		// Keeping both equal stops a later write() from storing the empty language as a new
		// choice.
		m_langIdRead = m_langId;
		return;
	}
	QSettings settings(m_organization, m_appName);
	m_lastProjectFile = settings.value("LastProjectFile", QString()).toString();
	m_recentProjects = settings.value("RecentProjects", QStringList()).toStringList();
	m_maxRecentProjects = settings.value("MaxRecentProjects", m_maxRecentProjects).toUInt();
	m_maxNumUndoSteps = settings.value("MaxNumUndoSteps", m_maxNumUndoSteps).toUInt();
	const QString editor = settings.value("TextEditorExecutable", QString()).toString();
	// An empty stored value must not displace the detected editor. Once write() has saved a
	// detected editor, that one wins over detection at later starts.
	if (!editor.isEmpty())
		m_textEditorExecutable = editor;
	m_langId = settings.value("LangID", QString()).toString();
	m_langIdRead = m_langId;
	m_userLogLevelConsole = settings.value("UserLogLevelConsole", m_userLogLevelConsole).toInt();
	m_userLogLevelLogfile = settings.value("UserLogLevelLogfile", m_userLogLevelLogfile).toInt();
	m_dontUseNativeDialogs = settings.value("DontUseNativeDialogs", m_dontUseNativeDialogs).toBool();

	int count = settings.beginReadArray("DoNotShowAgainDialogs");
	for (int i = 0; i < count; ++i) {
		settings.setArrayIndex(i);
		const QString id = settings.value("DialogID", QString()).toString();
		if (id.isEmpty())
			continue;
		// Entries are merged into the map: a stored ID replaces its old value, while IDs absent
		// from the store remain.
		m_doNotShowAgainDialogs[id] = settings.value("Checked", false).toBool();
	}
	// Without this, the next array would be looked up inside this one.
	settings.endArray();

	count = settings.beginReadArray("DoNotShowAgainDialogsAnswer");
	for (int i = 0; i < count; ++i) {
		settings.setArrayIndex(i);
		const QString id = settings.value("DialogID", QString()).toString();
		if (id.isEmpty())
			continue;
		m_doNotShowAgainDialogAnswers[id] = settings.value("Answer", 0).toInt();
	}
	settings.endArray();
}

void Settings::readMainWindowSettings(QByteArray & geometry, QByteArray & state) {
	// Cleared first, so the caller gets empty arrays rather than old contents when the store can't
	// be read.
	geometry.clear();
	state.clear();
	if (!storeReadable())
		return;
	QSettings settings(m_organization, m_appName);
	geometry = settings.value("MainWindowGeometry", QByteArray()).toByteArray();
	state = settings.value("MainWindowState", QByteArray()).toByteArray();
}

void Settings::write(QByteArray geometry, QByteArray state) {
	QSettings settings(m_organization, m_appName);
	settings.setValue("LastProjectFile", m_lastProjectFile);
	settings.setValue("RecentProjects", m_recentProjects);
	settings.setValue("MaxRecentProjects", m_maxRecentProjects);
	// read and written under one key, so that the limit survives a restart
	settings.setValue("MaxNumUndoSteps", m_maxNumUndoSteps);
	settings.setValue("TextEditorExecutable", m_textEditorExecutable);
	// the language choice is stored when it is made; another instance may have stored a later one
	// since this one started, which a write of what this one read would undo
	if (m_langId != m_langIdRead) {
		settings.setValue("LangID", m_langId);
		// Example: "en" was read and "de" chosen, so "de" is stored and becomes the new reference.
		// If another instance then stores "it", the next write() here leaves it alone.
		m_langIdRead = m_langId;
	}
	settings.setValue("UserLogLevelConsole", m_userLogLevelConsole);
	settings.setValue("UserLogLevelLogfile", m_userLogLevelLogfile);
	settings.setValue("DontUseNativeDialogs", m_dontUseNativeDialogs);
	settings.setValue("MainWindowGeometry", geometry);
	settings.setValue("MainWindowState", state);

	// No size is passed, so QSettings derives it from the highest index used: three entries get
	// indexes 0 to 2 and size 3.
	settings.beginWriteArray("DoNotShowAgainDialogs");
	int i = 0;
	for (const auto & entry : m_doNotShowAgainDialogs) {
		settings.setArrayIndex(i++);
		settings.setValue("DialogID", entry.first);
		settings.setValue("Checked", entry.second);
	}
	settings.endArray();

	settings.beginWriteArray("DoNotShowAgainDialogsAnswer");
	i = 0;
	for (const auto & entry : m_doNotShowAgainDialogAnswers) {
		settings.setArrayIndex(i++);
		settings.setValue("DialogID", entry.first);
		settings.setValue("Answer", entry.second);
	}
	settings.endArray();
}

// With true, the choice becomes the reference and write() won't store it again. With false, the
// language reverts to the last reference.
void Settings::takeLanguageChoice(bool stored) {
	if (stored)
		m_langIdRead = m_langId;
	else
		m_langId = m_langIdRead;
}

// Returns false after showing an error dialog; true means the editor was started, not that it
// managed to open the file.
bool Settings::openFileInTextEditor(QWidget * parent, const QString & filePath) const {
	if (m_textEditorExecutable.isEmpty()) {
		Dialogs::critical(parent, tr("Missing user preferences"),
			tr("Please open the preferences dialog and specify a text editor first!"));
		return false;
	}
	// an absolute path can never be taken for an option of the editor
	const QString path = filePath.isEmpty() ? filePath : QFileInfo(filePath).absoluteFilePath();
	if (!ProcessStarter::startDetached(m_textEditorExecutable, QStringList() << path)) {
		Dialogs::critical(parent, tr("Error starting external application"),
			tr("Text editor '%1' could not be started.").arg(m_textEditorExecutable));
		return false;
	}
	return true;
}

void Settings::showDoNotShowAgainMessage(QWidget * parent, const QString & dialogId, const QString & title,
	const QString & text)
{
	// find() is used because operator[] would insert an entry for an unknown ID, which write()
	// would then save. An existing entry may also hold false, hence the second check.
	auto it = m_doNotShowAgainDialogs.find(dialogId);
	if (it != m_doNotShowAgainDialogs.end() && it->second)
		return;
	// The tick is remembered in memory only, until write() stores it.
	if (Dialogs::informationWithCheckBox(parent, title, text, tr("Do not show this dialog again.")))
		m_doNotShowAgainDialogs[dialogId] = true;
}

} // namespace Panelo
