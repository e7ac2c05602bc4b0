// The category text of the CATEGORY keyword in material files written by the editor.

#include <PORA/MaterialCategory.h>

#include <ostream>

#include <PORA/KeywordList.h>

namespace PORA {

void MaterialCategory::write(std::ostream & out) const {
	if (m_categories[0] == 0) {
		out << m_text;
		return;
	}
	out << KeywordList::Keyword("MaterialCategory::CategoryID", m_categories[0]);
	for (int k = 1; k < 3; ++k)
		if (m_categories[k] != 0)
			out << ' ' << KeywordList::Keyword("MaterialCategory::CategoryID", m_categories[k]);
}

} // namespace PORA
