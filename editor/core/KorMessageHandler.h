#ifndef KorMessageHandlerH
#define KorMessageHandlerH

#include <mutex>

#include <QObject>
#include <QString>

#include <ZEK/MessageHandler.h>

/*! The editor's message handler: writes like the base handler and hands every message within
	the console verbosity level to the GUI as the signal msgReceived(). Safe to call from the
	GUI thread and a worker thread at the same time.
*/
class KorMessageHandler : public QObject, public ZEK::MessageHandler {
	Q_OBJECT
public:
	explicit KorMessageHandler(QObject * parent = nullptr);

	void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & functionId,
		int verbosityLevel) override;

signals:
	/*! type is the ZEK::MessageType value. */
	void msgReceived(int type, QString msg);

private:
	std::mutex	m_writeMutex;
};

#endif // KorMessageHandlerH
