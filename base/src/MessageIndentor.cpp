/*
 * Indents the messages of the calling thread's current handler for as long as an object lives;
 * both ends look that handler up anew.
 */
#include <ZEK/MessageIndentor.h>

#include <ZEK/MessageHandler.h>

namespace ZEK {

MessageIndentor::MessageIndentor() {
	++MessageRouter::instance().handlerForThisThread()->m_indentation;
}


MessageIndentor::~MessageIndentor() {
	--MessageRouter::instance().handlerForThisThread()->m_indentation;
}

} // namespace ZEK
