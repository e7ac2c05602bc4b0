#ifndef KorModelDatabaseReferenceH
#define KorModelDatabaseReferenceH

#include <QCoreApplication>
#include <QString>

#include <ZEK/Path.h>

class QLabel;
class QRadioButton;
class QWidget;

namespace Panelo {
	class BrowseFilenameWidget;
}

/*! The database file reference of the salt and VOC model dialogs: the file chooser, the three
	reference modes (relative to the project file, relative to the installation directory,
	absolute), the label with the reference that will be stored, the import of a database file
	into the project directory and the edit in the text editor. The widgets belong to the dialog.
*/
class KorModelDatabaseReference {
	Q_DECLARE_TR_FUNCTIONS(KorModelDatabaseReference)
public:
	/*! The widgets of the dialog's form (owned by it). */
	struct Widgets {
		QWidget *						dialog;
		Panelo::BrowseFilenameWidget *	chooser;
		QLabel *						referenceLabel;
		QRadioButton *					projectDir;
		QRadioButton *					installDir;
		QRadioButton *					absolute;
	};

	/*! filter: the file dialogs' filter; importDirName: the directory beside the project file
		that imported databases are copied into. */
	KorModelDatabaseReference(const Widgets & widgets, const QString & filter, const QString & importDirName);

	/*! Shows the stored reference: resolved in the chooser, as stored in the label, and the
		reference mode by its placeholder (radio buttons set without signals). */
	void show(const ZEK::Path & storedReference);
	/*! Rebuilds the label from the chooser's file and the checked reference mode; while both are
		as show() set them, the label keeps the stored reference (with its placeholder). */
	void updateReferenceLabel();
	/*! The reference to store (the label's text). */
	ZEK::Path reference() const;
	/*! Asks for a database file and copies it into the import directory; on success the chooser
		shows the copy, referenced relative to the project file. False when nothing was imported
		(failures have been shown). */
	bool importDatabase();
	/*! Opens the chosen file in the configured text editor, when it exists. */
	void editInTextEditor();

private:
	Widgets	m_widgets;
	QString	m_filter;
	QString	m_importDirName;
	/*! The reference given to show(), the file the chooser showed for it and the mode checked. */
	QString	m_storedReference;
	QString	m_shownFile;
	QRadioButton *	m_shownMode = nullptr;
};

#endif // KorModelDatabaseReferenceH
