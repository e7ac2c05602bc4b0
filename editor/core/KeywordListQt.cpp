/*
 * Fetches the English description of a keyword or quantity from its library or list and hands it
 * to Qt's translator. Where no installed translation matches, translate() returns that English
 * text unchanged.
 */
#include "KeywordListQt.h"

#include <QCoreApplication>

#include <KORVINA/KeywordList.h>
#include <PORA/KeywordList.h>

namespace KeywordListQt {

QString description(const std::string & category, int index) {
	return QCoreApplication::translate("KeywordListQt", KORVINA::KeywordList::Description(category.c_str(), index));
}


QString materialDescription(const std::string & category, int index) {
	return QCoreApplication::translate("KeywordListQt", PORA::KeywordList::Description(category.c_str(), index));
}


QString quantityDescription(const std::vector<ZEK::Quantity> & quantities, int index) {
	return QCoreApplication::translate("KeywordListQt",
		quantities[static_cast<std::size_t>(index)].m_description.c_str());
}

} // namespace KeywordListQt
