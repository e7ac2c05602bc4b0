#ifndef Panelo_BrowseFilenameWidgetH
#define Panelo_BrowseFilenameWidgetH

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace Panelo {

/*! A path field: a line edit with the path as text and a "..." button that opens the file or
	directory dialog. The path is not checked here. */
class BrowseFilenameWidget : public QWidget {
	Q_OBJECT
public:
	explicit BrowseFilenameWidget(QWidget * parent = nullptr);

	/*! Stores modes, filter and dialog flag and shows the file name unchanged. */
	void setup(const QString & filename, bool filenameMode, bool fileMustExist, const QString & filter,
		bool dontUseNativeDialog);
	/*! The text without surrounding white space. */
	QString filename() const;
	/*! Shows the path normalised (forward slashes, no trailing slash, ".." collapsed). */
	void setFilename(const QString & filename);
	/*! Read-only text and disabled button. */
	void setReadOnly(bool readOnly);

	bool		m_filenameMode = true;
	bool		m_fileMustExist = true;
	QString		m_filter;
	bool		m_dontUseNativeDialog = false;

signals:
	void editingFinished();
	void returnPressed();

private slots:
	void onToolBtnClicked();

private:
	QLineEdit *		m_lineEdit;
	QToolButton *	m_toolButton;
};

} // namespace Panelo

#endif // Panelo_BrowseFilenameWidgetH
