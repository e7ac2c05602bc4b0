/*
 * Turns a category text into three integer levels and maps the first level to a default hatching
 * number. set() lets numbers and keywords be mixed: it reads the numbers first and then looks up
 * by keyword the levels that are still zero. A first level that cannot be resolved is an error for
 * the caller, while the second and third levels only cause a warning and stay 0.
 */
#include <PORA/MaterialCategory.h>

#include <cctype>
#include <vector>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>

#include <PORA/KeywordList.h>

namespace PORA {

MaterialCategory::MaterialCategory(int mainCategory, int secondCategory, int thirdCategory) :
	m_categories{ mainCategory, secondCategory, thirdCategory }
{
}


void MaterialCategory::set(const std::string & categoryText) {
	const char * const FUNC_ID = "[MaterialCategory::set]  ";
	m_text = categoryText;

	std::vector<std::string> words;
	ZEK::explode(categoryText, words, ',', true);
	// A text without a comma may separate its levels by spaces instead.
	if (words.size() == 1)
		ZEK::explode(categoryText, words, ' ', true);

	m_categories[0] = m_categories[1] = m_categories[2] = 0;
	// Words after the third set no level, but the marker loop below still inspects them.
	for (std::size_t i = 0; i < words.size() && i < 3; ++i) {
		if (!words[i].empty() && std::isdigit(static_cast<unsigned char>(words[i][0])))
			m_categories[i] = ZEK::string2val<int>(words[i]);
	}

	bool stopMarker = false;
	for (std::string & w : words) {
		w = ZEK::toUpper(w);
		if (w == "-")
			stopMarker = true;
	}

	// Zero stands for "not given as a number", so a first word "0" also goes through the keyword
	// lookup, as does an empty text.
	if (m_categories[0] == 0) {
		try {
			m_categories[0] = static_cast<int>(KeywordList::Enumeration("MaterialCategory::CategoryID",
				words.empty() ? std::string() : words[0]));
		}
		catch (ZEK::Exception & ex) {
			ZEK::postMessage(ex.what(), ZEK::MessageType::Error, FUNC_ID, 1);
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid parameter value '%1' for keyword '%2'!")
								 .arg(categoryText).arg("CATEGORY"), FUNC_ID);
		}
	}

	// A "-" anywhere in the list skips the keyword lookup of levels two and three without a
	// warning; numbers already read for them are kept.
	if (stopMarker)
		return;
	const char * const warnings[3] = { "", "Couldn't parse 2nd category. %1", "Couldn't parse 3rd category. %1" };
	for (std::size_t i = 1; i < words.size() && i < 3; ++i) {
		if (m_categories[i] != 0)
			continue;
		try {
			m_categories[i] = static_cast<int>(KeywordList::Enumeration("MaterialCategory::CategoryID", words[i]));
		}
		catch (ZEK::Exception & ex) {
			ZEK::postFormattedMessage(ZEK::MessageFormatter(warnings[i]).arg(ex.what()),
									  ZEK::MessageType::Warning, FUNC_ID, -1);
		}
	}
}


void MaterialCategory::clear() {
	*this = MaterialCategory();
}


int MaterialCategory::defaultHatchingType() const {
	// values of MaterialIdentification::HatchingType
	switch (m_categories[0]) {
		case 1 :	// COATING
		case 12 :	// FOILS
			return 11; // SealingFoil
		case 2 :	// PLASTER
		case 7 :	// BUILDING_BOARDS
			return 9; // MortarPlaster
		case 3 :	// BRICK
			return 5; // Masonry
		case 4 :	// NATURAL_STONES
		case 5 :	// CONCRETE
			return 3; // ConcreteNotReinforced
		case 6 :	// INSULATION
			return 10; // Insulation
		case 8 :	// TIMBER
			return 6; // WoodTransverseToFibre
		case 10 :	// SOIL
			return 0; // Ground
		case 11 :	// CLADDING
			return 12; // Sealant
		case 13 :	// MISC
			return 8; // Metal
		// First levels without a case of their own, such as 0 or 9, end here.
		default :
			return 13; // None
	}
}

} // namespace PORA
