/*
 * Walks two KORVINA projects side by side and raises a GoogleTest failure for each mismatch it
 * meets. The public compare checks the project texts and placeholders itself and passes every
 * other part to a private helper or to the part's own equality operator. The helpers break the
 * data down to parameters, flags and splines, while named and each run over lists and fixed arrays
 * and extend the location text on the way. Lists are matched by position, so order counts as
 * content. A size mismatch ends the function that finds it, which decides how much is still
 * compared afterwards.
 */
#ifndef ProjectComparisonH
#define ProjectComparisonH

// Field-by-field comparison of two projects, for the writer's round trips: every difference is
// reported with the place it was found, so a value lost on a write names itself.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ZEK/Flag.h>
#include <ZEK/IntParameter.h>
#include <ZEK/LinearSpline.h>
#include <ZEK/Parameter.h>
#include <ZEK/Path.h>

#include <KORVINA/Project.h>

namespace edittest {

// The object holds nothing but the switch for the Init flags, so one instance can compare any
// number of project pairs. Only init reads that switch, which is why the other helpers are static
// and can be handed on as plain functions.
class ProjectComparison {
public:
	/*! With initFlagsByState an Init flag that is not set equals one set to false: the complete
		form of the project file writes every Init flag, those not set as "false", and the engine
		reads an Init flag as on only when it is set and true. Everywhere else a flag that is not
		set differs from one set to false (some interface flags count as on when absent).
	*/
	explicit ProjectComparison(bool initFlagsByState = false) : m_initFlagsByState(initFlagsByState) {}

	// The outcome exists only as test failures, not as a return value; a caller that must stop on
	// a difference has to ask GoogleTest for it. Where a location text contains a name, it is the
	// name found in a.
	void compare(const KORVINA::Project & a, const KORVINA::Project & b) const {
		using KORVINA::Project;
		// Pointers to members let one loop cover all these texts; a further std::string field only
		// needs an entry in the list. The location text is the same for all of them, so the
		// printed values have to tell which field differs.
		for (std::string Project::* s : { &Project::m_created, &Project::m_lastEdited, &Project::m_comment,
										  &Project::m_variantBaseProject, &Project::m_variantDescription,
										  &Project::m_projectName, &Project::m_constructionID, &Project::m_userName,
										  &Project::m_company, &Project::m_description, &Project::m_location })
			EXPECT_EQ(a.*s, b.*s) << "project information";
		// This assertion leaves compare itself: with a different number of placeholders none of
		// the later parts is compared. It also keeps ib from running past its end in the loop
		// below.
		ASSERT_EQ(a.m_placeholders.size(), b.m_placeholders.size()) << "placeholders";
		for (auto ia = a.m_placeholders.begin(), ib = b.m_placeholders.begin(); ia != a.m_placeholders.end(); ++ia, ++ib) {
			EXPECT_EQ(ia->first, ib->first) << "placeholder";
			EXPECT_EQ(ia->second.str(), ib->second.str()) << "placeholder " << ia->first;
		}
		init(a.m_init, b.m_init);
		materials(a, b);
		disc(a.m_disc, b.m_disc);
		conditions(a.m_conditions, b.m_conditions);
		// Compared as a whole by its equality operator, so a failure says that the outputs differ
		// but not where.
		EXPECT_TRUE(a.m_outputs == b.m_outputs) << "outputs";
		assignments(a.m_assignments.m_assignments, b.m_assignments.m_assignments);
		EXPECT_EQ(a.m_assessment.m_selectedTypes, b.m_assessment.m_selectedTypes) << "assessment types";
	}

private:
	static void para(const ZEK::Parameter & a, const ZEK::Parameter & b, const std::string & where) {
		EXPECT_EQ(a.name, b.name) << where;
		// An empty name marks a parameter that is not set, and its unit and value do not count. If
		// both are unset they are equal whatever they hold; if only one is, the name check above
		// has already reported it and further failures would be noise.
		if (a.name.empty() || b.name.empty())
			return;
		// Units are compared by name, so a value read in "mm" and written in "m" fails even when
		// the stored number is the same.
		EXPECT_EQ(a.IO_unit.name(), b.IO_unit.name()) << where << " " << a.name;
		EXPECT_DOUBLE_EQ(a.value, b.value) << where << " " << a.name;
	}
	// There is no early return as in para: the values of two unset parameters must agree as well.
	static void intPara(const ZEK::IntParameter & a, const ZEK::IntParameter & b, const std::string & where) {
		EXPECT_EQ(a.name, b.name) << where;
		EXPECT_EQ(a.value, b.value) << where << " " << a.name;
	}
	// The strict comparison: an unset flag and a named one set to false differ by their names. The
	// state is compared for unnamed flags too.
	static void flag(const ZEK::Flag & a, const ZEK::Flag & b, const std::string & where) {
		EXPECT_EQ(a.name, b.name) << where;
		EXPECT_EQ(a.state, b.state) << where << " " << a.name;
	}
	// Exact comparison of the points, without the rounding tolerance that para allows.
	static void spline(const ZEK::LinearSpline & a, const ZEK::LinearSpline & b, const std::string & where) {
		EXPECT_EQ(a.x(), b.x()) << where;
		EXPECT_EQ(a.y(), b.y()) << where;
	}
	/*! Compares two lists of named items: the sizes, then per item name and type and the rest
		by compare(x, y, where), where naming the item. */
	template <typename T, typename F>
	static void named(const std::vector<T> & a, const std::vector<T> & b, const char * list, const char * item,
					  F compare)
	{
		// Guards the access to b[i] below. It returns from named only, so conditions goes on with
		// its next list.
		ASSERT_EQ(a.size(), b.size()) << list;
		for (std::size_t i = 0; i < a.size(); ++i) {
			// For the item "interface" and the name "Left" this gives "interface 'Left'", the
			// start of every failure text for this element.
			const std::string where = std::string(item) + " '" + a[i].m_name + "'";
			// Elements are paired by index. Two swapped elements therefore show up as name
			// mismatches, followed by the differences in their contents.
			EXPECT_EQ(a[i].m_name, b[i].m_name) << where;
			EXPECT_EQ(a[i].m_type, b[i].m_type) << where;
			// Runs even when the name or type differs, so that one run shows everything that
			// changed in the element.
			compare(a[i], b[i], where);
		}
	}
	// Applies f to the first n pairs of two fixed arrays. Nothing checks the length, so n has to
	// be the counter that belongs to the array. The index goes into the location: "solver flag"
	// becomes "solver flag #2" for the third entry.
	template <typename T, typename F>
	static void each(const T * a, const T * b, int n, const std::string & where, F f) {
		for (int i = 0; i < n; ++i)
			f(a[i], b[i], where + " #" + std::to_string(i));
	}

