#include <KORVINA/SolverSettings.h>

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/SolverParameterRanges.h>

#include "SectionReading.h"

namespace KORVINA {

SolverSettings::SolverSettings() {
	struct Default {
		para_t		p;
		double		value;
		const char*	unit;
	};
	static const Default DEFAULTS[] = {
		{ P_MaxTimeStep,				30,		"min" },
		{ P_MinTimeStep,				1e-10,	"s" },
		{ P_InitialTimeStep,			0.01,	"s" },
		{ P_RelTol,						1e-5,	"---" },
		{ P_AbsTolEnergy,				1,		"J" },
		{ P_AbsTolMoisture,				1e-6,	"kg" },
		{ P_AbsTolAir,					1e-6,	"kg" },
		{ P_AbsTolSalt,					1e-12,	"kg" },
		{ P_AbsTolPollutant,			1e-10,	"kg" },
		{ P_IterativeSolverConvCoeff,	0.08,	"---" },
		{ P_MaxOrder,					5,		"---" },
		{ P_MaxNonlinIter,				3,		"---" },
		{ P_MaxKrylovDim,				10,		"---" },
	};
	for (const Default & d : DEFAULTS)
		m_para[d.p] = ZEK::Parameter(KeywordList::Keyword("SolverSettings::para_t", d.p), d.value, d.unit);
	for (int f = 0; f < NUM_F; ++f)
		m_flags[f].set(KeywordList::Keyword("SolverSettings::flag_t", f), true);
}


namespace {

/*! Relative tolerance of the comparisons of step sizes: a limit given in another unit does not
	convert back exactly (1 h shown in d, 0.011 h against 39.6 s). */
const double STEP_TOLERANCE = 1e-9;

/*! "'name' 12 min" as a value is quoted in the texts of the step checks. */
std::string quoted(const ZEK::Parameter & p) {
	return ZEK::MessageFormatter("'%1' %2 %3").arg(p.name).arg(p.valueText(6)).arg(p.IO_unit.name()).str();
}

/*! True for the parameters that count something (an order, iterations, dimensions, band widths):
	plain numbers, given without a unit or in "---"/"-", never in percent. */
bool isCount(int p) {
	switch (p) {
		case SolverSettings::P_MaxOrder :
		case SolverSettings::P_MaxNonlinIter :
		case SolverSettings::P_MaxKrylovDim :
		case SolverSettings::P_LESBandWidth :
		case SolverSettings::P_PreBandWidth :
		case SolverSettings::P_PreILUWidth :
			return true;
		default :
			return false;
	}
}

/*! The reason a step parameter is not a finite number, else empty. */
std::string nonFiniteProblem(const ZEK::Parameter & p) {
	if (std::isnan(p.value))
		return ZEK::MessageFormatter("SolverParameter '%1' is not a number.").arg(p.name).str();
	if (!std::isfinite(p.value))
		return "SolverParameter " + quoted(p) + " is not a finite number.";
	return std::string();
}

} // namespace


const double SolverSettings::MIN_INITIAL_TIME_STEP = 1e-12;
const double SolverSettings::MAX_FIXED_STEPS = 1e9;


std::string SolverSettings::fixedStepCountProblem(double duration) const {
	if (m_integrator != I_ExplicitEuler || !(duration > 0))
		return std::string();
	const ZEK::Parameter & maxStep = m_para[P_MaxTimeStep];
	const ZEK::Parameter & minStep = m_para[P_MinTimeStep];
	const ZEK::Parameter & initialStep = m_para[P_InitialTimeStep];
	// the integrator's own rule: the first step, raised to MinTimeStep and lowered to MaxTimeStep,
	// is kept for the whole run (a first step of 0 it refuses itself)
	double step = !initialStep.name.empty() ? initialStep.value : 0;
	if (!(step > 0) || !std::isfinite(step))
		return std::string();
	const double maxValue = !maxStep.name.empty() ? maxStep.value : 0;
	double minValue = !minStep.name.empty() ? minStep.value : 0;
	// the limit the step comes from, named in the text with the remedy that applies to it
	const ZEK::Parameter * source = &initialStep;
	const ZEK::Parameter * minSource = &minStep;
	if (maxValue > 0 && minValue > maxValue) {
		minValue = maxValue;
		minSource = &maxStep;
	}
	if (minValue > 0 && step < minValue) {
		step = minValue;
		source = minSource;
	}
	if (maxValue > 0 && step > maxValue) {
		step = maxValue;
		source = &maxStep;
	}
	const double count = duration/step;
	if (!(count > MAX_FIXED_STEPS))
		return std::string();
	std::string origin;
	std::string remedy;
	if (source == &maxStep) {
		// MaxTimeStep lowers a larger first step, or caps a MinTimeStep above it
		origin = quoted(maxStep) + (initialStep.value > maxValue ? ", which lowers " + quoted(initialStep)
																 : ", which caps " + quoted(minStep));
		remedy = "a larger MaxTimeStep";
	}
	else if (source == &minStep) {
		origin = quoted(minStep) + ", which raises " + quoted(initialStep);
		remedy = "a larger MinTimeStep";
	}
	else {
		origin = quoted(initialStep);
		remedy = "a larger InitialTimeStep";
	}
	return ZEK::MessageFormatter("The Explicit Euler integrator's fixed step of %1 s (from %2) needs %3 steps for the "
								 "simulation duration of %4 s, more than the %5 steps allowed; choose %6 or another "
								 "integrator.")
		.arg(step).arg(origin).arg(count).arg(duration).arg(MAX_FIXED_STEPS).arg(remedy).str();
}


std::string SolverSettings::stepLimitsProblem() const {
	const ZEK::Parameter & minStep = m_para[P_MinTimeStep];
	const ZEK::Parameter & maxStep = m_para[P_MaxTimeStep];
	if (minStep.name.empty() || maxStep.name.empty() || !(minStep.value > maxStep.value*(1 + STEP_TOLERANCE)))
		return std::string();
	return ZEK::MessageFormatter("MinTimeStep %1 %2 is larger than MaxTimeStep %3 %4.")
		.arg(minStep.valueText(6)).arg(minStep.IO_unit.name()).arg(maxStep.valueText(6)).arg(maxStep.IO_unit.name()).str();
}


std::string SolverSettings::timeStepsProblem() const {
	const ZEK::Parameter & maxStep = m_para[P_MaxTimeStep];
	const ZEK::Parameter & minStep = m_para[P_MinTimeStep];
	const ZEK::Parameter & initialStep = m_para[P_InitialTimeStep];
	if (!maxStep.name.empty()) {
		std::string problem = nonFiniteProblem(maxStep);
		if (!problem.empty())
			return problem;
		if (!(maxStep.value > 0))
			return "SolverParameter 'MaxTimeStep' is smaller than/ equal to zero.";
	}
	if (!minStep.name.empty()) {
		std::string problem = nonFiniteProblem(minStep);
		if (!problem.empty())
			return problem;
		if (minStep.value < 0)
			return "SolverParameter " + quoted(minStep) + " is negative.";
	}
	std::string limits = stepLimitsProblem();
	if (!limits.empty())
		return limits;
	if (!initialStep.name.empty()) {
		std::string problem = nonFiniteProblem(initialStep);
		if (!problem.empty())
			return problem;
		if (initialStep.value < 0)
			return "SolverParameter " + quoted(initialStep) + " is negative.";
		// a first step below MinTimeStep is raised to it by the integrators
		if (initialStep.value == 0)
			return std::string();
		if (initialStep.value < MIN_INITIAL_TIME_STEP)
			return ZEK::MessageFormatter("SolverParameter %1 is below the smallest initial step of %2 s.")
				.arg(quoted(initialStep)).arg(MIN_INITIAL_TIME_STEP).str();
	}
	return std::string();
}


void SolverSettings::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[SolverSettings::readXML]";
	const char * const SECTION = "SolverParameter";

