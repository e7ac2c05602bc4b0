#ifndef Panelo_SettingsH
#define Panelo_SettingsH

#include <map>
#include <string>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QWidget;

namespace ZEK {
	class ArgParser;
}

namespace Panelo {

/*! Base class of an application's persistent user settings, kept in the QSettings store of
	organisation and application name.

	The program start calls setDefaults(), read(), updateArgParser() before parsing the command
	line and applyCommandLineArgs() after; write() at the end. A derived class overrides
	setDefaults(), read(), readMainWindowSettings() and write() and calls the base version first.
*/
class Settings {
	Q_DECLARE_TR_FUNCTIONS(Settings)
public:
	Settings(const QString & organization, const QString & appName);
	virtual ~Settings();

	/*! Default values of the general settings; language, recent projects and the
		do-not-show-again maps stay. */
	virtual void setDefaults();
	/*! Adds the options "no-splash" and "lang". */
	virtual void updateArgParser(ZEK::ArgParser & argParser);
	/*! Takes over the options and the project file of the parsed command line. */
	virtual void applyCommandLineArgs(const ZEK::ArgParser & argParser);
	/*! Why the parsed command line cannot be followed, with the texts and in the order of the
		solvers' rule: an unknown option, an option given more than once, a value option without
		its value or a flag given a value other than "true" or "false", more than one project file
		("Only one project file may be given: 'a.k6p', 'b.k6p'."); empty when it can. */
	static std::string commandLineProblem(const ZEK::ArgParser & argParser);
	/*! Reads the general settings from the store. */
	virtual void read();
	/*! True when the store may be opened to be read: not when its file (or the organization's) is
		no file, on which QSettings would wait for ever, nor when it was refused at start
		(SettingsWriteReason::openRefusal()). Every reader of the store asks this first and goes on
		with its defaults otherwise. */
	bool storeReadable() const;
	/*! Reads the main-window geometry and state (empty when missing). */
	virtual void readMainWindowSettings(QByteArray & geometry, QByteArray & state);
	/*! Writes the general settings and the main-window geometry and state; the language only when
		it changed since read() (it is stored when chosen, and another instance may have chosen since). */
	virtual void write(QByteArray geometry, QByteArray state);

	/*! Takes the language choice m_langId of this session as dealt with by the store: stored at
		once (write() writes the language again only when it changes after this), or refused (the
		choice is dropped: m_langId is the stored language again, and write() never stores the
		choice the user was told was not kept). */
	void takeLanguageChoice(bool stored);

	/*! Opens the file in the configured text editor; false (after telling the user) when there
		is none or it cannot be started. */
	bool openFileInTextEditor(QWidget * parent, const QString & filePath) const;

	/*! Shows an information message unless the user switched it off for good. */
	void showDoNotShowAgainMessage(QWidget * parent, const QString & dialogId, const QString & title,
		const QString & text);

	/*! The external text editor found on this machine: $VISUAL, $EDITOR, then the first common
		editor on PATH; empty when there is none. */
	static QString detectTextEditor();

	QString						m_organization;
	QString						m_appName;
	QString						m_initialProjectFile;
	QString						m_installDir;
	bool						m_noSplashScreen = false;
	unsigned int				m_maxRecentProjects = 10;
	QStringList					m_recentProjects;
	unsigned int				m_maxNumUndoSteps = 50;
	QString						m_lastProjectFile;
	QString						m_textEditorExecutable;
	QString						m_langId;
	bool						m_dontUseNativeDialogs = false;
	int							m_userLogLevelConsole = 1;
	int							m_userLogLevelLogfile = 2;
	std::map<QString, bool>		m_doNotShowAgainDialogs;
	std::map<QString, int>		m_doNotShowAgainDialogAnswers;

private:
	/*! The language of the store as read() found it (or write() last wrote it): write() writes
		m_langId only when this session changed it. */
	QString						m_langIdRead;
};

} // namespace Panelo

#endif // Panelo_SettingsH
