/*
 * Turns the solver settings into the integrator, linear equation solver, preconditioner and
 * Jacobian objects of the time integration. setupSolverParameter() first merges the command line
 * into the project's settings; the interface methods then create their objects on the first call
 * and hand out pointers that the model goes on owning. lesInterface() also creates the
 * preconditioner and the Jacobian, so jacobianInterface() gives its full answer only after it. The
 * number of elements, balance equations and unknowns and the half-bandwidth must be known before
 * the objects are created, since tolerances, bands and matrix pattern are sized from them.
 */
#include <KORVINA_MODEL/ModelImpl.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <ZEK/Conversion.h>
#include <ZEK/ElementIndexGrid.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/SolverArgsParser.h>
#include <ZEK/StringUtils.h>

#include <ZEKMK/SparseMatrixCSR.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/SetupChecks.h>

#include <ODEKIT/ColumnGroups.h>
#include <ODEKIT/IntegratorADI.h>
#include <ODEKIT/IntegratorExplicitEuler.h>
#include <ODEKIT/IntegratorImplicitEuler.h>
#include <ODEKIT/IntegratorRungeKutta45.h>
#include <ODEKIT/IntegratorSundialsCVODE.h>
#include <ODEKIT/JacobianSparseCSR.h>
#include <ODEKIT/JacobianSparseEID.h>
#include <ODEKIT/LESBand.h>
#include <ODEKIT/LESBiCGStab.h>
#include <ODEKIT/LESBTridiag.h>
#include <ODEKIT/LESDense.h>
#include <ODEKIT/LESGMRES.h>
#include <ODEKIT/LESKLU.h>
#include <ODEKIT/PrecondADI.h>
#include <ODEKIT/PrecondADISparse.h>
#include <ODEKIT/PrecondBand.h>
#include <ODEKIT/PrecondILU.h>
#include <ODEKIT/PrecondILUT.h>

