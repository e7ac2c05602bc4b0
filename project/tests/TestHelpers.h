#ifndef KORVINA_TestHelpersH
#define KORVINA_TestHelpersH

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <ZEK/Exception.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>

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

/*! Runs f; returns the message chain of the ZEK::Exception it throws (oldest first), or of
	another std::exception as a single entry prefixed "std: ". Fails the test when nothing is thrown.
*/
inline std::vector<std::string> thrownChain(const std::function<void()> & f) {
	try {
		f();
	}
	catch (ZEK::Exception & ex) {
		return KorvinaTest::messages(ex);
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

} // namespace KORVINA_TEST

#endif // KORVINA_TestHelpersH
