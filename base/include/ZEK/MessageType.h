#ifndef ZEK_MessageTypeH
#define ZEK_MessageTypeH

namespace ZEK {

/*! Kind of a message posted to the message handler. */
enum class MessageType : int {
	/*! Progress text; carries its own line feeds. */
	Progress	= 0,
	/*! Continuation text of a line already begun; written unchanged. */
	Raw			= 1,
	/*! Warning (bright yellow on the console). */
	Warning		= 2,
	/*! Error (bright red on the console); written whatever its verbosity level. */
	Error		= 3,
	/*! Debug output (bright magenta on the console); written whatever its verbosity level. */
	Debug		= 4
};

} // namespace ZEK

#endif // ZEK_MessageTypeH
