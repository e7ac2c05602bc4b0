#ifndef KORVINA_SolverSettingsH
#define KORVINA_SolverSettingsH

#include <string>

#include <ZEK/Flag.h>
#include <ZEK/Parameter.h>

class TiXmlElement;

namespace KORVINA {

/*! The numerical solver settings of a project (SolverParameter element of the Init section).
	Unset parameters leave the choice to the simulation model.
*/
class SolverSettings {
public:
	/*! Parameters (keywords of "SolverSettings::para_t"). */
	enum para_t {
		P_MaxTimeStep,				// Keyword: MaxTimeStep					[min]
		P_MinTimeStep,				// Keyword: MinTimeStep					[s]
		P_InitialTimeStep,			// Keyword: InitialTimeStep				[s]
		P_RelTol,					// Keyword: RelTol						[---]
		P_AbsTolEnergy,				// Keyword: AbsTolEnergy				[J]
		P_AbsTolMoisture,			// Keyword: AbsTolMoisture				[kg]
		P_AbsTolAir,				// Keyword: AbsTolAir					[kg]
		P_AbsTolSalt,				// Keyword: AbsTolSalt					[kg]
		P_AbsTolPollutant,			// Keyword: AbsTolPollutant				[kg]
		P_NonlinSolverConvCoeff,	// Keyword: NonlinSolverConvCoeff		[---]
		P_IterativeSolverConvCoeff,	// Keyword: IterativeSolverConvCoeff	[---]
		P_MaxOrder,					// Keyword: MaxOrder					[---]
		P_MaxNonlinIter,			// Keyword: MaxNonlinIter				[---]
		P_MaxKrylovDim,				// Keyword: MaxKrylovDim				[---]
		P_LESBandWidth,				// Keyword: LESBandWidth				[---]
		P_PreBandWidth,				// Keyword: PreBandWidth				[---]
		P_PreILUWidth,				// Keyword: PreILUWidth					[---]
		NUM_P
	};

	/*! Flags (keywords of "SolverSettings::flag_t"). */
	enum flag_t {
		F_UseStabilityLimitDetection,			// Keyword: UseStabilityLimitDetection
		F_EnableAutoIntegratorReinitHeuristic,	// Keyword: EnableAutoIntegratorReinitHeuristic
		NUM_F
	};

	/*! Time integrators (keywords of "SolverSettings::integrator_t"). */
	enum integrator_t {
		I_CVODE, I_ExplicitEuler, I_ImplicitEuler, I_ADI, I_RK, I_Auto,
		NUM_I
	};

	/*! Linear equation solvers (keywords of "SolverSettings::lesSolver_t"). */
	enum lesSolver_t {
		LES_BTridiag, LES_Band, LES_Dense, LES_KLU, LES_GMRES, LES_BiCGStab, LES_Auto,
		NUM_LES
	};

	/*! Preconditioners (keywords of "SolverSettings::precond_t"). */
	enum precond_t {
		PC_BTridiag, PC_Band, PC_ILU, PC_ADI, PC_ADIBoth, PC_ADISparse, PC_None, PC_NoneWithJac, PC_Auto,
		NUM_PC
	};

	/*! The defaults: tolerances and step limits set, both flags on, every choice "Auto". */
	SolverSettings();

	/*! The reason the step limits cannot be used together, quoting both values as given (a
		MinTimeStep above the MaxTimeStep, which the integrator would drop without a word); empty
		when they fit or one of them is not set. */
	std::string stepLimitsProblem() const;
	/*! The first reason the step parameters cannot run, empty when they can: MaxTimeStep a finite
		number above 0, MinTimeStep a finite number of at least 0, the step limits together
		(stepLimitsProblem()), and InitialTimeStep a finite number, either 0 (the integrator
		chooses) or at least MIN_INITIAL_TIME_STEP (the integrators raise it to MinTimeStep and
		lower it to MaxTimeStep). Equal limits given in other units count as equal. The solver's set-up and the editor's pages apply this one rule. */
	std::string timeStepsProblem() const;

	/*! Smallest initial step in s: a smaller one breaks the integrators' first step. */
	static const double MIN_INITIAL_TIME_STEP;

	/*! The reason a fixed-step integrator (Explicit Euler) cannot cover a run of the given
		duration in s, empty when it can or another integrator is chosen: its step (InitialTimeStep,
		raised to MinTimeStep and lowered to MaxTimeStep) would need more than MAX_FIXED_STEPS steps.
		The text names the step, the duration and the step count. */
	std::string fixedStepCountProblem(double duration) const;

	/*! Largest number of steps a fixed-step integrator is let take over one run. */
	static const double MAX_FIXED_STEPS;

	/*! Reads a SolverParameter element. Unknown children give a warning. Throws a ZEK::Exception. */
	void readXML(const TiXmlElement * element);

	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends SolverParameter when the settings differ from the defaults. */
	void writeXML(TiXmlElement * parent, bool detailedOutput) const;
	/*! True when a choice, parameter or flag differs. */
	bool operator!=(const SolverSettings & other) const;
	bool operator==(const SolverSettings & other) const { return !(*this != other); }

	/*! Parameters, indexed by para_t. */
	ZEK::Parameter		m_para[NUM_P];
	/*! Flags, indexed by flag_t. */
	ZEK::Flag			m_flags[NUM_F];
	/*! The time integrator. */
	int					m_integrator = I_Auto;
	/*! The linear equation solver. */
	int					m_lesSolver = LES_Auto;
	/*! The preconditioner. */
	int					m_preconditioner = PC_Auto;
};

} // namespace KORVINA

#endif // KORVINA_SolverSettingsH
