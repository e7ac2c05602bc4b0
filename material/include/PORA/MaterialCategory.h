#ifndef PORA_MaterialCategoryH
#define PORA_MaterialCategoryH

#include <string>

namespace PORA {

/*! The category of a material: a main category and up to two further ones.

	Category ids are values of the keyword enumeration "MaterialCategory::CategoryID";
	0 ("INVALID") means none.
*/
class MaterialCategory {
public:
	/*! The default category: ids 0, 0, 0, empty text, language "de". */
	MaterialCategory() = default;
	/*! A category with the given ids, empty text and language "de". */
	MaterialCategory(int mainCategory, int secondCategory, int thirdCategory);

	/*! Fills the ids from a category text such as "BRICK, INSULATION", "brick insulation" or "3 6".
		Words are separated by commas, or by blanks when the text holds no comma. Numbers are taken
		as ids, other words as category keywords (any letter case). A word "-" stops the lookup of
		the further categories.
		\throw ZEK::Exception when the main category cannot be determined; unreadable further
			categories are only warned about and stay 0.
	*/
	void set(const std::string & categoryText);

	/*! Back to the default category. */
	void clear();

	/*! The hatching type (value of "MaterialIdentification::HatchingType") that suits the main category. */
	int defaultHatchingType() const;

	/*! Main category and two further ones. */
	int			m_categories[3] = { 0, 0, 0 };
	/*! The category text as given to set(). */
	std::string	m_text;
	/*! Language of the text. */
	std::string	m_language = "de";
};

} // namespace PORA

#endif // PORA_MaterialCategoryH
