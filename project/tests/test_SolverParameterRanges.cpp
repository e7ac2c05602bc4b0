#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include <KORVINA/SolverParameterRanges.h>
#include <KORVINA/SolverSettings.h>

#include "TestHelpers.h"

using namespace KORVINA;
typedef SolverSettings SS;

namespace {

/*! The first message of the exception reading the solver parameter throws ("" when none). */
std::string readError(const std::string & parameterXml, SolverSettings & s) {
	KORVINA_TEST::XmlFixture f("<SolverParameter>" + parameterXml + "</SolverParameter>");
	try {
		s.readXML(f.root());
	}
	catch (ZEK::Exception & ex) {
		return ex.messageStack().front().m_message;
	}
	return std::string();
}

} // namespace


// the project reader takes the ranges of the editor's solver pages: a RelTol of 150 % or 1e308
// aborted the run inside CVODE without naming it, an AbsTol of 0 or a convergence factor of 1e308
// were taken as well
TEST(SolverParameterRanges, ReaderTakesThePagesRanges) {
	struct Case { const char * name; const char * unit; const char * text; const char * error; };
	const Case cases[] = {
		{ "RelTol", "---", "1e-4", nullptr },
		{ "RelTol", "%", "1", nullptr },
		{ "RelTol", "---", "1", "Invalid value 1 of SolverParameter 'RelTol': it must be a number in the range "
		  "(1e-15, 1)." },
		{ "RelTol", "%", "150", "Invalid value 1.5 of SolverParameter 'RelTol': it must be a number in the range "
		  "(1e-15, 1)." },
		{ "RelTol", "---", "1e308", "Invalid value 1e+308 of SolverParameter 'RelTol': it must be a number in the "
		  "range (1e-15, 1)." },
		{ "AbsTolMoisture", "kg", "0", "Invalid value 0 of SolverParameter 'AbsTolMoisture': it must be a number in "
		  "the range (1e-15, inf)." },
		{ "AbsTolEnergy", "J", "1e3", nullptr },
		{ "IterativeSolverConvCoeff", "---", "1e308", "Invalid value 1e+308 of SolverParameter "
		  "'IterativeSolverConvCoeff': it must be a number in the range (1e-10, 1)." },
		{ "NonlinSolverConvCoeff", "---", "1e308", "Invalid value 1e+308 of SolverParameter 'NonlinSolverConvCoeff': "
		  "it must be a number in the range (1e-10, 1)." },
		{ "NonlinSolverConvCoeff", "---", "0.1", nullptr },
		{ "MaxOrder", "---", "5", nullptr },
		{ "MaxOrder", "---", "6", "Invalid value 6 of SolverParameter 'MaxOrder': it must be a whole number in the "
		  "range [1, 5]." },
		{ "MaxKrylovDim", "---", "2.5", "Invalid value 2.5 of SolverParameter 'MaxKrylovDim': it must be a whole "
		  "number in the range [1, 100000)." },
		{ "PreBandWidth", "---", "99999", nullptr },
		{ "PreILUWidth", "---", "0", "Invalid value 0 of SolverParameter 'PreILUWidth': it must be a whole number in "
		  "the range [1, 100000)." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.name) + " " + c.text + " " + c.unit);
		SolverSettings s;
		const std::string error = readError(std::string("<ZEK:Parameter name=\"") + c.name + "\" unit=\"" + c.unit
											+ "\">" + c.text + "</ZEK:Parameter>", s);
		EXPECT_EQ(error, c.error != nullptr ? c.error : "");
	}
}


// every value the reader takes the editor's field takes, and the other way round: the bounds
// themselves follow the inclusive flags
TEST(SolverParameterRanges, BoundsAndWholeNumbers) {
	for (int i = 0; i < SS::NUM_P; ++i) {
		const SS::para_t p = static_cast<SS::para_t>(i);
		if (!SolverParameterRanges::hasRange(p))
			continue;
		SCOPED_TRACE(i);
		const SolverParameterRanges::Range & r = SolverParameterRanges::range(p);
		EXPECT_EQ(SolverParameterRanges::problem(p, r.minimum).empty(), r.minInclusive);
		EXPECT_EQ(SolverParameterRanges::problem(p, r.maximum).empty(), r.maxInclusive);
		EXPECT_FALSE(SolverParameterRanges::problem(p, std::nan("")).empty());
		if (r.integer) {
			EXPECT_FALSE(SolverParameterRanges::problem(p, r.minimum + 0.5).empty());
		}
	}
}


// a count is refused in any unit but '---' or '-', and the message does not offer percent
TEST(SolverParameterRanges, CountsTakeNoUnitNorPercent) {
	for (const char * unit : { "s", "%" }) {
		SCOPED_TRACE(unit);
		SolverSettings s;
		EXPECT_EQ(readError(std::string("<ZEK:Parameter name=\"MaxOrder\" unit=\"") + unit + "\">5</ZEK:Parameter>", s),
				  std::string("Invalid unit '") + unit + "' of parameter 'MaxOrder': the parameter is dimensionless "
				  "('---' or '-' is expected).");
	}
}
