#ifndef KorvinaTest_MessageRecorderH
#define KorvinaTest_MessageRecorderH

#include <ZEK/MessageHandler.h>

#include <string>
#include <vector>

namespace KorvinaTest {

/*! Records every message while it is the active handler; the handler that was active
	before is restored on destruction.
*/
class MessageRecorder : public ZEK::MessageHandler {
public:
	struct Entry {
		std::string			msg;
		ZEK::MessageType	type;
		std::string			fid;
		int					verbose;
	};

	MessageRecorder() : m_previous(ZEK::MessageRouter::instance().active()) {
		ZEK::MessageRouter::instance().setActive(this);
	}
	~MessageRecorder() override {
		ZEK::MessageRouter::instance().setActive(m_previous);
	}
	MessageRecorder(const MessageRecorder &) = delete;
	MessageRecorder & operator=(const MessageRecorder &) = delete;

	void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & fid, int verbose) override {
		m_entries.push_back(Entry{msg, type, fid, verbose});
	}

	/*! Number of messages of that type whose text contains the part. */
	int count(ZEK::MessageType type, const std::string & part = std::string()) const {
		int n = 0;
		for (const Entry & e : m_entries)
			if (e.type == type && e.msg.find(part) != std::string::npos)
				++n;
		return n;
	}

	/*! The first message of that type whose text contains the part, or nullptr. */
	const Entry * find(ZEK::MessageType type, const std::string & part) const {
		for (const Entry & e : m_entries)
			if (e.type == type && e.msg.find(part) != std::string::npos)
				return &e;
		return nullptr;
	}

	std::vector<Entry> m_entries;

private:
	ZEK::MessageHandler * m_previous;
};

} // namespace KorvinaTest

#endif // KorvinaTest_MessageRecorderH