	// Not static like the other helpers, since the treatment of the flags depends on
	// m_initFlagsByState.
	void init(const KORVINA::Init & a, const KORVINA::Init & b) const {
		EXPECT_EQ(a.m_balanceEquationModule, b.m_balanceEquationModule) << "Init";
		EXPECT_EQ(a.m_fluxModules, b.m_fluxModules) << "Init";
		EXPECT_EQ(a.m_sourceModules, b.m_sourceModules) << "Init";
		EXPECT_TRUE(a.m_interval == b.m_interval) << "Init interval";
		each(a.m_para, b.m_para, KORVINA::Init::NUM_P, "Init parameter", para);
		each(a.m_intpara, b.m_intpara, KORVINA::Init::NUM_IP, "Init integer parameter", intPara);
		each(a.m_defaultInitialCondition, b.m_defaultInitialCondition, KORVINA::Init::NUM_DIC,
			 "Init default initial condition", para);
		for (int i = 0; i < KORVINA::Init::NUM_F; ++i) {
			const ZEK::Flag & fa = a.m_flags[i];
			const ZEK::Flag & fb = b.m_flags[i];
			// The relaxed rule applies only if at least one side is unset. An unset flag counts as
			// false: against a named flag set to false it passes, against one set to true it
			// fails. Two named flags always take the strict branch.
			if (m_initFlagsByState && (fa.name.empty() || fb.name.empty()))
				EXPECT_EQ(!fa.name.empty() && fa.state, !fb.name.empty() && fb.state) << "Init flag #" << i;
			else
				flag(fa, fb, "Init flag #" + std::to_string(i));
		}
		EXPECT_EQ(a.m_climateDataFilePath.str(), b.m_climateDataFilePath.str()) << "Init";
		EXPECT_EQ(a.m_lambdaSelection, b.m_lambdaSelection) << "Init";
		// Salt and VOC settings are compared as whole objects, so the failure names the block but
		// not the field.
		EXPECT_TRUE(a.m_modelSettingsSalt == b.m_modelSettingsSalt) << "salt settings";
		EXPECT_TRUE(a.m_modelSettingsVOC == b.m_modelSettingsVOC) << "VOC settings";
		const KORVINA::SolverSettings & sa = a.m_solverSettings;
		const KORVINA::SolverSettings & sb = b.m_solverSettings;
		EXPECT_EQ(sa.m_integrator, sb.m_integrator) << "solver integrator";
		EXPECT_EQ(sa.m_lesSolver, sb.m_lesSolver) << "solver LES";
		EXPECT_EQ(sa.m_preconditioner, sb.m_preconditioner) << "solver preconditioner";
		each(sa.m_para, sb.m_para, KORVINA::SolverSettings::NUM_P, "solver parameter", para);
		// The solver flags use the strict comparison even when the Init flags are compared by
		// state.
		each(sa.m_flags, sb.m_flags, KORVINA::SolverSettings::NUM_F, "solver flag", flag);
	}

