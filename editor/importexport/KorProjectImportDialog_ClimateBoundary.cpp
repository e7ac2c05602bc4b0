// Climate and boundary conditions of a version-5 project, and the schedules made from the
// switching times of boundary and field conditions.
#include "KorProjectImportDialog.h"

#include <ZEK/StringUtils.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/PhysicalRange.h>

#include "KorProjectImportRecords.h"

namespace {

typedef KORVINA::ClimateCond CC;
typedef KORVINA::BoundaryCond BC;

/*! Version-5 keywords of the climate quantities that boundary and field conditions refer to. */
const KeywordTable & climateReferences() {
	// The values serve as positions in the reference array that readClimateReferences fills, so
	// each keyword here needs a quantity of its own: of two keywords sharing one, the later in
	// table order would overwrite the other. Being a local static, the table is built at the first
	// call, so climateTypes() can copy it whatever the order of static initialisation.
	static const KeywordTable TABLE = {
		{ "TEMPER", CC::CT_Temperature }, { "RELHUM", CC::CT_RelativeHumidity },
		{ "VAPPRESS", CC::CT_VaporPressure }, { "GASPRESS", CC::CT_GasPressure },
		{ "NORRAIN", CC::CT_RainFluxNormal }, { "HORRAIN", CC::CT_RainFluxHorizontal },
		{ "WINDDIR", CC::CT_WindDirection }, { "WINDVEL", CC::CT_WindVelocity },
		{ "SHWRAD", CC::CT_SWRadiationImposed }, { "LOWRAD", CC::CT_LWRadiationFlux },
		{ "SKYEMISS", CC::CT_LWRadiationSkyEmission }, { "GRNDEMISS", CC::CT_LWRadiationGroundEmission },
		{ "PREHEAD", CC::CT_PressureHead }, { "WATFLUXDENS", CC::CT_WaterFlux },
		{ "HEATFLUXDENS", CC::CT_HeatFlux }, { "VOCDENSG", CC::CT_VOCDensity },
		{ "WATSOURCE", CC::CT_WaterSource }, { "ENESOURCE", CC::CT_EnergySource },
		{ "VOCSOURCE", CC::CT_VOCSource }, { "VOLFLUIDFLUX", CC::CT_FluidFlowRate },
		{ "PERCENTAGE", CC::CT_Percentage },
	};
	return TABLE;
}

// Keywords accepted as TYPE of a climate condition: the reference keywords plus those that name a
// climate but are not read as references.
const KeywordTable & climateTypes() {
	static const KeywordTable TABLE = [] {
		KeywordTable t = climateReferences();
		t["DIRRAD"] = CC::CT_SWRadiationDirect;
		t["DIFRAD"] = CC::CT_SWRadiationDiffuse;
		t["CLOUDCOV"] = CC::CT_CloudCoverage;
		t["SKYTEMP"] = CC::CT_SkyTemperature;
		// A second spelling for a quantity already in the table: WATFLUXDENS gives CT_WaterFlux
		// too, as VOLFLUIDFLUX and AIRFLOWRATE both give CT_FluidFlowRate. Such a doublet does no
		// harm here, where the table is only searched by keyword, but it would in
		// climateReferences().
		t["MASSFLUXDENS"] = CC::CT_WaterFlux;
		t["AIRFLOWRATE"] = CC::CT_FluidFlowRate;
		t["AIRCHANGERATE"] = CC::CT_FluidChangeRate;
		return t;
	}();
	return TABLE;
}

const KeywordTable & climateKinds() {
	static const KeywordTable TABLE = {
		{ "CONSTANT", CC::CK_Constant }, { "SINUS", CC::CK_Sinus }, { "2SINUS", CC::CK_DoubleSinus },
		{ "DATLINEAR", CC::CK_TabulatedData },
	};
	return TABLE;
}

// The values are positions in the m_para array of a climate condition. The same table drives
// reading and range check, so a parameter added here takes part in both.
const KeywordTable & climateParameters() {
	static const KeywordTable TABLE = {
		{ "CONSTVALUE", CC::CP_ConstantValue }, { "MEANVALUE", CC::CP_MeanValue },
		{ "AMPLITUDE1", CC::CP_Amplitude1 }, { "OSCPERIOD1", CC::CP_OscPeriod1 },
		{ "PHASESHIFT1", CC::CP_PhaseShift1 }, { "AMPLITUDE2", CC::CP_Amplitude2 },
		{ "OSCPERIOD2", CC::CP_OscPeriod2 }, { "PHASESHIFT2", CC::CP_PhaseShift2 },
		{ "SHIFTVALUE", CC::CP_ShiftValue },
	};
	return TABLE;
}

// SHWRAD and LOWRAD stand here as values of the TYPE keyword; in climateReferences() the same
// words are keywords of their own, whose value names a climate condition. The two tables must
// therefore stay separate.
const KeywordTable & boundaryTypes() {
	static const KeywordTable TABLE = {
		{ "HEATCOND", BC::BT_HeatConduction }, { "VAPDIFF", BC::BT_VaporDiffusion },
		{ "RAIN", BC::BT_WindDrivenRain }, { "SHWRAD", BC::BT_ShortWaveRadiation },
		{ "LOWRAD", BC::BT_LongWaveRadiation }, { "WATCONTC", BC::BT_WaterContact },
		{ "AIRPRESS", BC::BT_AirConvection }, { "SOLCONTC", BC::BT_SolutionContact },
	};
	return TABLE;
}

const KeywordTable & boundaryKinds() {
	static const KeywordTable TABLE = {
		{ "SURFVAL", BC::BK_SurfaceValue }, { "IMPFLUX", BC::BK_ImposedFlux }, { "EXCHANGE", BC::BK_Exchange },
		{ "EXCHANGE_VEL", BC::BK_ExchangeVelocity }, { "STDRAIN", BC::BK_StandardRainModel },
		{ "SUNRADM", BC::BK_StandardRadiationModel }, { "LRADCOMP", BC::BK_LongWaveComponents },
	};
	return TABLE;
}

const KeywordTable & boundaryParameters() {
	static const KeywordTable TABLE = {
		{ "EXCOEFF", BC::BP_ExchangeCoefficient }, { "EXCH_SLOPE", BC::BP_ExchangeSlope },
		{ "EXCH_EXP", BC::BP_ExchangeExponent }, { "EXPCOEFF", BC::BP_ExposureCoefficient },
		{ "MINRTEMP", BC::BP_MinRainTemperature }, { "SURABSOR", BC::BP_SurfaceAbsorptionCoefficient },
		{ "SUREMISS", BC::BP_SurfaceEmissionCoefficient }, { "BP_SD_VALUE", BC::BP_SDValue },
	};
	return TABLE;
}

typedef KORVINA::PhysicalRange PR;

/*! The quantity whose range a boundary-condition parameter must hold for its type, or
	NUM_Quantity for a parameter without one. */
PR::Quantity boundaryRange(BC::condition_t type, int parameter) {
	switch (parameter) {
		case BC::BP_ExchangeCoefficient :
			// The same keyword EXCOEFF has a different meaning per type: with HEATCOND it is held
			// to the heat transfer range, with VAPDIFF to the vapor transfer range, and with RAIN,
			// for instance, it gets NUM_Quantity and stays unchecked.
			return type == BC::BT_HeatConduction ? PR::HeatTransferCoefficient
				: type == BC::BT_VaporDiffusion ? PR::VaporTransferCoefficient : PR::NUM_Quantity;
		case BC::BP_SurfaceAbsorptionCoefficient :
		case BC::BP_SurfaceEmissionCoefficient :
			return PR::SurfaceCoefficient;
		case BC::BP_SDValue :
			return PR::SdValue;
		case BC::BP_MinRainTemperature :
			return PR::Temperature;
		default :
			return PR::NUM_Quantity;
	}
}

/*! The quantity whose range a climate-condition parameter (a value of the climate, not an
	amplitude or a period) must hold for the condition's quantity, or NUM_Quantity. */
PR::Quantity climateRange(CC::condition_t type, int parameter) {
	// An amplitude is a difference, not a climate value, so the range of the quantity does not
	// apply to it. For a SINUS temperature with mean 10 and amplitude 5, just the 10 is checked;
	// the extremes 5 and 15 are not computed.
	if (parameter != CC::CP_ConstantValue && parameter != CC::CP_MeanValue)
		return PR::NUM_Quantity;
	switch (type) {
		case CC::CT_Temperature :
		case CC::CT_SkyTemperature :			return PR::Temperature;
		case CC::CT_RelativeHumidity :			return PR::RelativeHumidity;
		case CC::CT_VaporPressure :				return PR::VaporPressure;
		case CC::CT_GasPressure :				return PR::GasPressure;
		case CC::CT_WindVelocity :				return PR::WindVelocity;
		case CC::CT_SWRadiationImposed :
		case CC::CT_SWRadiationDirect :
		case CC::CT_SWRadiationDiffuse :		return PR::ShortWaveRadiation;
		case CC::CT_LWRadiationFlux :
		case CC::CT_LWRadiationSkyEmission :
		case CC::CT_LWRadiationGroundEmission :	return PR::LongWaveRadiation;
		case CC::CT_CloudCoverage :				return PR::CloudCover;
		case CC::CT_HeatTransferCoefficient :	return PR::HeatTransferCoefficient;
		// Quantities such as rain fluxes, wind direction or pressure head end here, and
		// rejectOutOfRange then leaves their values as they were read.
		default :								return PR::NUM_Quantity;
	}
}

/*! The table's index of the value, or -1. */
int lookUp(const KeywordTable & table, const std::string & value) {
	// Uses find instead of the index operator, which would insert unknown keywords. An empty value
	// is in none of the tables and gives -1 as well, so callers handle an empty and an unknown
	// TYPE or KIND alike.
	const auto it = table.find(value);
	return it == table.end() ? -1 : it->second;
}

} // namespace


