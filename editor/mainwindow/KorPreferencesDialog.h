#ifndef KorPreferencesDialogH
#define KorPreferencesDialogH

#include <QDialog>

class QTabWidget;

/*! The preferences dialog with its four pages: 0 Appearance, 1 Directories, 2 External tools, 3 URLs.
	The main window keeps one and opens it on a page with edit().
*/
class KorPreferencesDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorPreferencesDialog(QWidget * parent);

	/*! Shows the dialog modally on the given page; true when it was closed with OK. */
	bool edit(int page);

	/*! The tab widget holding the pages (object name "tabWidget"). */
	QTabWidget * tabWidget() const { return m_tabWidget; }

private:
	QTabWidget *	m_tabWidget;
};

#endif // KorPreferencesDialogH
