#ifndef WriterTestSupportH
#define WriterTestSupportH

// Helpers of the project file writer tests: a root element to write into and its printed text.

#include <string>

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace writertest {

/*! A document with an empty KorvinaProject root element. */
class Root {
public:
	Root() {
		m_root = new TiXmlElement("KorvinaProject");
		m_doc.LinkEndChild(m_root);
	}
	TiXmlElement * operator()() { return m_root; }
	/*! The printed children of the root (four blanks of indentation, as files get). */
	std::string text() const {
		TiXmlPrinter printer;
		printer.SetIndent("    ");
		for (const TiXmlNode * c = m_root->FirstChild(); c != nullptr; c = c->NextSibling())
			c->Accept(&printer);
		return printer.Str();
	}
	/*! The first child element with that name, or null. */
	const TiXmlElement * child(const char * name) const { return m_root->FirstChildElement(name); }

private:
	TiXmlDocument	m_doc;
	TiXmlElement *	m_root = nullptr;
};

/*! Printed form of one node without indentation and line breaks. */
inline std::string compact(const TiXmlNode * node) {
	TiXmlPrinter printer;
	printer.SetStreamPrinting();
	node->Accept(&printer);
	return printer.Str();
}

} // namespace writertest

#endif // WriterTestSupportH