namespace KORVINA_MODEL {

namespace {

/*! Colours of the unknowns for the difference-quotient Jacobian by the grid positions of their
	elements (see ODEKIT::ColumnGroups::stencilColors()). */
std::vector<unsigned int> stencilColors(const std::vector<Element> & elements, unsigned int nBalanceEquations) {
	// Three places per element, in the order of the element list: element 2 fills places 6, 7 and
	// 8.
	std::vector<unsigned int> positions(3*elements.size());
	for (std::size_t e = 0; e < elements.size(); ++e) {
		positions[3*e] = elements[e].m_i;
		positions[3*e + 1] = elements[e].m_j;
		positions[3*e + 2] = elements[e].m_k;
	}
	return ODEKIT::ColumnGroups::stencilColors(positions, nBalanceEquations);
}

typedef KORVINA::SolverSettings SS;

/*! Tolerance, step limit and Newton settings shared by the implicit Euler and the ADI integrator. */
void applyModifiedNewtonSettings(ODEKIT::IntegratorModifiedNewton & integrator, const SS & s) {
	integrator.m_relTol = s.m_para[SS::P_RelTol].value;
	integrator.m_dtMax = s.m_para[SS::P_MaxTimeStep].value;
	integrator.m_nonLinConvCoeff = s.m_para[SS::P_NonlinSolverConvCoeff].value;
	integrator.m_maxNonLinIters = static_cast<std::uint32_t>(s.m_para[SS::P_MaxNonlinIter].value);
}

void progress(const ZEK::MessageFormatter & msg, const char * location, int verbosity = 1) {
	ZEK::postFormattedMessage(msg, ZEK::MessageType::Progress, location, verbosity);
}

void progress(const std::string & msg, const char * location, int verbosity = 1) {
	ZEK::postMessage(msg, ZEK::MessageType::Progress, location, verbosity);
}

// The name doubles as the mark that a value was given; an unset parameter may still hold a number,
// which must not be taken for the user's choice.
bool isSet(const ZEK::Parameter & p) {
	return !p.name.empty();
}

/*! Sets a solver parameter to a value (no unit conversion), named by its keyword. */
void setParameter(SS & settings, SS::para_t p, double value) {
	// The keyword becomes the name that isSet() looks for, so a width from the command line counts
	// as given in lesInterface().
	settings.m_para[p].set(KORVINA::KeywordList::Keyword("SolverSettings::para_t", p), value);
}

} // namespace


void ModelImpl::setupSolverParameter(const ZEK::SolverArgsParser & args) {
	const char * const FUNC_ID = "[ModelImpl::setupSolverParameter]";
	progress("\n", FUNC_ID);
	progress("Initializing Solver Parameter\n", FUNC_ID);
	ZEK::MessageIndentor indent;

	// A reference: the overrides change the project's own settings, which the methods below read
	// again.
	SS & s = m_project.m_init.m_solverSettings;

	// command-line overrides; "auto" is the documented default and means "keep the project's choice"
	const auto given = [&args](unsigned int option) {
		// The comparison ignores case, so "AUTO" also keeps the project's choice.
		return args.hasOption(option) && !ZEK::equalNoCase(args.option(option), "auto");
	};

	if (given(ZEK::SolverArgsParser::DO_INTEGRATOR)) {
		const std::string value = args.option(ZEK::SolverArgsParser::DO_INTEGRATOR);
		const std::string upper = ZEK::toUpper(value);
		if (upper == "CVODE")					s.m_integrator = SS::I_CVODE;
		else if (upper == "IMPLICITEULER")		s.m_integrator = SS::I_ImplicitEuler;
		else if (upper == "ADI")				s.m_integrator = SS::I_ADI;
		else if (upper == "RK")					s.m_integrator = SS::I_RK;
		else if (upper == "EXPLICITEULER")		s.m_integrator = SS::I_ExplicitEuler;
		else
			throw ZEK::Exception(ZEK::MessageFormatter("Unknown/unsupported integrator '%1'.").arg(value), FUNC_ID);
	}

	if (given(ZEK::SolverArgsParser::DO_LES_SOLVER)) {
		const std::string name = args.m_lesSolverName;
		const int parameter = args.m_lesSolverParameter;
		const std::string upper = ZEK::toUpper(name);
		if (upper == "BAND") {
			s.m_lesSolver = SS::LES_Band;
			// A parameter of -1 means that the option came without a number; the project's band
			// width, or the automatic one, then stays in force.
			if (parameter != -1)
				setParameter(s, SS::P_LESBandWidth, parameter);
		}
		else if (upper == "BTRIDIAG") {
			// This solver has no parameter to set, so a number is refused rather than ignored.
			if (parameter != -1)
				throw ZEK::Exception("Invalid format of --les-solver=BTRIDIAG option.", FUNC_ID);
			s.m_lesSolver = SS::LES_BTridiag;
		}
		else if (upper == "DENSE") {
			if (parameter != -1)
				throw ZEK::Exception("Invalid format of --les-solver=DENSE option.", FUNC_ID);
			s.m_lesSolver = SS::LES_Dense;
		}
		else if (upper == "KLU") {
			s.m_lesSolver = SS::LES_KLU;
		}
		else if (upper == "GMRES" || upper == "BICGSTAB") {
			s.m_lesSolver = upper == "GMRES" ? SS::LES_GMRES : SS::LES_BiCGStab;
			// The number given with either iterative solver is its largest Krylov dimension.
			if (parameter != -1)
				setParameter(s, SS::P_MaxKrylovDim, parameter);
		}
		else
			throw ZEK::Exception(ZEK::MessageFormatter("Unknown/unsupported LES-solver '%1'.").arg(name), FUNC_ID);
	}

	if (given(ZEK::SolverArgsParser::DO_PRECONDITIONER)) {
		// Tests the solver as the block above left it, so the solver option must be handled first:
		// a project set to KLU accepts a preconditioner if the same command line also selects
		// GMRES.
		if (s.m_lesSolver != SS::LES_GMRES && s.m_lesSolver != SS::LES_BiCGStab)
			throw ZEK::Exception("Cannot use --precond option with direct LES-solver.", FUNC_ID);
		const std::string name = args.m_precondName;
		const int parameter = args.m_precondParameter;
		const std::string upper = ZEK::toUpper(name);
		if (upper == "BAND") {
			s.m_preconditioner = SS::PC_Band;
			if (parameter != -1)
				setParameter(s, SS::P_PreBandWidth, parameter);
		}
		else if (upper == "ILU") {
			s.m_preconditioner = SS::PC_ILU;
			if (parameter != -1)
				setParameter(s, SS::P_PreILUWidth, parameter);
		}
		else if (upper == "ADI" || upper == "ADIBOTH" || upper == "ADISPARSE") {
			if (parameter != -1)
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid format of --precond=%1 option.").arg(upper), FUNC_ID);
			s.m_preconditioner = upper == "ADI" ? SS::PC_ADI : (upper == "ADIBOTH" ? SS::PC_ADIBoth : SS::PC_ADISparse);
		}
		else
			throw ZEK::Exception(ZEK::MessageFormatter("Unknown/unsupported preconditioner '%1'.").arg(name), FUNC_ID);
	}

	// the rules of the settings as the command line leaves them, one with the editor's check on opening
	KORVINA::SetupChecks::prepareSolverSettings(s, tEnd());
}


// Creates the integrator on the first call and returns the same object afterwards; later changes
// to the settings have no effect on it. The integrator is handed to m_integrator only when its
// options are set, so a failure on the way leaves the member empty and frees the unfinished
// object.
ODEKIT::IntegratorInterface * ModelImpl::integratorInterface() {
	if (m_integrator)
		return m_integrator.get();
	const char * const FUNC_ID = "[ModelInterfaceODE::integratorInterface]";
	const SS & s = m_project.m_init.m_solverSettings;
	try {
		progress("\n", FUNC_ID);
		progress("Creating Integrator\n", FUNC_ID);
		ZEK::MessageIndentor indent;
		switch (s.m_integrator) {
			case SS::I_CVODE :
			// The automatic choice is CVODE.
			case SS::I_Auto : {
				progress("Using CVODE integrator.\n", FUNC_ID);
				std::unique_ptr<ODEKIT::IntegratorSundialsCVODE> integrator(new ODEKIT::IntegratorSundialsCVODE);
				// Needs the final number of elements and the list of balance equations, since it
				// writes one tolerance per unknown.
				createAbsTolErrorVector(*integrator);
				integrator->m_relTol = s.m_para[SS::P_RelTol].value;
				integrator->m_maxStep = s.m_para[SS::P_MaxTimeStep].value;
				// limits equal within rounding (0.011 h and 39.6 s) are one step size: CVODE refuses a
				// smallest step a rounding error above the largest one
				integrator->m_minStep = std::min(s.m_para[SS::P_MinTimeStep].value, s.m_para[SS::P_MaxTimeStep].value);
				integrator->m_maxOrder = static_cast<int>(s.m_para[SS::P_MaxOrder].value);
				integrator->m_maxNumSteps = 100000000;
				integrator->m_nonlinConvCoef = s.m_para[SS::P_NonlinSolverConvCoeff].value;
				integrator->m_maxNonLinIters = static_cast<int>(s.m_para[SS::P_MaxNonlinIter].value);
				const ZEK::Flag & stab = s.m_flags[SS::F_UseStabilityLimitDetection];
				// As with other flags, one without a name counts as off.
				integrator->m_stabLimDet = !stab.name.empty() && stab.state;
				m_integrator = std::move(integrator);
			} break;

			case SS::I_ExplicitEuler :
				progress("Using Explicit Euler integrator.\n", FUNC_ID);
			{
				std::unique_ptr<ODEKIT::IntegratorExplicitEuler> integrator(new ODEKIT::IntegratorExplicitEuler);
				// the fixed step is the initial step, kept within the step limits
				integrator->m_dtMin = std::min(s.m_para[SS::P_MinTimeStep].value, s.m_para[SS::P_MaxTimeStep].value);
				integrator->m_dtMax = s.m_para[SS::P_MaxTimeStep].value;
				m_integrator = std::move(integrator);
				// without error control every step is taken: a state outside the physical range
				// is never taken back
				m_rangeStopsAlways = true;
			}	break;

			case SS::I_ImplicitEuler : {
				progress("Using Implicit Euler integrator.\n", FUNC_ID);
				std::unique_ptr<ODEKIT::IntegratorImplicitEuler> integrator(new ODEKIT::IntegratorImplicitEuler);
				createAbsTolErrorVector(*integrator);
				applyModifiedNewtonSettings(*integrator, s);
				m_integrator = std::move(integrator);
			} break;

			case SS::I_ADI : {
				progress("Using ADI integrator.\n", FUNC_ID);
				std::unique_ptr<ODEKIT::IntegratorADI> integrator(new ODEKIT::IntegratorADI);
				createAbsTolErrorVector(*integrator);
				applyModifiedNewtonSettings(*integrator, s);
				m_integrator = std::move(integrator);
			} break;

			case SS::I_RK : {
				progress("Using Runge-Kutta integrator.\n", FUNC_ID);
				std::unique_ptr<ODEKIT::IntegratorRungeKutta45> integrator(new ODEKIT::IntegratorRungeKutta45);
				createAbsTolErrorVector(*integrator);
				// Error control works with the relative and absolute tolerances alone; no Newton
				// settings are passed on, as this explicit method solves no equation system.
				integrator->m_relTol = s.m_para[SS::P_RelTol].value;
				integrator->m_dtMax = s.m_para[SS::P_MaxTimeStep].value;
				m_integrator = std::move(integrator);
			} break;

			default :
				throw ZEK::Exception("Invalid/unsupported integrator.", FUNC_ID);
		}
	}
	catch (ZEK::Exception & ex) {
		// Also wraps the exception of the default case and of createAbsTolErrorVector(), so the
		// message keeps the cause and adds where it arose.
		throw ZEK::Exception(ex, "Error initializing integrator and setting integrator options.", FUNC_ID);
	}
	return m_integrator.get();
}


// Fills the absolute tolerances in the order of the unknowns: the elements outside, the balance
// equations of an element inside. With two equations the second one of element 3 has index 3*2 + 1
// = 7. A different order of the loops would give unknowns the tolerance of another balance.
void ModelImpl::createAbsTolErrorVector(ODEKIT::IntegratorErrorControlled & integrator) const {
	const char * const FUNC_ID = "[ModelInterfaceODE::createAbsTolErrorVector]";
	const SS & s = m_project.m_init.m_solverSettings;
	integrator.m_absTolVec.clear();
	integrator.m_absTolVec.reserve(m_n);
	for (int i = 0; i < m_nElements; ++i) {
		for (int code : m_balanceEquationTypes) {
			const unsigned int c = static_cast<unsigned int>(code);
			SS::para_t p;
			if (c == BE_ENERGY)				p = SS::P_AbsTolEnergy;
			else if (c == BE_MOISTURE)		p = SS::P_AbsTolMoisture;
			else if (c == BE_AIR)			p = SS::P_AbsTolAir;
			else if (c & BE_SALT)			p = SS::P_AbsTolSalt;
			else if (c & BE_POLLUTANT)		p = SS::P_AbsTolPollutant;
			else
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid balance equation type: '%1' found.").arg(code), FUNC_ID);
			integrator.m_absTolVec.push_back(s.m_para[p].value);
		}
	}
}


// Number of directions that the automatic solver choice counts. With a third size of 1, a used
// grid of 20x1 gives 1 and one of 20x10 gives 2; a third size above 1 gives 3.
int ModelImpl::gridDimension() const {
	if (m_usedGridSize[2] == 0)
		return m_usedGridSize[1] == 1 ? 1 : 2;
	if (m_usedGridSize[2] == 1)
		return (m_usedGridSize[0] != 1 && m_usedGridSize[1] != 1) ? 2 : 1;
	return 3;
}


// Creates the linear solver and, where the choice needs them, m_precond and m_jacobian in one go,
// because the three must fit together. A second call returns the existing solver. The explicit
// integrators solve no system: for them the result is null and nothing is created.
ODEKIT::LESInterface * ModelImpl::lesInterface() {
	if (m_lesSolver)
		return m_lesSolver.get();
	const char * const FUNC_ID = "[ModelInterfaceODE::lesInterface]";
	// Not const, because an automatic choice is written back into the settings.
	SS & s = m_project.m_init.m_solverSettings;
	if (s.m_integrator == SS::I_RK || s.m_integrator == SS::I_ExplicitEuler)
		return nullptr;

	progress("\n", FUNC_ID);
	progress("Creating Linear Equation Solver Modules\n", FUNC_ID);
	ZEK::MessageIndentor indent;
	progress(ZEK::MessageFormatter("Number of unknowns           : %1\n").arg(m_n), FUNC_ID);
	progress(ZEK::MessageFormatter("Element-based half-Bandwidth : %1\n").arg(m_halfBandwidth), FUNC_ID);

	// a band wider than the matrix adds nothing but memory (a band of 1e9 cannot be allocated and twice
	// a band of INT_MAX overflows): every half-bandwidth is kept below the number of unknowns
	const int widest = m_n > 0 ? static_cast<int>(std::min<unsigned int>(m_n - 1,
		static_cast<unsigned int>(std::numeric_limits<int>::max() / 2 - 1))) : 0;
	// Returns the automatic width if none is set, otherwise the set value, limited to widest: with
	// 200 unknowns a width of 500 becomes 199.
	const auto bandWidth = [&](SS::para_t p, int automatic) {
		if (!isSet(s.m_para[p]))
			return automatic;
		const double value = s.m_para[p].value;
		// Compared as a floating-point number before the cast, since converting a value beyond the
		// range of int is undefined.
		if (value > widest) {
			progress(ZEK::MessageFormatter("SolverParameter '%1' %2 is not smaller than the number of unknowns "
										   "%3: using %4.\n").arg(KORVINA::KeywordList::Keyword("SolverSettings::para_t", p))
					 .arg(ZEK::roundTripText(value)).arg(m_n).arg(widest), FUNC_ID);
			return widest;
		}
		return static_cast<int>(value);
	};
	// Turns the half-bandwidth in elements into one in unknowns. With 10 and two equations it is
	// 11*2 - 1 = 21: the first unknown of an element and the last one of a neighbour 10 numbers
	// away lie 10*2 + 1 = 21 apart.
	const int m = (m_halfBandwidth + 1) * static_cast<int>(m_nBalanceEquations) - 1;
	const int lesBandWidth = bandWidth(SS::P_LESBandWidth, m);
	// Without a set width the band preconditioner covers the same band as the direct band solver.
	const int preBandWidth = bandWidth(SS::P_PreBandWidth, m);
	// Zero, also the value when nothing is set, selects ILU(0) below; another value selects ILUT
	// with that width.
	const int iluWidth = isSet(s.m_para[SS::P_PreILUWidth]) ? static_cast<int>(s.m_para[SS::P_PreILUWidth].value) : 0;

	// Resolved before the switch, which has no case for the automatic choice.
	if (s.m_lesSolver == SS::LES_Auto) {
		if (gridDimension() == 1) {
			// Elements in a single row couple only with their direct neighbours, so the band stays
			// narrow and a direct solution is cheap. The preconditioner setting is not touched, as
			// a direct solver does not read it.
			s.m_lesSolver = SS::LES_Band;
		}
		else {
			// Replaces the project's preconditioner too; the KLU branch takes it back, since a
			// direct solver has none.
			s.m_preconditioner = SS::PC_ILU;
			// KLU's fill grows too fast in 3D: there GMRES with ILU is far quicker
			if (m_project.m_init.m_balanceEquationModule == "BEHeat" && gridDimension() == 2) {
				s.m_lesSolver = SS::LES_KLU;
				s.m_preconditioner = SS::PC_None;
			}
			else
				s.m_lesSolver = SS::LES_GMRES;
		}
	}

	switch (s.m_lesSolver) {
		case SS::LES_BTridiag :
			// A block-tridiagonal matrix couples an element only with those numbered directly
			// before and after it, which is an element half-bandwidth of 1. The block size is the
			// number of balance equations.
			m_lesSolver.reset(new ODEKIT::LESBTridiag(m_nElements, static_cast<int>(m_nBalanceEquations)));
			progress(ZEK::MessageFormatter("Using Block-Tridiagonal solver, with block dimension %1x%1!\n")
					 .arg(m_nBalanceEquations), FUNC_ID);
			break;

		case SS::LES_Band :
			// The same width below and above the diagonal: 21 on both sides makes the 2*21 + 1 =
			// 43 diagonals of the message.
			m_lesSolver.reset(new ODEKIT::LESBand(lesBandWidth, lesBandWidth));
			progress(ZEK::MessageFormatter("Using generic Band solver with bandwidth %1!\n").arg(2*lesBandWidth + 1), FUNC_ID);
			break;

		case SS::LES_Dense :
			m_lesSolver.reset(new ODEKIT::LESDense);
			progress("Using generic Dense solver!\n", FUNC_ID);
			break;

		case SS::LES_KLU : {
			m_lesSolver.reset(new ODEKIT::LESKLU);
			progress("Using KLU sparse direct solver!\n", FUNC_ID);
			// Must come first: it fills the pattern and the entries per row from which the
			// compressed row structure is made.
			buildSparsityPattern();
			ZEKMK::SparseMatrixCSR csr;
			csr.resizeFromEID(m_n, static_cast<unsigned int>(m_jacobianEntriesPerRow), m_jacobianPattern.data());
			std::unique_ptr<ODEKIT::JacobianSparseCSR> jac(new ODEKIT::JacobianSparseCSR(m_n,
				static_cast<unsigned int>(csr.m_ja.size()), csr.m_ia.data(), csr.m_ja.data(), nullptr, nullptr));
			// Unknowns of one colour share no matrix row, so their columns can be found with a
			// single evaluation of the difference quotients.
			jac->m_stencilColors = stencilColors(m_elements, m_nBalanceEquations);
			m_jacobian = std::move(jac);
		} break;

		case SS::LES_GMRES :
		case SS::LES_BiCGStab : {
			const bool gmres = s.m_lesSolver == SS::LES_GMRES;
			std::unique_ptr<ODEKIT::LESInterfaceIterative> les;
			if (gmres)
				les.reset(new ODEKIT::LESGMRES);
			else
				les.reset(new ODEKIT::LESBiCGStab);
			int krylovDim = static_cast<int>(s.m_para[SS::P_MaxKrylovDim].value);
			// more Krylov vectors than unknowns add nothing; CVODE would allocate them all
			if (krylovDim > 0 && static_cast<unsigned int>(krylovDim) > m_n) {
				progress(ZEK::MessageFormatter("SolverParameter 'MaxKrylovDim' %1 is larger than the number of unknowns "
											   "%2: using %2.\n").arg(krylovDim).arg(m_n), FUNC_ID);
				krylovDim = static_cast<int>(m_n);
			}
			les->m_maxKrylovDim = krylovDim;
			les->m_linIterConvCoeff = s.m_para[SS::P_IterativeSolverConvCoeff].value;
			m_lesSolver = std::move(les);

			// A local copy, so the automatic preconditioner is resolved to ILU without changing
			// the settings.
			int precond = s.m_preconditioner;
			if (precond == SS::PC_Auto)
				precond = SS::PC_ILU;
			// These choices work with an assembled sparse matrix. PC_NoneWithJac gets the matrix
			// as well, but reaches the default case below and so no preconditioner. The ADI kinds
			// create no m_jacobian here.
			if (precond == SS::PC_Band || precond == SS::PC_ILU || precond == SS::PC_NoneWithJac) {
				buildSparsityPattern();
				progress("Creating Sparse Jacobian Matrix with EID storage format.\n", FUNC_ID);
				std::unique_ptr<ODEKIT::JacobianSparseEID> jac(new ODEKIT::JacobianSparseEID(
						m_n, static_cast<unsigned int>(m_jacobianEntriesPerRow), m_jacobianPattern.data(), false));
				jac->m_stencilColors = stencilColors(m_elements, m_nBalanceEquations);
				jac->setColoringType(2);
				m_jacobian = std::move(jac);
			}

			std::string precondText;
			switch (precond) {
				case SS::PC_Band :
					m_precond.reset(new ODEKIT::PrecondBand(static_cast<unsigned int>(preBandWidth),
															static_cast<unsigned int>(preBandWidth),
															ODEKIT::PrecondInterface::Left));
					precondText = ZEK::MessageFormatter("band preconditioner with bandwidth (%1)")
							.arg(2*preBandWidth + 1).str();
					break;
				case SS::PC_ILU :
					if (iluWidth == 0) {
						m_precond.reset(new ODEKIT::PrecondILU(ODEKIT::PrecondInterface::Left));
						precondText = "ILU(0) preconditioner";
					}
					else {
						m_precond.reset(new ODEKIT::PrecondILUT(ODEKIT::PrecondInterface::Left, iluWidth));
						precondText = ZEK::MessageFormatter("ILUT(%1) preconditioner").arg(iluWidth).str();
					}
					break;
				case SS::PC_ADI :
				case SS::PC_ADIBoth :
					// The orderings of the elements along x and y are filled before the ADI
					// preconditioner is created.
					buildADIOrderings();
					m_precond.reset(new ODEKIT::PrecondADI(static_cast<unsigned int>(m_nElements), m_nBalanceEquations,
						precond == SS::PC_ADI ? ODEKIT::PrecondInterface::Left : ODEKIT::PrecondInterface::Both));
					precondText = precond == SS::PC_ADI ? "ADI(left) preconditioner" : "ADI(both) preconditioner";
					break;
				case SS::PC_ADISparse :
					// Only the pattern is built here, without a Jacobian object of its own.
					buildSparsityPattern();
					m_precond.reset(new ODEKIT::PrecondADISparse(static_cast<unsigned int>(m_nElements),
																 ODEKIT::PrecondInterface::Left));
					precondText = "ADI(sparse) preconditioner";
					break;
				// Leaves m_precond as it is, so preconditionerInterface() has nothing to return
				// for a solver without preconditioner.
				default :
					precondText = "no preconditioner";
			}
			progress(ZEK::MessageFormatter(gmres ? "Using GMRES(%1) solver, %2.\n" : "Using BiCGStab(%1) solver, %2.\n")
					 .arg(krylovDim).arg(precondText), FUNC_ID);
		} break;

		default :
			throw ZEK::Exception("Invalid/unsupported les-solver.", FUNC_ID);
	}
	return m_lesSolver.get();
}


ODEKIT::PrecondInterface * ModelImpl::preconditionerInterface() {
	// Called for its side effect: it makes sure that the preconditioner exists, whichever
	// interface is asked for first. With a direct solver or an explicit integrator none is
	// created.
	lesInterface();
	return m_precond.get();
}


// Returns what lesInterface() has created and does not call it, so it must run after it. A
// preconditioner that is itself a Jacobian takes precedence over m_jacobian, so that matrix and
// preconditioner are one object.
ODEKIT::JacobianInterface * ModelImpl::jacobianInterface() {
	const SS & s = m_project.m_init.m_solverSettings;
	if (s.m_integrator == SS::I_RK)
		return m_jacobian.get();
	// The cast gives null both for a missing preconditioner and for one without a Jacobian
	// interface; m_jacobian is the answer in both cases.
	if (ODEKIT::JacobianInterface * jac = dynamic_cast<ODEKIT::JacobianInterface *>(m_precond.get())) {
		progress("Preconditioner implements Jacobian interface\n", "[ModelInterfaceODE::jacobianInterface]", 2);
		return jac;
	}
	return m_jacobian.get();
}


void ModelImpl::buildADIOrderings() const {
	std::vector<ZEK::ElementIndexGrid::Element> elements;
	elements.reserve(m_elements.size());
	for (const Element & e : m_elements)
		elements.emplace_back(e.m_i, e.m_j, e.m_k, e.m_number);
	ZEK::ElementIndexGrid grid;
	grid.setup(elements, 2);
	// Both lists get one place per element before they are filled.
	m_adiOrderX.assign(m_elements.size(), 0);
	m_adiOrderY.assign(m_elements.size(), 0);
	grid.adiOrderings(m_adiOrderX, m_adiOrderY);
}


// Fills m_jacobianPattern from the grid neighbourhood of the elements, with the same number of
// entries for every row, and derives that number. The elements pass on their final numbers, so the
// grid numbering must be finished.
void ModelImpl::buildSparsityPattern() {
	std::vector<ZEK::ElementIndexGrid::Element> elements;
	elements.reserve(m_elements.size());
	for (const Element & e : m_elements)
		elements.emplace_back(e.m_i, e.m_j, e.m_k, e.m_number);
	ZEK::ElementIndexGrid grid;
	// A third size of 0 or 1 means a plane grid without neighbours in z.
	grid.setup(elements, m_usedGridSize[2] > 1 ? 3 : 2);
	unsigned int entriesPerRow = 0;
	grid.sparsityPattern(m_jacobianPattern, entriesPerRow, m_nBalanceEquations);
	// Widened before the multiplication, so that large grids do not overflow int.
	const std::size_t rows = static_cast<std::size_t>(m_nElements) * m_nBalanceEquations;
	// Rows have equal length, so the division is exact: 2000 entries for 100 elements with two
	// equations give 2000 / 200 = 10. Without rows the result is 0 instead of a division by zero.
	m_jacobianEntriesPerRow = rows == 0 ? 0 : static_cast<int>(m_jacobianPattern.size() / rows);
}

} // namespace KORVINA_MODEL
