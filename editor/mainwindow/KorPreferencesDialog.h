#ifndef KorPreferencesDialogH
#define KorPreferencesDialogH

#include <QDialog>

namespace Ui {
	class KorPreferencesDialog;
}

class QTabWidget;
class KorPreferencesPageAppearance;
class KorPreferencesPageDirectories;
class KorPreferencesPageTools;
class KorPreferencesPageURLs;

/*! The preferences dialog with its four pages: 0 Appearance, 1 Directories, 2 External tools, 3 URLs.
	The main window keeps one and opens it on a page with edit(); every opening refills the pages
	from the settings. The dialog holds no copy of the settings.
*/
class KorPreferencesDialog : public QDialog {
	Q_OBJECT
public:
	/*! Tab indexes of the pages. */
	enum Page {
		PageAppearance,
		PageDirectories,
		PageTools,
		PageURLs
	};

	explicit KorPreferencesDialog(QWidget * parent);
	~KorPreferencesDialog() override;

	/*! Shows the dialog modally on the given page; true when it was closed with OK. */
	bool edit(int page);

	/*! The tab widget holding the pages (object name "tabWidget"). */
	QTabWidget * tabWidget() const;

	KorPreferencesPageAppearance * pageAppearance() const { return m_pageAppearance; }
	KorPreferencesPageDirectories * pageDirectories() const { return m_pageDirectories; }
	KorPreferencesPageTools * pageTools() const { return m_pageTools; }
	KorPreferencesPageURLs * pageURLs() const { return m_pageURLs; }

public slots:
	/*! Stores the pages (tools, directories, appearance, URLs); a page that refuses becomes the
		current one and the dialog stays open. */
	void accept() override;

private:
	Ui::KorPreferencesDialog *		m_ui;
	KorPreferencesPageAppearance *	m_pageAppearance;
	KorPreferencesPageDirectories *	m_pageDirectories;
	KorPreferencesPageTools *		m_pageTools;
	KorPreferencesPageURLs *		m_pageURLs;
};

#endif // KorPreferencesDialogH
