#include <PORA/KeywordList.h>
#include <PORA/Material.h>

#include <ZEK/Exception.h>
#include <ZEK/Unit.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <KorvinaTest/ExceptionText.h>

using namespace PORA;

namespace {

/*! Units of several quantities; each parameter must refuse those not of its own. */
const char * const SAMPLE_UNITS[] = { "kg/m3", "mm", "C", "s", "W/mK", "J/kgK", "m3/m3", "m2/s", "Pa" };

/*! The messages a base parameter line gives (empty when it is read). */
std::string lineError(const std::string & line) {
	Material m;
	try {
		m.readASCIIParameterFromLine(line);
	}
	catch (ZEK::Exception & ex) {
		std::string all;
		for (const std::string & s : KorvinaTest::messages(ex))
			all += s + "\n";
		return all;
	}
	return std::string();
}

} // namespace


// Every storage and transport base parameter with a unit of its own takes units of its quantity
// and refuses every other one, which would otherwise be converted silently.
TEST(MaterialParameterUnits, UnitOfAnotherQuantityIsRefused) {
	// keyword prefix -> unit of its quantity ("" for dimensionless parameters, which take any unit)
	const std::map<std::string, std::string> QUANTITY = {
		{ "RHO", "kg/m3" }, { "CE", "J/kgK" }, { "THETA", "m3/m3" }, { "LAMBDA", "W/mK" }, { "AW", "kg/m2s05" },
		{ "MEW", "" }, { "SD", "m" }, { "KLEFF", "s" }, { "DLEFF", "m2/s" }, { "KG", "s" },
	};
	int refused = 0;
	for (const char * enumType : { "Material::ParaStorage", "Material::ParaTransport" }) {
		for (int i = 0; i <= KeywordList::MaxIndex(enumType); ++i) {
			const std::string keyword = KeywordList::Keyword(enumType, i);
			std::string expected;
			bool found = false;
			for (const auto & q : QUANTITY) {
				if (keyword.rfind(q.first, 0) == 0 && q.first.size() >= expected.size()) {
					expected = q.second;
					found = true;
				}
			}
			ASSERT_TRUE(found) << "no quantity known for " << keyword;
			SCOPED_TRACE(keyword);
			if (!expected.empty()) {
				EXPECT_EQ(lineError(keyword + " = 1 " + expected), "");
			}
			for (const char * unit : SAMPLE_UNITS) {
				const bool own = expected.empty() || ZEK::Unit(unit).baseId() == ZEK::Unit(expected).baseId();
				const std::string error = lineError(keyword + " = 1 " + unit);
				SCOPED_TRACE(unit);
				if (own) {
					EXPECT_EQ(error, "");
				}
				else {
					EXPECT_NE(error.find("Invalid unit '" + std::string(unit) + "' of parameter '" + keyword + "'"),
							  std::string::npos) << error;
					++refused;
				}
			}
		}
	}
	EXPECT_GT(refused, 100);
}