// The array must have room for every quantity index in climateReferences(); nothing is checked
// here. Elements without a value in the block keep their content. A reference is stored as a plain
// name, without looking whether such a climate condition exists.
void KorProjectImportDialog::readClimateReferences(const std::vector<std::string> & block, std::string * references) {
	for (const auto & entry : climateReferences()) {
		const std::string value = keywordValue(block, entry.first);
		if (!value.empty())
			references[entry.second] = value;
	}
}


void KorProjectImportDialog::importClimateConditions(const std::vector<std::string> & lines) {
	std::vector<std::vector<std::string> > blocks;
	explodeBlocks(lines, "CLIMATE_COND", blocks);
	for (const std::vector<std::string> & block : blocks) {
		CC cc;
		cc.m_name = keywordValue(block, "NAME");
		const std::string type = keywordValue(block, "TYPE");
		const int typeIndex = lookUp(climateTypes(), type);
		if (typeIndex < 0) {
			// The arg call with several strings replaces all markers in one pass. Chained single
			// calls would go wrong if a name from the file itself contained text like %2.
			appendError(tr("Invalid or unrecognized type '%2' in climate condition definition '%1', skipped")
				.arg(html(cc.m_name), html(type)));
			// Skipping leaves no trace in the project, as the condition is appended only at the
			// end of the loop body.
			continue;
		}
		cc.m_type = static_cast<CC::condition_t>(typeIndex);
		const std::string kind = keywordValue(block, "KIND");
		const int kindIndex = lookUp(climateKinds(), kind);
		if (kindIndex < 0) {
			appendError(tr("Invalid or unrecognized kind '%2' in climate condition definition '%1', skipped")
				.arg(html(cc.m_name), html(kind)));
			continue;
		}
		cc.m_kind = static_cast<CC::kind_t>(kindIndex);
		reportRejectedParameters(readParameters(block, climateParameters(), "ClimateCond::para_t", cc.m_para),
			tr("climate condition definition"), cc.m_name);
		// Has to follow both the assignment of m_type, which selects the range, and
		// readParameters, which fills the values to be checked.
		rejectOutOfRange(block, climateParameters(), cc.m_para, [&cc](int parameter) {
			return climateRange(cc.m_type, parameter); }, tr("climate condition definition"), cc.m_name);

		const std::string fileName = keywordValue(block, "FILENAME");
		if (!fileName.empty()) {
			ZEK::Path path(fileName);
			if (path.hasPlaceholder()) {
				static const std::map<std::string, std::string> PLACEHOLDERS = {
					{ "CLIMATE_DIR", "${Climate Database}" },
					{ "USER_CLIMATE_DIR", "${User Climate Database}" },
					{ "PROJECT_DIR", "${Project Directory}" },
				};
				const std::string name = path.placeholderName();
				const auto it = PLACEHOLDERS.find(name);
				// Only the placeholder is exchanged and the rest of the path stays:
				// $(CLIMATE_DIR)/a.dat becomes ${Climate Database}/a.dat. A path with an unknown
				// placeholder is taken over unchanged.
				if (it != PLACEHOLDERS.end())
					path = ZEK::Path(ZEK::replaceSubstring(path.str(), "$(" + name + ")", it->second, ZEK::RM_All));
			}
			cc.m_filename = path;
		}

		const char * const FLAGS = "ClimateCond::flag_t";
		// A flag is set only when the file departs from the default in the way tested: "no" for
		// the first two, "yes" for EXTEND_DATA. Any other text, or an empty value, leaves the flag
		// as the constructor of the condition made it.
		if (keywordValue(block, "CYCLIC_DATA") == "no")
			cc.m_flag[CC::CF_Cyclic].set(KORVINA::KeywordList::Keyword(FLAGS, CC::CF_Cyclic), false);
		if (keywordValue(block, "USE_INTERPOLATION") == "no")
			cc.m_flag[CC::CF_UseInterpolation].set(KORVINA::KeywordList::Keyword(FLAGS, CC::CF_UseInterpolation), false);
		if (keywordValue(block, "EXTEND_DATA") == "yes")
			cc.m_flag[CC::CF_ExtendData].set(KORVINA::KeywordList::Keyword(FLAGS, CC::CF_ExtendData), true);
		m_project.m_conditions.m_climateConditions.push_back(cc);
	}
}


