#ifndef ZEK_MessageIndentorH
#define ZEK_MessageIndentorH

namespace ZEK {

/*! Scope guard that indents the messages written during its lifetime by one more level.
	The constructor raises the indentation of the handler that receives the calling thread's
	messages, the destructor lowers the indentation of the handler that receives them at that moment.
*/
class MessageIndentor {
public:
	MessageIndentor();
	~MessageIndentor();

	MessageIndentor(const MessageIndentor &) = delete;
	MessageIndentor & operator=(const MessageIndentor &) = delete;
};

} // namespace ZEK

#endif // ZEK_MessageIndentorH
