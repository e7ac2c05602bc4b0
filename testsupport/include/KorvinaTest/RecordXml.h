#ifndef KorvinaTest_RecordXmlH
#define KorvinaTest_RecordXmlH

#include <string>

#include <tinyxml.h>

namespace KorvinaTest {

/*! A project record as the project writer writes it below an element named parentTag, in one
	line: two records compare equal when the project file would hold the same bytes for them. */
template <typename Record>
std::string recordXml(const Record & record, const char * parentTag) {
	TiXmlElement root(parentTag);
	record.writeXML(&root);
	TiXmlPrinter printer;
	printer.SetStreamPrinting();
	root.Accept(&printer);
	return printer.CStr();
}

} // namespace KorvinaTest

#endif // KorvinaTest_RecordXmlH