// Fills the project's boundary conditions and, alongside, the wall map, which the caller owns.
// Skipped conditions leave no entry in either.
void KorProjectImportDialog::importBoundaryConditions(const std::vector<std::string> & lines, WallMap & walls) {
	std::vector<std::vector<std::string> > blocks;
	explodeBlocks(lines, "BOUND_COND", blocks);
	for (const std::vector<std::string> & block : blocks) {
		BC bc;
		bc.m_name = keywordValue(block, "NAME");
		const std::string type = keywordValue(block, "TYPE");
		const int typeIndex = lookUp(boundaryTypes(), type);
		if (typeIndex < 0) {
			appendError(tr("Invalid or unrecognized type '%2' in boundary condition definition '%1', skipped")
				.arg(html(bc.m_name), html(type)));
			continue;
		}
		bc.m_type = static_cast<BC::condition_t>(typeIndex);
		const std::string kind = keywordValue(block, "KIND");
		const int kindIndex = lookUp(boundaryKinds(), kind);
		if (kindIndex < 0) {
			appendError(tr("Invalid or unrecognized kind '%2' in boundary condition definition '%1', skipped")
				.arg(html(bc.m_name), html(kind)));
			continue;
		}
		bc.m_kind = static_cast<BC::kind_t>(kindIndex);
		reportRejectedParameters(readParameters(block, boundaryParameters(), "BoundaryCond::para_t", bc.m_para),
			tr("boundary condition definition"), bc.m_name);
		// The lambda reads bc.m_type at the time of the call, so the type must be set before this
		// line.
		rejectOutOfRange(block, boundaryParameters(), bc.m_para, [&bc](int parameter) {
			return boundaryRange(bc.m_type, parameter); }, tr("boundary condition definition"), bc.m_name);
		readClimateReferences(block, bc.m_ccReferences);

		if (keywordValue(block, "BF_USE_VAPOR_PRESSURE") == "yes")
			bc.m_flag[BC::BF_UseVaporPressure].set(
				KORVINA::KeywordList::Keyword("BoundaryCond::flag_t", BC::BF_UseVaporPressure), true);

		const std::string startTime = keywordValue(block, "START_TIME");
		const std::string endTime = keywordValue(block, "END_TIME");
		// A schedule needs both times; with one of them empty the condition stays without a
		// schedule name.
		if (!startTime.empty() && !endTime.empty()) {
			ZEK::Parameter start, end;
			// The names given here matter beyond display: a parameter with an empty name counts as
			// not set, and createSchedule compares only intervals whose two parameters have names.
			// If either text fails, one error line covers both, and the condition itself is still
			// stored.
			if (setFiniteParameter(start, "Start", startTime) && setFiniteParameter(end, "End", endTime))
				bc.m_scheduleName = createSchedule(start, end);
			else
				appendError(tr("Invalid START_TIME or END_TIME parameters in boundary condition definition '%1', "
					"skipped").arg(html(bc.m_name)));
		}

		// The map is keyed by condition name, so of several conditions with the same name the last
		// one with a wall determines the entry. A condition without WALLDATA gets no entry rather
		// than an empty one.
		const std::string wall = keywordValue(block, "WALLDATA");
		if (!wall.empty())
			walls[bc.m_name] = wall;
		m_project.m_conditions.m_boundaryConditions.push_back(bc);
	}
}


