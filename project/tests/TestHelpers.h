#ifndef KORVINA_TestHelpersH
#define KORVINA_TestHelpersH

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageHandler.h>

namespace KORVINA_TEST {

/*! Parses an XML text fixture and gives its root element. */
class XmlFixture {
public:
	explicit XmlFixture(const std::string & xml) {
		m_doc.Parse(xml.c_str());
		if (m_doc.Error())
			ADD_FAILURE() << "invalid XML fixture: " << m_doc.ErrorDesc() << "\n" << xml;
	}
	const TiXmlElement * root() const { return m_doc.RootElement(); }
private:
	TiXmlDocument m_doc;
};

/*! The message texts of a ZEK::Exception, oldest (innermost cause) first. */
inline std::vector<std::string> messageChain(const ZEK::Exception & ex) {
	std::vector<std::string> chain;
	for (const auto & e : ex.messageStack())
		chain.push_back(e.m_message);
	return chain;
}

/*! Runs f; returns the message chain of the ZEK::Exception it throws (oldest first), or of
	another std::exception as a single entry prefixed "std: ". Fails the test when nothing is thrown.
*/
inline std::vector<std::string> thrownChain(const std::function<void()> & f) {
	try {
		f();
	}
	catch (ZEK::Exception & ex) {
		return messageChain(ex);
	}
	catch (std::exception & ex) {
		return {std::string("std: ") + ex.what()};
	}
	ADD_FAILURE() << "nothing thrown";
	return {};
}

/*! The location texts of the ZEK::Exception thrown by f, oldest first. */
inline std::vector<std::string> thrownLocations(const std::function<void()> & f) {
	try {
		f();
	}
	catch (ZEK::Exception & ex) {
		std::vector<std::string> locs;
		for (const auto & e : ex.messageStack())
			locs.push_back(e.m_location);
		return locs;
	}
	catch (...) {
	}
	ADD_FAILURE() << "no ZEK::Exception thrown";
	return {};
}

/*! Records the messages posted while it lives and restores the previous handler afterwards. */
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
	void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & fid, int verbose) override {
		m_entries.push_back(Entry{msg, type, fid, verbose});
	}
	std::vector<Entry> m_entries;
private:
	ZEK::MessageHandler * m_previous;
};

} // namespace KORVINA_TEST

#endif // KORVINA_TestHelpersH