	// Materials are labelled by index, as the display name is itself one of the compared fields.
	static void materials(const KORVINA::Project & a, const KORVINA::Project & b) {
		const auto & ma = a.m_materials.m_materials;
		const auto & mb = b.m_materials.m_materials;
		ASSERT_EQ(ma.size(), mb.size()) << "materials";
		for (std::size_t i = 0; i < ma.size(); ++i) {
			EXPECT_EQ(ma[i].m_displayName, mb[i].m_displayName) << "material #" << i;
			EXPECT_EQ(ma[i].m_filename.str(), mb[i].m_filename.str()) << "material #" << i;
			EXPECT_EQ(ma[i].m_color.toARGB(), mb[i].m_color.toARGB()) << "material #" << i;
			EXPECT_EQ(ma[i].m_hatchCode, mb[i].m_hatchCode) << "material #" << i;
		}
	}

	// The order of the assignments is part of the comparison: the same assignments in another
	// order fail.
	static void assignments(const std::vector<KORVINA::Assignment> & a, const std::vector<KORVINA::Assignment> & b) {
		ASSERT_EQ(a.size(), b.size()) << "assignments";
		for (std::size_t i = 0; i < a.size(); ++i) {
			const KORVINA::Assignment & x = a[i];
			const KORVINA::Assignment & y = b[i];
			const std::string where = "assignment #" + std::to_string(i);
			EXPECT_EQ(x.m_type, y.m_type) << where;
			EXPECT_EQ(x.m_location, y.m_location) << where;
			EXPECT_EQ(x.m_reference, y.m_reference) << where;
			EXPECT_EQ(x.m_name, y.m_name) << where;
			EXPECT_EQ(x.m_anisotropyInitType, y.m_anisotropyInitType) << where;
			// Keeps iy within its container. A mismatch leaves this function, so neither the range
			// of this assignment nor the ones after it are compared.
			ASSERT_EQ(x.m_rotationMatrices.size(), y.m_rotationMatrices.size()) << where;
			for (auto ix = x.m_rotationMatrices.begin(), iy = y.m_rotationMatrices.begin();
				 ix != x.m_rotationMatrices.end(); ++ix, ++iy)
			{
				EXPECT_EQ(ix->first, iy->first) << where;
				EXPECT_EQ(ix->second.m_data, iy->second.m_data) << where;
			}
			// a coordinate assignment is stored by its point, any other by its cell range
			if (x.m_location == KORVINA::Assignment::AL_Coordinate) {
				// The branch follows the location of x alone. If y has another location, that was
				// reported above, and the comparison still goes on with the fields that matter for
				// x.
				EXPECT_DOUBLE_EQ(x.m_x, y.m_x) << where;
				EXPECT_DOUBLE_EQ(x.m_y, y.m_y) << where;
				EXPECT_DOUBLE_EQ(x.m_z, y.m_z) << where;
			}
			else {
				EXPECT_TRUE(x.m_range == y.m_range) << where;
			}
		}
	}

