#include <PORA/KeywordList.h>
#include <PORA/Material.h>

#include <ZEK/Exception.h>
#include <ZEK/Path.h>
#include <ZEK/Unit.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <ZEK/UnitList.h>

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
	// keyword prefix -> unit of its quantity ("-" for dimensionless parameters, which take no unit of a quantity)
	const std::map<std::string, std::string> QUANTITY = {
		{ "RHO", "kg/m3" }, { "CE", "J/kgK" }, { "THETA", "m3/m3" }, { "LAMBDA", "W/mK" }, { "AW", "kg/m2s05" },
		{ "MEW", "-" }, { "SD", "m" }, { "KLEFF", "s" }, { "DLEFF", "m2/s" }, { "KG", "s" },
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
			EXPECT_EQ(lineError(keyword + " = 1 " + expected), "");
			for (const char * unit : SAMPLE_UNITS) {
				const bool own = ZEK::Unit(unit).baseId() == ZEK::Unit(expected).baseId();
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


// Every base parameter of the three lists (storage, transport, mechanical) in a unit of every
// quantity the unit list knows: its own quantity's units and the unit-less forms ("-", "---",
// "undefined") are read, every other unit is refused naming it, the parameter and the file.
// MEW is a plain factor: "10 %" or "10 mm" would have become 0.1 or 0.01.
TEST(MaterialParameterUnits, EveryParameterInEveryQuantity) {
	struct Group {
		const char *	enumType;
		// keyword prefix -> units of its quantity (a thermal expansion comes in two unit groups)
		std::map<std::string, std::vector<std::string> > quantities;
	};
	const Group GROUPS[] = {
		{ "Material::ParaStorage", { { "RHO", { "kg/m3" } }, { "CE", { "J/kgK" } }, { "THETA", { "m3/m3" } } } },
		{ "Material::ParaTransport", { { "LAMBDA", { "W/mK" } }, { "AW", { "kg/m2s05" } }, { "MEW", {} },
									   { "SD", { "m" } }, { "KLEFF", { "s" } }, { "DLEFF", { "m2/s" } },
									   { "KG", { "s" } } } },
		{ "Material::ParaMechanical", { { "ALPHA", { "1/K", "mm/mK" } }, { "BETA_THETA_L", { "m3m/m3m" } },
										{ "BETA_THETA_L2", { "m3/m3" } } } },
	};
	std::vector<std::string> units;
	for (const ZEK::UnitData * u : ZEK::UnitList::instance())
		if (u->m_id == u->m_baseUnit)
			units.push_back(u->m_name);
	for (const char * u : { "%", "1/8", "mm", "Vol%", "g/cm3", "m/mK", "mm/m" })
		units.push_back(u);

	int refused = 0;
	for (const Group & g : GROUPS) {
		for (int i = 0; i <= KeywordList::MaxIndex(g.enumType); ++i) {
			const std::string keyword = KeywordList::Keyword(g.enumType, i);
			// the longest prefix names the quantity (BETA_THETA_L2 is no BETA_THETA_L)
			const std::vector<std::string> * own = nullptr;
			std::size_t length = 0;
			for (const auto & q : g.quantities) {
				if (keyword.rfind(q.first, 0) == 0 && q.first.size() >= length) {
					own = &q.second;
					length = q.first.size();
				}
			}
			ASSERT_NE(own, nullptr) << "no quantity known for " << keyword;
			SCOPED_TRACE(keyword);
			for (const std::string & unit : units) {
				SCOPED_TRACE(unit);
				bool taken = unit == "-" || unit == "---" || unit == "undefined";
				for (const std::string & o : *own)
					taken = taken || ZEK::Unit(o).baseId() == ZEK::Unit(unit).baseId();
				const std::string error = lineError(keyword + " = 0.5 " + unit);	// within every quantity's range
				if (taken) {
					EXPECT_EQ(error, "");
				}
				else {
					EXPECT_NE(error.find("Invalid unit '" + unit + "' of parameter '" + keyword + "'"), std::string::npos)
						<< error;
					++refused;
				}
			}
		}
	}
	EXPECT_GT(refused, 36 * 60);

	// a refused line leaves the parameter as it was
	Material m;
	m.readASCIIParameterFromLine("MEW = 8 -");
	EXPECT_THROW(m.readASCIIParameterFromLine("MEW = 800 %"), ZEK::Exception);
	EXPECT_DOUBLE_EQ(m.m_paraTransport[Material::MP_MEW].value, 8);
}


// Read from a file, the refusal names the file too.
TEST(MaterialParameterUnits, RefusalNamesTheFile) {
	const std::string dir = ::testing::TempDir();
	const std::string file = dir + "/mew_units_201.m6";
	{
		std::ofstream out(file);
		out << "K6MAPQX! 006.000\n\n[IDENTIFICATION]\n  NAME = en:Test\n\n[STORAGE_BASE_PARAMETERS]\n"
			   "  RHO = 1000 kg/m3\n\n[TRANSPORT_BASE_PARAMETERS]\n  MEW_V = 20 Pa\n";
	}
	Material m;
	std::string error;
	try {
		m.read(ZEK::Path(file));
	}
	catch (ZEK::Exception & ex) {
		for (const std::string & s : KorvinaTest::messages(ex))
			error += s + "\n";
	}
	EXPECT_NE(error.find("Invalid unit 'Pa' of parameter 'MEW_V': the parameter is dimensionless"), std::string::npos)
		<< error;
	EXPECT_NE(error.find("mew_units_201.m6"), std::string::npos) << error;
}