	// looks up a choice keyword; an unknown one is reported with the element's own message
	auto choice = [FUNC_ID](const TiXmlElement * c, const char * enumType, const char * errorText) {
		try {
			return SectionReading::readKeyword(c, enumType);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, errorText, FUNC_ID);
		}
	};

	SectionReading::refuseRepeated(element, nullptr, { "Integrator", "LESSolver", "Preconditioner" });
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		SectionReading::readChild(c, SECTION, FUNC_ID, [&]() {
			const std::string & cName = c->ValueStr();
			if (cName == "Integrator")
				m_integrator = choice(c, "SolverSettings::integrator_t", "Invalid keyword for Integrator attribute");
			else if (cName == "LESSolver")
				m_lesSolver = choice(c, "SolverSettings::lesSolver_t", "Invalid keyword for LESSolver attribute");
			else if (cName == "Preconditioner")
				m_preconditioner = choice(c, "SolverSettings::precond_t", "Invalid keyword for Preconditioner attribute");
			else if (cName == "ZEK:Parameter") {
				// a count takes no percent: its unit is refused as a count's, before the ratio rule
				const char * countName = c->Attribute("name");
				const char * countUnit = c->Attribute("unit");
				if (countName != nullptr && countUnit != nullptr
					&& KeywordList::IsValidKeyword("SolverSettings::para_t", countName)
					&& isCount(KeywordList::Enumeration("SolverSettings::para_t", countName)))
					SectionReading::checkDimensionlessUnit(countName, countUnit, false);
				SectionReading::readParameter(c, "SolverSettings::para_t", m_para, isCount);
				// the ranges of the editor's solver pages (a RelTol of 150 % or an AbsTol of 0 ends the run)
				std::string name = c->Attribute("name") != nullptr ? c->Attribute("name") : "";
				const para_t p = static_cast<para_t>(SectionReading::keywordName(name, "SolverSettings::para_t"));
				const std::string problem = SolverParameterRanges::problem(p, m_para[p].value);
				if (!problem.empty()) {
					m_para[p].clear();
					throw ZEK::Exception(problem, FUNC_ID);
				}
			}
			else if (cName == "ZEK:Flag")
				SectionReading::readFlag(c, "SolverSettings::flag_t", m_flags);
			else
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Unknown element '%1' in 'SolverParameter' section.")
										  .arg(cName), ZEK::MessageType::Warning, nullptr, -1);
		});
	}
}

} // namespace KORVINA
