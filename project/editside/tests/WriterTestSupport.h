#ifndef WriterTestSupportH
#define WriterTestSupportH

// Helpers of the project file writer tests: a root element to write into, its printed text
// and builders of the references and assignments the written projects hold.

#include <string>

#include <ZEK/Path.h>

#include <KORVINA/Assignment.h>
#include <KORVINA/MaterialReference.h>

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

/*! A material reference with that display name and file. */
inline KORVINA::MaterialReference materialRef(const std::string & name, const std::string & file) {
	KORVINA::MaterialReference m;
	m.m_displayName = name;
	m.m_filename = ZEK::Path(file);
	return m;
}

/*! An assignment of the reference to the cell range (l, b) .. (r, t). */
inline KORVINA::Assignment assignment(KORVINA::Assignment::type_t type, KORVINA::Assignment::location_t loc,
	const std::string & ref, unsigned int l, unsigned int b, unsigned int r, unsigned int t)
{
	KORVINA::Assignment a;
	a.m_type = type;
	a.m_location = loc;
	a.m_reference = ref;
	a.m_range.set(l, b, 0, r, t, 0);
	return a;
}

} // namespace writertest

#endif // WriterTestSupportH