void KorProjectImportDialog::reportRejectedParameters(const std::vector<RejectedParameter> & rejected,
	const QString & definition, const std::string & name)
{
	// An empty list logs nothing, so callers pass on the result of readParameters without testing
	// it.
	for (const RejectedParameter & r : rejected)
		appendError(tr("Invalid value '%2' of parameter '%1' in %3 '%4', parameter skipped")
			.arg(html(r.m_keyword), html(r.m_value), definition, html(name)));
}


// The template body is in this source file, so a call from another one would not link without an
// explicit instantiation for its range function.
template <typename RangeOf>
void KorProjectImportDialog::rejectOutOfRange(const std::vector<std::string> & block, const KeywordTable & table,
	ZEK::Parameter * parameters, const RangeOf & rangeOf, const QString & definition, const std::string & name)
{
	for (const auto & entry : table) {
		ZEK::Parameter & p = parameters[entry.second];
		const PR::Quantity quantity = rangeOf(entry.second);
		// Skips parameters that are not set, whose value would be meaningless, and those for which
		// the range function knows no quantity.
		if (p.name.empty() || quantity == PR::NUM_Quantity)
			continue;
		const std::string problem = physicalRangeProblem(quantity, p);
		if (problem.empty())
			continue;
		// The line quotes the text from the block, so the user sees the value as written in the
		// file and not as it was parsed.
		appendError(tr("Invalid value '%2' of parameter '%1' in %3 '%4', parameter skipped")
			.arg(html(entry.first), html(keywordValue(block, entry.first)), definition, html(name))
			+ ": " + tr("the value is %1").arg(html(problem)));
		// Assigning a fresh parameter clears the name too, which turns it back into one that is
		// not set.
		p = ZEK::Parameter();
	}
}


