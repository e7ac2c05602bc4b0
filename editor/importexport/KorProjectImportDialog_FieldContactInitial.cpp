// Field, contact and initial conditions of a version-5 project.
#include "KorProjectImportDialog.h"

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/LinearSpline.h>
#include <ZEK/StringUtils.h>

#include <KORVINA/KeywordList.h>

#include "KorProjectImportRecords.h"

namespace {

// Turns the FIELD_COND, CONTACT_COND and INIT_COND blocks of the old project text into condition
// objects appended to m_project.m_conditions. The import methods share one path: split the lines
// into blocks, read name and type, translate the type through a keyword table, fill in the
// optional parts and append the object. An unknown type drops the whole block, because the object
// is appended only at the end of the loop body. A fault reported after that point costs only the
// faulty part, and the condition still reaches the project.
typedef KORVINA::FieldCond FC;
typedef KORVINA::ContactCond CT;
typedef KORVINA::InitialCond IC;

/*! The table's index of the value, or -1. */
int lookUp(const KeywordTable & table, const std::string & value) {
	// Callers must test the result for being negative before casting it to an enum, since -1
	// stands for no enumerator.
	const auto it = table.find(value);
	return it == table.end() ? -1 : it->second;
}

const KeywordTable & fieldTypes() {
	// A local static is built at the first call and then lives on, so the returned reference stays
	// valid. The other tables here work the same way.
	static const KeywordTable TABLE = {
		{ "ENESOURCE", FC::FT_EnergySource }, { "WATSOURCE", FC::FT_WaterSource },
		{ "LW_RADIATION", FC::FT_LongWaveRadiation }, { "AIRCHANGE", FC::FT_AirChange },
		{ "CONVECTIVE_SOURCE", FC::FT_ConvectiveSource }, { "MEDIAFLOW", FC::FT_GroundWaterFlow },
	};
	return TABLE;
}

const KeywordTable & fieldParameters() {
	static const KeywordTable TABLE = {
		{ "LEFT_EMISS_COEFF", FC::FP_LeftEmissionCoefficient }, { "RIGHT_EMISS_COEFF", FC::FP_RightEmissionCoefficient },
		{ "TOP_EMISS_COEFF", FC::FP_TopEmissionCoefficient }, { "BOTTOM_EMISS_COEFF", FC::FP_BottomEmissionCoefficient },
		{ "MAX_WATCONT", FC::FP_MaxWaterContent }, { "MIN_WATCONT", FC::FP_MinWaterContent },
	};
	return TABLE;
}

// This table is walked through rather than searched: importFieldConditions() looks in the block
// for each keyword listed, so a new entry is enough to import a further flag.
const KeywordTable & fieldFlags() {
	static const KeywordTable TABLE = {
		{ "USE_FLOWRATE", FC::FF_UseFlowRate }, { "LW_RADIATION_X", FC::FF_LongWaveRadiationX },
		{ "LW_RADIATION_Y", FC::FF_LongWaveRadiationY }, { "USE_SOURCE", FC::FF_UseSource },
	};
	return TABLE;
}

// The two AIR_MAT types both become CT_AirMaterialBoundary, so after the import only the
// parameters can tell them apart.
const KeywordTable & contactTypes() {
	static const KeywordTable TABLE = {
		{ "AIR_MAT_HEATCOND", CT::CT_AirMaterialBoundary }, { "AIR_MAT_VAPDIFF", CT::CT_AirMaterialBoundary },
		{ "FOIL", CT::CT_Foil }, { "FOIL_ADAPTIVE", CT::CT_FoilAdaptive },
		{ "ADDITIONAL_RESISTANCE", CT::CT_AdditionalResistance },
	};
	return TABLE;
}

const KeywordTable & contactKinds() {
	static const KeywordTable TABLE = {
		{ "EXCHANGE", CT::CK_Exchange }, { "EXCHANGE_VEL", CT::CK_ExchangeVelocityDependent },
		{ "DIRECTION_DEPENDENT", CT::CK_DirectionDependent }, { "DIRECTION_INDEPENDENT", CT::CK_DirectionIndependent },
	};
	return TABLE;
}

const KeywordTable & contactParameters() {
	static const KeywordTable TABLE = {
		{ "HEATCONDRES", CT::CP_HeatConductionResistance }, { "VAPDIFFRES", CT::CP_VaporDiffusionSD },
		{ "WATCONDRES", CT::CP_WaterConductionResistance }, { "AIRCONVRES", CT::CP_AirConvectionResistance },
		{ "SALDIFFRES", CT::CP_SaltDiffusionResistance }, { "EXCOEFF", CT::CP_HeatExchangeCoefficient },
		{ "EXCH_SLOPE", CT::CP_HeatExchangeSlope }, { "EXCH_EXP", CT::CP_HeatExchangeExponent },
		{ "WEIGHT_FACTOR_POS", CT::CP_WEIGHT_FACTOR_POS }, { "WEIGHT_FACTOR_NEG", CT::CP_WEIGHT_FACTOR_NEG },
		{ "SCALING_A_POS", CT::CP_SCALING_A_POS }, { "SCALING_B_POS", CT::CP_SCALING_B_POS },
		{ "SCALING_C_POS", CT::CP_SCALING_C_POS }, { "SCALING_A_NEG", CT::CP_SCALING_A_NEG },
		{ "SCALING_B_NEG", CT::CP_SCALING_B_NEG }, { "SCALING_C_NEG", CT::CP_SCALING_C_NEG },
	};
	return TABLE;
}

// The enum values found here serve as indexes into m_sdFunctions.
const KeywordTable & contactFunctions() {
	static const KeywordTable TABLE = { { "sd+(rh)", CT::FT_SdPositive }, { "sd-(rh)", CT::FT_SdNegative } };
	return TABLE;
}

const KeywordTable & initialTypes() {
	static const KeywordTable TABLE = {
		{ "TEMPER", IC::IT_Temperature }, { "MSTCONT", IC::IT_MoistureContent }, { "MSTMASS", IC::IT_MoistureMass },
		{ "MSTMASSBYMASS", IC::IT_MoistureMassByMass }, { "RELHUM", IC::IT_RelativeHumidity },
		{ "CAPPRESS", IC::IT_CapillaryPressure }, { "VOCMASS", IC::IT_VOCMass }, { "SOLMASS", IC::IT_SolutionMass },
		{ "SOLCONT", IC::IT_SolutionContent }, { "SALTMASS", IC::IT_SaltMass },
	};
	return TABLE;
}

} // namespace


