#ifndef KeywordListQtH
#define KeywordListQtH

#include <string>
#include <vector>

#include <QString>

#include <ZEK/Quantity.h>

/*! Translated descriptions of keywords and quantities (context "KeywordListQt", the English
	description as source text). */
namespace KeywordListQt {

/*! The translated description of keyword index of a project-model enumeration. */
QString description(const std::string & category, int index);
/*! The translated description of keyword index of a material-model enumeration. */
QString materialDescription(const std::string & category, int index);
/*! The translated description of entry index of the quantity list (a valid index). */
QString quantityDescription(const std::vector<ZEK::Quantity> & quantities, int index);

} // namespace KeywordListQt

#endif // KeywordListQtH