// Conditions with the same switching times share one schedule: the first call with a pair of times
// creates it, and a later call with the same pair returns its name without another log line.
std::string KorProjectImportDialog::createSchedule(const ZEK::Parameter & start, const ZEK::Parameter & end) {
	for (const KORVINA::Schedule & s : m_project.m_conditions.m_schedules) {
		// Besides excluding schedules with several intervals, this keeps front() from being called
		// on an empty list.
		if (s.m_intervals.size() != 1)
			continue;
		const KORVINA::Interval & iv = s.m_intervals.front();
		const ZEK::Parameter & ivStart = iv.m_para[KORVINA::Interval::IP_START];
		const ZEK::Parameter & ivEnd = iv.m_para[KORVINA::Interval::IP_END];
		// The name test comes first because a parameter that is not set still has a value, which
		// could equal the wanted time by chance. Times are compared exactly, without tolerance.
		if (!ivStart.name.empty() && !ivEnd.name.empty() && ivStart.value == start.value && ivEnd.value == end.value)
			return s.m_name;
	}
	const std::string name = "On-off " + start.toString(true) + "-" + end.toString(true);
	appendInfo(tr("Creating SCHEDULE: %1").arg(html(name)));
	KORVINA::Interval interval;
	interval.m_para[KORVINA::Interval::IP_START] = start;
	interval.m_para[KORVINA::Interval::IP_END] = end;
	KORVINA::Schedule schedule;
	schedule.m_name = name;
	schedule.m_enabled = true;
	schedule.m_intervals.push_back(interval);
	m_project.m_conditions.m_schedules.push_back(schedule);
	return name;
}
