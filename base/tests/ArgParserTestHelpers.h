#ifndef ArgParserTestHelpersH
#define ArgParserTestHelpersH

// Helpers shared by the command-line parser tests.

#include <string>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/MessageHandler.h>

namespace ArgParserTest {

/*! One message received by CapturingHandler. */
struct CapturedMessage {
	std::string			text;
	ZEK::MessageType	type;
	std::string			location;
	int					level;
};

/*! Message handler that records every message instead of writing it.
	It becomes the active handler while it lives and restores the previous one afterwards.
*/
class CapturingHandler : public ZEK::MessageHandler {
public:
	CapturingHandler() : m_previous(ZEK::MessageRouter::instance().active()) {
		ZEK::MessageRouter::instance().setActive(this);
	}
	~CapturingHandler() override {
		ZEK::MessageRouter::instance().setActive(m_previous);
	}
	void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & functionId,
					  int verbosityLevel) override
	{
		m_messages.push_back({msg, type, functionId, verbosityLevel});
	}
	/*! Texts of all captured messages, in order. */
	std::vector<std::string> texts() const {
		std::vector<std::string> res;
		for (const CapturedMessage & m : m_messages)
			res.push_back(m.text);
		return res;
	}

	std::vector<CapturedMessage>	m_messages;

private:
	ZEK::MessageHandler				*m_previous;
};

/*! The message stack of an exception, oldest entry first, as (message, location) pairs. */
inline std::vector<std::pair<std::string, std::string> > messageStack(const ZEK::Exception & ex) {
	CapturingHandler capture;
	ex.writeMessageStack();
	std::vector<std::pair<std::string, std::string> > res;
	for (const CapturedMessage & m : capture.m_messages)
		res.emplace_back(m.text, m.location);
	return res;
}

/*! Argument vector built from texts, with argv[0] first. */
class ArgVector {
public:
	ArgVector(const std::vector<std::string> & args) : m_texts(args) {
		for (const std::string & s : m_texts)
			m_pointers.push_back(s.c_str());
	}
	ArgVector(const ArgVector &) = delete;
	ArgVector & operator=(const ArgVector &) = delete;

	int argc() const { return static_cast<int>(m_pointers.size()); }
	const char * const * argv() const { return m_pointers.data(); }

private:
	std::vector<std::string>	m_texts;
	std::vector<const char *>	m_pointers;
};

} // namespace ArgParserTest

#endif // ArgParserTestHelpersH