void KorProjectImportDialog::importFieldConditions(const std::vector<std::string> & lines) {
	std::vector<std::vector<std::string> > blocks;
	explodeBlocks(lines, "FIELD_COND", blocks);
	for (const std::vector<std::string> & block : blocks) {
		FC fc;
		fc.m_name = keywordValue(block, "NAME");
		const std::string type = keywordValue(block, "TYPE");
		const int typeIndex = lookUp(fieldTypes(), type);
		if (typeIndex < 0) {
			appendError(tr("Invalid or unrecognized type '%2' in field condition definition '%1', skipped")
				.arg(html(fc.m_name), html(type)));
			// Leaves before push_back(), so the project gets no condition without a known type.
			continue;
		}
		fc.m_type = static_cast<FC::condition_t>(typeIndex);
		// Accepted parameters land in fc.m_para; the rejected ones come back as the return value
		// and go straight into the report.
		reportRejectedParameters(readParameters(block, fieldParameters(), "FieldCond::para_t", fc.m_para),
			tr("field condition definition"), fc.m_name);
		readClimateReferences(block, fc.m_ccReferences);

		const std::string flowDirection = keywordValue(block, "FLOW_DIRECTION");
		if (!flowDirection.empty()) {
			try {
				// A 2 is stored as 3 and a 3 as 2, while a 1 stays 1. The second test must remain
				// an "else if": as a separate "if" it would turn the fresh 3 back into 2.
				int direction = ZEK::string2val<int>(flowDirection);
				// version 5 numbered "to top" and "to bottom" the other way round
				if (direction == 2)
					direction = 3;
				else if (direction == 3)
					direction = 2;
				fc.m_intPara[FC::FI_FlowDirection].set(
					KORVINA::KeywordList::Keyword("FieldCond::intpara_t", FC::FI_FlowDirection), direction);
			}
			catch (ZEK::Exception &) {
				// The conversion threw before set() was reached, so the flow direction stays unset
				// and the condition is imported without it.
				appendError(tr("Invalid FLOW_DIRECTION parameter in field condition definition '%1'.")
					.arg(html(fc.m_name)));
			}
		}

		for (const auto & entry : fieldFlags()) {
			const std::string value = keywordValue(block, entry.first);
			// A flag whose keyword is absent stays unset, which is not the same as being set to
			// false.
			if (!value.empty())
				fc.m_flag[entry.second].set(KORVINA::KeywordList::Keyword("FieldCond::flag_t", entry.second), value);
		}

		const std::string startTime = keywordValue(block, "START_TIME");
		const std::string endTime = keywordValue(block, "END_TIME");
		// A schedule needs both ends; one time alone creates none.
		if (!startTime.empty() && !endTime.empty()) {
			ZEK::Parameter start, end;
			// The schedule is created only once both times have been read as finite values. The
			// condition keeps just its name. If either time fails, the condition is still
			// appended, with no schedule assigned.
			if (setFiniteParameter(start, "Start", startTime) && setFiniteParameter(end, "End", endTime))
				fc.m_scheduleName = createSchedule(start, end);
			else
				appendError(tr("Invalid START_TIME or END_TIME parameters in field condition definition '%1', skipped")
					.arg(html(fc.m_name)));
		}
		m_project.m_conditions.m_fieldConditions.push_back(fc);
	}
}


