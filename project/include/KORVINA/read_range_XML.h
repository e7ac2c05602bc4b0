#ifndef KORVINA_read_range_XMLH
#define KORVINA_read_range_XMLH

#include <exception>
#include <utility>
#include <vector>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace KORVINA {

/*! Reads the element first and all its following sibling elements into new records appended to
	list: for each element a default-constructed T is read with T::readXML(element).
	Element names are not checked; non-element nodes are skipped. A failure is rethrown as
	ZEK::Exception naming the entry number (list size before appending + 1) and the line of the
	element; the records read before stay in the list.
*/
template <typename T>
void read_range_XML(const TiXmlElement * first, std::vector<T> & list) {
	const char * const FUNC_ID = "[read_range_XML]";
	for (const TiXmlElement * e = first; e != nullptr; e = e->NextSiblingElement()) {
		T record;
		try {
			record.readXML(e);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading entry %1! Please check line: %2.")
								 .arg(list.size() + 1).arg(e->Row()), FUNC_ID);
		}
		catch (std::exception & ex) {
			throw ZEK::Exception(ZEK::MessageFormatter("Error reading entry %1: %2 Please check line: %3.")
								 .arg(list.size() + 1).arg(ex.what()).arg(e->Row()), FUNC_ID);
		}
		list.push_back(std::move(record));
	}
}

} // namespace KORVINA

#endif // KORVINA_read_range_XMLH
