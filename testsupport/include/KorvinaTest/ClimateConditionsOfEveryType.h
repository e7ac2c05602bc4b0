#ifndef KorvinaTest_ClimateConditionsOfEveryTypeH
#define KorvinaTest_ClimateConditionsOfEveryTypeH

#include <string>
#include <vector>

#include <KORVINA/ClimateCond.h>
#include <KORVINA/KeywordList.h>
#include <ZEK/Unit.h>

namespace KorvinaTest {

/*! The name of the climate condition of the type that climateConditionsOfEveryType() makes. */
inline std::string climateConditionName(int type) {
	return std::string("cc") + KORVINA::KeywordList::Keyword("ClimateCond::condition_t", type);
}

/*! One constant climate condition of every type, named by climateConditionName(), of value 1 in
	the type's unit: a project a record of any kind can reference. */
inline std::vector<KORVINA::ClimateCond> climateConditionsOfEveryType() {
	std::vector<KORVINA::ClimateCond> conditions;
	for (int t = 0; t < KORVINA::ClimateCond::NUM_CT; ++t) {
		KORVINA::ClimateCond cc;
		cc.m_type = static_cast<KORVINA::ClimateCond::condition_t>(t);
		cc.m_name = climateConditionName(t);
		cc.m_kind = KORVINA::ClimateCond::CK_Constant;
		const std::string unit = KORVINA::KeywordList::Unit("ClimateCond::condition_t", t);
		cc.m_para[KORVINA::ClimateCond::CP_ConstantValue].set("ConstantValue", 1, ZEK::Unit(unit.empty() ? "-" : unit));
		conditions.push_back(cc);
	}
	return conditions;
}

} // namespace KorvinaTest

#endif // KorvinaTest_ClimateConditionsOfEveryTypeH
