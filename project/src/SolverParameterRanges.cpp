/*
 * Checks solver parameter values against a fixed table of ranges and words the message for a value
 * outside. The public functions all look up the table through ruleOf(), and a parameter without an
 * entry counts as unrestricted.
 */
#include <KORVINA/SolverParameterRanges.h>

#include <cmath>
#include <limits>

#include <ZEK/Conversion.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/KeywordList.h>

namespace KORVINA {

namespace {

typedef SolverSettings SS;

struct Rule {
	SS::para_t						para;
	SolverParameterRanges::Range	range;
};

// Stands for "no upper limit" in the table; problem() compares with it to print "inf".
const double LARGEST = std::numeric_limits<double>::max();

// a tolerance of 100 % or more controls nothing, convergence factors are fractions of the
// tolerance; the widths and dimensions are those a matrix of the program's grids can use
const Rule RULES[] = {
	{ SS::P_RelTol,						{ 1e-15, 1, false, false, false } },
	{ SS::P_AbsTolEnergy,				{ 1e-15, LARGEST, false, false, false } },
	{ SS::P_AbsTolMoisture,				{ 1e-15, LARGEST, false, false, false } },
	{ SS::P_AbsTolAir,					{ 1e-15, LARGEST, false, false, false } },
	{ SS::P_AbsTolSalt,					{ 1e-15, LARGEST, false, false, false } },
	{ SS::P_AbsTolPollutant,			{ 1e-15, LARGEST, false, false, false } },
	{ SS::P_NonlinSolverConvCoeff,		{ 1e-10, 1, false, false, false } },
	{ SS::P_IterativeSolverConvCoeff,	{ 1e-10, 1, false, false, false } },
	{ SS::P_MaxOrder,					{ 1, 5, true, true, true } },
	{ SS::P_MaxKrylovDim,				{ 1, 100000, true, false, true } },
	{ SS::P_PreBandWidth,				{ 1, 100000, true, false, true } },
	{ SS::P_PreILUWidth,				{ 1, 100000, true, false, true } },
};

// The pointer refers to the constant table, so it stays valid for the whole run; null means there
// is no rule.
const Rule * ruleOf(SS::para_t p) {
	for (const Rule & r : RULES) {
		if (r.para == p)
			return &r;
	}
	return nullptr;
}

} // namespace


bool SolverParameterRanges::hasRange(SolverSettings::para_t p) {
	return ruleOf(p) != nullptr;
}


const SolverParameterRanges::Range & SolverParameterRanges::range(SolverSettings::para_t p) {
	// Requires a parameter for which hasRange() is true, since the rule is dereferenced without a
	// test.
	return ruleOf(p)->range;
}


std::string SolverParameterRanges::problem(SolverSettings::para_t p, double baseValue) {
	const Rule * rule = ruleOf(p);
	if (rule == nullptr)
		return std::string();
	const Range & r = rule->range;
	// For a relative tolerance both ends are exclusive, so 1 itself is refused. NaN fails these
	// comparisons and is reported as well.
	const bool aboveMin = r.minInclusive ? baseValue >= r.minimum : baseValue > r.minimum;
	const bool belowMax = r.maxInclusive ? baseValue <= r.maximum : baseValue < r.maximum;
	// A whole number equals its own floor: 3 passes, 2.5 does not.
	const bool whole = !r.integer || std::floor(baseValue) == baseValue;
	if (aboveMin && belowMax && whole)
		return std::string();
	// Square brackets mark a limit that belongs to the range, round ones a limit that does not.
	std::string rangeText = std::string(r.minInclusive ? "[" : "(") + ZEK::roundTripText(r.minimum) + ", "
		+ (r.maximum == LARGEST ? std::string("inf") : ZEK::roundTripText(r.maximum)) + (r.maxInclusive ? "]" : ")");
	return ZEK::MessageFormatter("Invalid value %1 of SolverParameter '%2': it must be %3 in the range %4.")
			.arg(ZEK::roundTripText(baseValue)).arg(KeywordList::Keyword("SolverSettings::para_t", p))
			.arg(r.integer ? "a whole number" : "a number").arg(rangeText).str();
}

} // namespace KORVINA