	// The step sizes are compared exactly, with no tolerance for rounding.
	static void disc(const KORVINA::Disc & a, const KORVINA::Disc & b) {
		EXPECT_EQ(a.XSteps.m_data, b.XSteps.m_data) << "x steps";
		EXPECT_EQ(a.YSteps.m_data, b.YSteps.m_data) << "y steps";
		EXPECT_EQ(a.ZSteps.m_data, b.ZSteps.m_data) << "z steps";
		EXPECT_EQ(a.XSteps.m_unit.name(), b.XSteps.m_unit.name()) << "x steps";
		// ThetaZ may be unset in both projects; para then passes without looking at the value.
		para(a.ThetaZ, b.ThetaZ, "ThetaZ");
	}

	// Runs through the lists of conditions one after the other. The lambdas capture nothing, which
	// works because each, para, intPara, flag and spline are static members.
	static void conditions(const KORVINA::Conditions & a, const KORVINA::Conditions & b) {
		using namespace KORVINA;
		named(a.m_interfaces, b.m_interfaces, "interfaces", "interface",
			  [](const Interface & x, const Interface & y, const std::string & where) {
			EXPECT_EQ(x.m_climateTypeIndoor, y.m_climateTypeIndoor) << where;
			EXPECT_EQ(x.m_indoorWTAType, y.m_indoorWTAType) << where;
			EXPECT_EQ(x.m_indoorASHRAE160OccupancyType, y.m_indoorASHRAE160OccupancyType) << where;
			EXPECT_EQ(x.m_indoorASHRAE160VentilationType, y.m_indoorASHRAE160VentilationType) << where;
			EXPECT_EQ(x.m_climateTypeOutdoor, y.m_climateTypeOutdoor) << where;
			EXPECT_EQ(x.m_climateTypeGround, y.m_climateTypeGround) << where;
			EXPECT_EQ(x.m_fmuInterfaceType, y.m_fmuInterfaceType) << where;
			EXPECT_EQ(x.m_bcReferences, y.m_bcReferences) << where;
			EXPECT_EQ(x.m_otherSideType, y.m_otherSideType) << where;
			// The counters must keep their class prefix, as the short names recur with other
			// meanings: Init::NUM_IP counts integer parameters, Interface::NUM_IP the parameters
			// of an interface.
			each(x.m_para, y.m_para, Interface::NUM_IP, where + " parameter", para);
			each(x.m_flag, y.m_flag, Interface::NUM_IF, where + " flag", flag);
		});
		// Schedules have their own loop without a type check, which named would require. The
		// assertion here leaves conditions altogether, so a different number of schedules hides
		// differences in all the lists below.
		ASSERT_EQ(a.m_schedules.size(), b.m_schedules.size()) << "schedules";
		for (std::size_t i = 0; i < a.m_schedules.size(); ++i) {
			EXPECT_EQ(a.m_schedules[i].m_name, b.m_schedules[i].m_name) << "schedule #" << i;
			EXPECT_EQ(a.m_schedules[i].m_enabled, b.m_schedules[i].m_enabled) << "schedule #" << i;
			EXPECT_EQ(a.m_schedules[i].m_intervals, b.m_schedules[i].m_intervals) << "schedule #" << i;
		}
		named(a.m_climateConditions, b.m_climateConditions, "climate conditions", "climate condition",
			  [](const ClimateCond & x, const ClimateCond & y, const std::string & where) {
			EXPECT_EQ(x.m_kind, y.m_kind) << where;
			EXPECT_EQ(x.m_filename.str(), y.m_filename.str()) << where;
			EXPECT_EQ(x.m_species, y.m_species) << where;
			EXPECT_EQ(x.m_dataStartYear, y.m_dataStartYear) << where;
			spline(x.m_data, y.m_data, where + " data");
			each(x.m_para, y.m_para, ClimateCond::NUM_CP, where + " parameter", para);
			each(x.m_flag, y.m_flag, ClimateCond::NUM_CF, where + " flag", flag);
		});
		named(a.m_boundaryConditions, b.m_boundaryConditions, "boundary conditions", "boundary condition",
			  [](const BoundaryCond & x, const BoundaryCond & y, const std::string & where) {
			EXPECT_EQ(x.m_kind, y.m_kind) << where;
			EXPECT_EQ(x.m_scheduleName, y.m_scheduleName) << where;
			EXPECT_EQ(x.m_otherInterfaceReference, y.m_otherInterfaceReference) << where;
			EXPECT_EQ(x.m_contactConditionName, y.m_contactConditionName) << where;
			// The array has one entry per ClimateCond counter value, here and in the field
			// conditions; the index in the message tells which reference differs.
			for (int q = 0; q < ClimateCond::NUM_CT; ++q)
				EXPECT_EQ(x.m_ccReferences[q], y.m_ccReferences[q]) << where << " reference #" << q;
			each(x.m_para, y.m_para, BoundaryCond::NUM_BP, where + " parameter", para);
			each(x.m_intPara, y.m_intPara, BoundaryCond::NUM_BI, where + " integer parameter", intPara);
			each(x.m_flag, y.m_flag, BoundaryCond::NUM_BF, where + " flag", flag);
			// Outputs are stored as flags, so an unset output differs from one set to false.
			each(x.m_outputs, y.m_outputs, BoundaryCond::NUM_BO, where + " output", flag);
		});
		named(a.m_initialConditions, b.m_initialConditions, "initial conditions", "initial condition",
			  [](const InitialCond & x, const InitialCond & y, const std::string & where) {
			EXPECT_EQ(x.m_reference, y.m_reference) << where;
			para(x.m_value, y.m_value, where);
			// The initial condition carries a solution definition of its own, separate from the
			// project's list compared at the end of this function.
			EXPECT_EQ(x.m_solutionDefinition.m_name, y.m_solutionDefinition.m_name) << where;
			EXPECT_EQ(x.m_solutionDefinition.m_speciesIDs, y.m_solutionDefinition.m_speciesIDs) << where;
			EXPECT_EQ(x.m_solutionDefinition.m_concentrations, y.m_solutionDefinition.m_concentrations) << where;
		});
		named(a.m_fieldConditions, b.m_fieldConditions, "field conditions", "field condition",
			  [](const FieldCond & x, const FieldCond & y, const std::string & where) {
			EXPECT_EQ(x.m_scheduleName, y.m_scheduleName) << where;
			EXPECT_EQ(x.m_sensorOutputReference, y.m_sensorOutputReference) << where;
			EXPECT_EQ(x.m_otherInterfaceReference, y.m_otherInterfaceReference) << where;
			for (int q = 0; q < ClimateCond::NUM_CT; ++q)
				EXPECT_EQ(x.m_ccReferences[q], y.m_ccReferences[q]) << where << " reference #" << q;
			for (int q = 0; q < FieldCond::NUM_AC; ++q)
				EXPECT_EQ(x.m_additionalCCReferences[q], y.m_additionalCCReferences[q]) << where << " additional #" << q;
			each(x.m_para, y.m_para, FieldCond::NUM_FP, where + " parameter", para);
			each(x.m_intPara, y.m_intPara, FieldCond::NUM_FI, where + " integer parameter", intPara);
			each(x.m_flag, y.m_flag, FieldCond::NUM_FF, where + " flag", flag);
		});
		named(a.m_contactConditions, b.m_contactConditions, "contact conditions", "contact condition",
			  [](const ContactCond & x, const ContactCond & y, const std::string & where) {
			EXPECT_EQ(x.m_kind, y.m_kind) << where;
			EXPECT_EQ(x.m_foilName, y.m_foilName) << where;
			each(x.m_para, y.m_para, ContactCond::NUM_CP, where + " parameter", para);
			each(x.m_flag, y.m_flag, ContactCond::NUM_CF, where + " flag", flag);
			// The same helper serves the functions, with spline as the comparison for each pair.
			each(x.m_sdFunctions, y.m_sdFunctions, ContactCond::NUM_FT, where + " function", spline);
		});
		ASSERT_EQ(a.m_solutionDefinitions.size(), b.m_solutionDefinitions.size()) << "solution definitions";
		for (std::size_t i = 0; i < a.m_solutionDefinitions.size(); ++i) {
			EXPECT_EQ(a.m_solutionDefinitions[i].m_name, b.m_solutionDefinitions[i].m_name) << "solution #" << i;
			EXPECT_EQ(a.m_solutionDefinitions[i].m_speciesIDs, b.m_solutionDefinitions[i].m_speciesIDs) << "solution #" << i;
			EXPECT_EQ(a.m_solutionDefinitions[i].m_concentrations, b.m_solutionDefinitions[i].m_concentrations)
				<< "solution #" << i;
		}
	}

	// When true, an unset Init flag is treated as false; when false, every flag is compared
	// strictly.
	bool m_initFlagsByState;
};

} // namespace edittest

#endif // ProjectComparisonH
