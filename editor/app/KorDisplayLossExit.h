#ifndef KorDisplayLossExitH
#define KorDisplayLossExitH

#include <string>

#include <QtGlobal>

/*! While it lives, a display connection that breaks (its X server ended with the desktop or remote
	session, the program's client killed on it) ends the program at once with 1 and a message on
	standard error that names the program and the display, e.g.
	"Korvina6 ended: the display ':0' was lost.".

	Qt says a broken connection with a warning and then calls exit(): the static objects would be
	destroyed while the program's other threads still use them. The program ends without them (and
	without touching a user's files) instead. Other messages go to the handler installed before.
*/
class KorDisplayLossExit {
public:
	/*! Watches from now on; display: the one the program's windows are on. */
	KorDisplayLossExit(const std::string & program, const std::string & display);
	/*! Gives the messages back to the earlier handler. */
	~KorDisplayLossExit();
	KorDisplayLossExit(const KorDisplayLossExit &) = delete;
	KorDisplayLossExit & operator=(const KorDisplayLossExit &) = delete;

	/*! The message for the program whose display was lost. */
	static std::string lossMessage(const std::string & program, const std::string & display);
	/*! True for Qt's message that the connection to the display broke. */
	static bool saysConnectionBroke(QtMsgType type, const QString & text);

private:
	static void handle(QtMsgType type, const QMessageLogContext & context, const QString & text);
};

#endif // KorDisplayLossExitH
