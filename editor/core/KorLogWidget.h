#ifndef KorLogWidgetH
#define KorLogWidgetH

#include <QWidget>

class QPlainTextEdit;

/*! Shows messages coloured by their kind, live or read from a log file. */
class KorLogWidget : public QWidget {
	Q_OBJECT
public:
	explicit KorLogWidget(QWidget * parent = nullptr);

	/*! Replaces the contents by the lines of the log file. */
	void showLogFile(const QString & logFilePath);

	/*! The text view (for tests and the dialog's layout). */
	QPlainTextEdit * textEdit() const { return m_textEdit; }

	/*! The colour of a message of that kind (ZEK::MessageType value). */
	static QString colorOfType(int type);
	/*! The colour of a line read from a log file. */
	static QString colorOfLogLine(const QString & line);

public slots:
	void clear();
	/*! Appends one coloured line; the view follows unless the user scrolled up. */
	void onMsgReceived(int type, QString msgText);

private:
	void appendLine(const QString & text, const QString & color);

	QPlainTextEdit *	m_textEdit;
};

#endif // KorLogWidgetH
