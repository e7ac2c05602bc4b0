#ifndef KORVINA_MODEL_ErrorStreamMessageHandlerH
#define KORVINA_MODEL_ErrorStreamMessageHandlerH

#include <ZEK/MessageHandler.h>

namespace KORVINA_MODEL {

/*! Message handler for the argument check of the console programs: error messages go to
	standard error (red when it is a terminal), everything else as the base handler writes it.
	Installed while no log file is attached.
*/
class ErrorStreamMessageHandler : public ZEK::MessageHandler {
public:
	void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & functionID,
					  int verbose) override;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ErrorStreamMessageHandlerH
