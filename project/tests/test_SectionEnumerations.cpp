/*
 * Holds the enumerations of the project sections against the keyword list at run time, because the
 * two are tied together only by type name strings and integer positions, which the compiler cannot
 * compare. A first table pairs enumerators with their expected keywords and looks each one up by
 * type and value. A second table compares the enumerator count of the same types with the highest
 * index in the list. The two passes complement each other: a swap of two keywords leaves the count
 * unchanged, while an entry appended at the end leaves the earlier names unchanged.
 */
#include <gtest/gtest.h>

#include <KORVINA/Assessment.h>
#include <KORVINA/Assignment.h>
#include <KORVINA/Conditions.h>
#include <KORVINA/Disc.h>
#include <KORVINA/Init.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/OutputFile.h>
#include <KORVINA/Outputs.h>
#include <KORVINA/SolverSettings.h>

using namespace KORVINA;
namespace KL = KORVINA::KeywordList;

// The enumerators of the sections and their records index parameter arrays and stand for the
// keywords in project files: each must name the keyword list entry of its index, and the
// number of enumerators must equal the number of keywords.
TEST(SectionEnumerations, EnumeratorsMatchTheKeywordList) {
	struct Case {
		// Lookup key into the keyword list, written by hand: it has to fit the enumerator beside
		// it, since prefixes repeat between classes (AT_ occurs in both Assignment and
		// Assessment).
		const char *	type;
		// Plain int so that enumerators of unrelated types fit in one table; they convert
		// implicitly because they are unscoped.
		int				value;
		const char *	keyword;
	};
	// The rows are a selection of enumerators, not the full set. A keyword inserted ahead of a
	// listed one moves that one's index up by one, so its row then fails.
	const Case CASES[] = {
		{ "Assignment::type_t", Assignment::AT_Interface, "Interface" },
		{ "Assignment::type_t", Assignment::AT_ContactCondition, "ContactCondition" },
		{ "Assignment::type_t", Assignment::AT_Output, "Output" },
		{ "Assignment::location_t", Assignment::AL_Left, "Left" },
		{ "Assignment::location_t", Assignment::AL_Front, "Front" },
		{ "Assignment::location_t", Assignment::AL_Coordinate, "Coordinate" },
		{ "Assignment::AnisotropyInitType", Assignment::UVV, "UVV" },
		{ "Assignment::AnisotropyInitType", Assignment::WVU, "WVU" },
		{ "Assignment::AnisotropyInitType", Assignment::UserMatrix, "UserMatrix" },
		{ "OutputFile::time_type_t", OutputFile::OTT_INTEGRAL, "Integral" },
		{ "OutputFile::time_type_t", OutputFile::OTT_MAX, "Max" },
		{ "OutputFile::space_type_t", OutputFile::OST_MEAN, "Mean" },
		{ "OutputFile::space_type_t", OutputFile::OST_MAX, "Max" },
		{ "Disc::geometry_t", Disc::GT_RSym, "RSym" },
		{ "Disc::geometry_t", Disc::GT_3D, "3D" },
		{ "Assessment::AssessmentType", Assessment::AT_IceCriteriaDIN4108, "IceCriteriaDIN4108" },
		{ "Assessment::AssessmentType", Assessment::AT_WoodDegradationWTA6_8, "WoodDegradationWTA6_8" },
		{ "Assessment::AssignmentType", Assessment::AST_1DLayer, "1DLayer" },
		{ "Init::para_t", Init::P_Height, "Height" },
		{ "Init::para_t", Init::P_Albedo, "Albedo" },
		{ "Init::intpara_t", Init::IP_TimeZone, "TimeZone" },
		{ "Init::flag_t", Init::F_UseCustomLocation, "UseCustomLocation" },
		{ "Init::flag_t", Init::F_UseUpperTemperatureLimit, "UseUpperTemperatureLimit" },
		{ "Init::defaultInitialCondition_t", Init::DIC_DefaultRelativeHumidity, "DefaultRelativeHumidity" },
		{ "Init::lambdaSelection_t", Init::LS_LambdaDesign, "LambdaDesign" },
		{ "SolverSettings::para_t", SolverSettings::P_AbsTolPollutant, "AbsTolPollutant" },
		{ "SolverSettings::para_t", SolverSettings::P_MaxKrylovDim, "MaxKrylovDim" },
		{ "SolverSettings::para_t", SolverSettings::P_PreILUWidth, "PreILUWidth" },
		{ "SolverSettings::flag_t", SolverSettings::F_EnableAutoIntegratorReinitHeuristic, "EnableAutoIntegratorReinitHeuristic" },
		{ "SolverSettings::integrator_t", SolverSettings::I_RK, "RK" },
		{ "SolverSettings::lesSolver_t", SolverSettings::LES_BiCGStab, "BiCGStab" },
		{ "SolverSettings::precond_t", SolverSettings::PC_NoneWithJac, "NoneWithJac" },
		{ "Outputs::para_t", Outputs::P_HygricExpansionRHRef, "HygricExpansionRHRef" },
		{ "Outputs::intpara_t", Outputs::IP_AsciiPrecision, "AsciiPrecision" },
		{ "Conditions::conditionList_t", Conditions::CL_ContactConditions, "ContactConditions" },
		{ "Conditions::conditionList_t", Conditions::CL_SolutionDefinitions, "SolutionDefinitions" },
	};
	for (const Case & c : CASES) {
		// All rows share one expectation line, so the trace tells which enumeration a failure
		// belongs to; it lasts for one pass of the loop.
		SCOPED_TRACE(c.type);
		// Compares the characters, not the pointers. As an EXPECT it lets the remaining rows run
		// after a mismatch.
		EXPECT_STREQ(KL::Keyword(c.type, c.value), c.keyword);
	}

	struct Count {
		const char *	type;
		int				count;
	};
	// Has one row for each type that occurs in CASES, in the same order; a new enumeration needs
	// rows in both tables.
	const Count COUNTS[] = {
		{ "Assignment::type_t", Assignment::NUM_AT },
		{ "Assignment::location_t", Assignment::NUM_AL },
		{ "Assignment::AnisotropyInitType", Assignment::NUM_AnisotropyInitType },
		{ "OutputFile::time_type_t", OutputFile::NUM_OTT },
		{ "OutputFile::space_type_t", OutputFile::NUM_OST },
		{ "Disc::geometry_t", Disc::NUM_GT },
		{ "Assessment::AssessmentType", Assessment::NUM_AT },
		{ "Assessment::AssignmentType", Assessment::NUM_AST },
		{ "Init::para_t", Init::NUM_P },
		{ "Init::intpara_t", Init::NUM_IP },
		{ "Init::flag_t", Init::NUM_F },
		{ "Init::defaultInitialCondition_t", Init::NUM_DIC },
		{ "Init::lambdaSelection_t", Init::NUM_LS },
		{ "SolverSettings::para_t", SolverSettings::NUM_P },
		{ "SolverSettings::flag_t", SolverSettings::NUM_F },
		{ "SolverSettings::integrator_t", SolverSettings::NUM_I },
		{ "SolverSettings::lesSolver_t", SolverSettings::NUM_LES },
		{ "SolverSettings::precond_t", SolverSettings::NUM_PC },
		{ "Outputs::para_t", Outputs::NUM_P },
		{ "Outputs::intpara_t", Outputs::NUM_IP },
		{ "Conditions::conditionList_t", Conditions::NUM_CL },
	};
	for (const Count & c : COUNTS) {
		SCOPED_TRACE(c.type);
		// Indices start at 0, hence the + 1: enumerators 0, 1 and 2 give a count of 3 and a
		// highest index of 2. An addition made on one side only breaks the equality.
		EXPECT_EQ(c.count, KL::MaxIndex(c.type) + 1);
	}
}
