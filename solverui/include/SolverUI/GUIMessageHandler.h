#ifndef SolverUI_GUIMessageHandlerH
#define SolverUI_GUIMessageHandlerH

#include <mutex>

#include <QObject>
#include <QString>

#include <ZEK/MessageHandler.h>

/*! The message handler of the solver window: writes every message like the base handler (console
	and log file) and emits the messages that pass the console verbosity as a coloured HTML
	fragment and as their last line. May be called from any thread; the signals are emitted on
	the calling thread.
*/
class GUIMessageHandler : public QObject, public ZEK::MessageHandler {
	Q_OBJECT
public:
	explicit GUIMessageHandler(QObject * parent);

	void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & functionID, int verbose) override;

	/*! The HTML fragment of a text (line end dropped, indentation already in front). */
	static QString htmlFragment(const QString & text, ZEK::MessageType type);

signals:
	/*! The message as one HTML fragment. */
	void newMessage(QString message);
	/*! The last line of the message as plain text. */
	void lastLineOfMessage(QString message);
	/*! The column captions above the last line (with every message, before lastLineOfMessage());
		empty when the last line is no progress line of the solver. */
	void progressCaption(QString caption);

private:
	/*! Serialises the base handler's console and log-file output between threads. */
	std::mutex	m_outputMutex;
	/*! The column captions of the progress lines, as the solver printed them last. */
	QString		m_progressCaption;
};

#endif // SolverUI_GUIMessageHandlerH