void KorProjectImportDialog::importContactConditions(const std::vector<std::string> & lines) {
	std::vector<std::vector<std::string> > blocks;
	explodeBlocks(lines, "CONTACT_COND", blocks);
	for (const std::vector<std::string> & block : blocks) {
		CT cc;
		cc.m_name = keywordValue(block, "NAME");
		const std::string type = keywordValue(block, "TYPE");
		const int typeIndex = lookUp(contactTypes(), type);
		if (typeIndex < 0) {
			appendError(tr("Invalid or unrecognized type '%2' in contact condition definition '%1', skipped")
				.arg(html(cc.m_name), html(type)));
			continue;
		}
		cc.m_type = static_cast<CT::condition_t>(typeIndex);
		// A missing or unknown KIND gives -1 and is no error: the kind then stays as the
		// constructor of the condition left it.
		const int kindIndex = lookUp(contactKinds(), keywordValue(block, "KIND"));
		if (kindIndex >= 0)
			cc.m_kind = static_cast<CT::kind_t>(kindIndex);
		reportRejectedParameters(readParameters(block, contactParameters(), "ContactCond::para_t", cc.m_para),
			tr("contact condition definition"), cc.m_name);
		cc.m_foilName = keywordValue(block, "FOIL_NAME");
		// Any value other than "yes", in upper or lower case, leaves the flag untouched.
		if (ZEK::equalNoCase(keywordValue(block, "SD_POSITIVE_DIRECTION"), "yes"))
			cc.m_flag[CT::CF_SDPositiveDirection].set(
				KORVINA::KeywordList::Keyword("ContactCond::flag_t", CT::CF_SDPositiveDirection), true);

		// a function is its FUNCTION line and the two lines of x and y values after it
		for (std::size_t i = 0; i < block.size(); ) {
			// Only the first eight characters are compared, so the rest of the line does not
			// matter here. A shorter line simply compares unequal.
			if (ZEK::trimmed(block[i]).compare(0, 8, "FUNCTION") != 0) {
				++i;
				continue;
			}
			const std::string function = lineValue(block[i]);
			const int functionIndex = lookUp(contactFunctions(), function);
			if (functionIndex < 0) {
				appendError(tr("Invalid or unrecognized function '%2' in contact condition definition '%1', skipped")
					.arg(html(cc.m_name), html(function)));
			}
			else {
				// Covers both ways to fail, too few lines and unreadable values, so that one
				// message below serves for both.
				bool read = false;
				if (i + 2 < block.size()) {
					try {
						ZEK::LinearSpline spline;
						spline.read(block[i + 1], block[i + 2]);
						// Reached only if read() did not throw, so a half-read spline is never
						// stored. A later function of the same kind replaces the earlier one.
						cc.m_sdFunctions[functionIndex] = spline;
						read = true;
					}
					catch (ZEK::Exception &) {}
				}
				if (!read)
					appendError(tr("Error parsing function '%2' in contact condition definition '%1', skipped")
						.arg(html(cc.m_name), html(function)));
			}
			// Steps over the value lines even if the function was refused: from a FUNCTION at
			// index 4 the search goes on at index 7.
			i += 3;
		}
		m_project.m_conditions.m_contactConditions.push_back(cc);
	}
}


void KorProjectImportDialog::importInitialConditions(const std::vector<std::string> & lines) {
	std::vector<std::vector<std::string> > blocks;
	explodeBlocks(lines, "INIT_COND", blocks);
	for (const std::vector<std::string> & block : blocks) {
		IC ic;
		ic.m_name = keywordValue(block, "NAME");
		const std::string type = keywordValue(block, "TYPE");
		const int typeIndex = lookUp(initialTypes(), type);
		if (typeIndex < 0) {
			appendError(tr("Invalid or unrecognized type '%2' in initial condition definition '%1', skipped")
				.arg(html(ic.m_name), html(type)));
			continue;
		}
		ic.m_type = static_cast<IC::condition_t>(typeIndex);
		const std::string value = keywordValue(block, "VALUE");
		// An empty VALUE takes neither branch and is not reported. The range test belongs to the
		// second branch because it needs a value that was read successfully.
		if (!value.empty() && !setFiniteParameter(ic.m_value, "Value", value))
			reportRejectedParameters({ RejectedParameter{ "VALUE", value } }, tr("initial condition definition"),
				ic.m_name);
		else if (!value.empty()) {
			// a start the solver cannot calculate from
			const std::string problem = ic.m_type == IC::IT_Temperature
				? physicalRangeProblem(KORVINA::PhysicalRange::Temperature, ic.m_value)
				: ic.m_type == IC::IT_RelativeHumidity
				? physicalRangeProblem(KORVINA::PhysicalRange::RelativeHumidity, ic.m_value) : std::string();
			// Only temperature and relative humidity can get a problem text here; for the other
			// types it stays empty and the value is kept.
			if (!problem.empty()) {
				appendError(tr("Invalid value '%2' of parameter '%1' in %3 '%4', parameter skipped").arg("VALUE",
					html(value), tr("initial condition definition"), html(ic.m_name)) + ": "
					+ tr("the value is %1").arg(html(problem)));
				// The value was already stored when it was read, so it has to be cleared again.
				// The condition itself remains.
				ic.m_value = ZEK::Parameter();
			}
		}
		ic.m_reference = keywordValue(block, "REFERENCED_NAME");
		m_project.m_conditions.m_initialConditions.push_back(ic);
	}
}
