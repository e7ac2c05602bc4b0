#include <PORA/MoistureStorage.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include <ZEK/Exception.h>
#include <ZEK/LinearSplineGenerator.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/MoisturePhysics.h>
#include <ZEK/StringUtils.h>

#include <PORA/KeywordList.h>
#include <PORA/Material.h>
#include <PORA/ModelDataContainer.h>
#include <PORA/MrcGAUSS.h>

#include "PrecisionGuard.h"

namespace PORA {

namespace {

const char * const ENUM_FUNCTIONS = "MoistureStorage::Functions";
const char * const READ_ID = "[MoistureStorage::read]";
const char * const PREPARE_ID = "[MoistureStorage::prepareCalculation]";

/*! rho_w R_v: liquid pressure per K and unit of ln(RH) in the Kelvin relation. */
const double RHO_W_R_V = ZEK::RHO_WATER * ZEK::R_VAPOR;
/*! Liquid pressure per K at RH = 1e-10: rho_w R_v ln(1e-10). */
const double PL_PER_K_AT_RH_MIN = -10635410.2860577;
/*! Tolerance of the tests on curve end points. */
const double CURVE_TOLERANCE = 0.001;
/*! log10(pC) at which the retention curve of a completely dry material is pinned. */
const double LOGPC_DRY = 12;
/*! log10(pC) returned for a dry material; the dry end of the inversion's bracket. */
const double LOGPC_DRY_LIMIT = 14;
/*! Steps of the inversion before it gives up; bisection alone needs about 50. */
const int MAX_INVERSION_STEPS = 100;

/*! True when |a - b| <= CURVE_TOLERANCE. */
bool nearly(double a, double b) {
	return std::fabs(a - b) <= CURVE_TOLERANCE;
}

/*! Posts a warning of the preparation steps (verbosity level 3). */
void warn(const std::string & msg, const char * location) {
	ZEK::postMessage(msg, ZEK::MessageType::Warning, location, 3);
}

} // namespace


MoistureStorage::MoistureStorage() {
	clear();
}


// *** Evaluation ***

double MoistureStorage::Thetal_pl(double pl, double T) const {
	switch (m_functionType) {
		case MRC :
		case SORPTION_ISOTHERM :
			break;
		default :
			throw ZEK::Exception("Unsupported type of moisture storage function or missing initialisation.",
								 "[MoistureStorage::Thetal_pl]");
	}
	if (pl == 0)
		return m_thetaEff;
	if (pl > 0)
		return m_thetaEff + pl * m_oversaturationSlope;
	if (m_functionType == MRC)
		return m_functions[F_Thetal_pC_de].value(std::log10(-pl));
	return m_functions[F_Thetal_RH].value(std::exp(pl / (RHO_W_R_V * T)));
}


double MoistureStorage::pl_Thetal(double Thetal, double T, double plGuess) const {
	if (m_functionType != MRC && m_functionType != SORPTION_ISOTHERM)
		throw ZEK::Exception("Unsupported type of moisture storage function or missing initialization.",
							 "[MoistureStorage::pl_Thetal]");
	if (Thetal >= m_thetaSat)
		return (Thetal - m_thetaSat) / m_oversaturationSlope + m_plSat;

	if (m_functionType == MRC) {
		const ZEK::LinearSpline & inverse = m_functions[F_pC_Thetal_de];
		if (!inverse.empty())
			return -ZEK::f_pow10(inverse.value(Thetal));
		const double guess = std::min(plGuess, -1.0);
		return -ZEK::f_pow10(pC_Thetal_iterative(Thetal, std::log10(-guess)));
	}

	if (m_rhInverse.empty())
		return 0;
	const double rh = m_rhInverse.value(Thetal);
	if (rh < 1e-10)
		return PL_PER_K_AT_RH_MIN * T;
	// RH of pl = -1 Pa: wetter states are pinned there
	if (rh >= std::exp(-1 / (RHO_W_R_V * T)))
		return -1;
	return RHO_W_R_V * T * std::log(rh);
}


double MoistureStorage::pC_Thetal_iterative(double Thetal, double logpCStart) const {
	const char * const FUNC_ID = "[MoistureStorage::pC_Thetal_iterative]";
	if (Thetal == 0)
		return 14;
	if (m_functionType != MRC)
		throw ZEK::Exception("Invalid MRC function type.", FUNC_ID);

	// F(x) = Theta_l(x) - Thetal does not increase with x = log pC. The root is kept inside a
	// bracket [a, b] with F(a) > 0 > F(b); secant steps are taken while they land inside the
	// bracket and shrink it fast enough, otherwise the bracket is halved. This converges on any
	// non-increasing curve, flat intervals included, whatever the start value.
	const ZEK::LinearSpline & mrc = m_functions[F_Thetal_pC_de];
	auto F = [&mrc, Thetal](double x) { return mrc.value(x) - Thetal; };
	auto converged = [](double x, double xn) {
		return std::fabs(xn - x) < std::fabs(x) * 1e-10 + 1e-12;
	};

	double a = m_plSat < 0 ? std::log10(-m_plSat) : 0.0;
	double fa = F(a);
	if (!(fa > 0))
		return a;		// at or wetter than the wet end of the curve
	// the dry end: the end of the table, at least log pC = 14 (the value of a dry material)
	double b = std::max(a, std::max(LOGPC_DRY_LIMIT, mrc.x().back()));
	double fb = F(b);
	if (fb == 0)
		return b;
	if (fb > 0) {
		ZEK::postMessage("Error converging on rMRC calculation with given number of iteration. "
						 "Returning best bet so far (may lead to Newton convergence errors).",
						 ZEK::MessageType::Warning, FUNC_ID, 1);
		return b;		// the curve never falls to Thetal: the driest state it describes
	}

	// the start value narrows the bracket
	double x = std::min(std::max(logpCStart, a), b);
	double f = F(x);
	if (f == 0)
		return x;
	(f > 0 ? a : b) = x;
	(f > 0 ? fa : fb) = f;
	// a second point close by gives the first secant step the local slope
	double xPrev = x + x * 1e-10 + 1e-12;
	double fPrev = F(xPrev);
	double widthBefore = b - a;
	for (int k = 0; k < MAX_INVERSION_STEPS; ++k) {
		// a flat piece (f == fPrev) gives no secant step
		double xn = f != fPrev ? x - f * (x - xPrev) / (f - fPrev) : a;
		const bool bisect = !(xn > a && xn < b) || (k % 3 == 2 && (b - a) > 0.5 * widthBefore);
		if (bisect)
			xn = 0.5 * (a + b);
		if (k % 3 == 2)
			widthBefore = b - a;
		const double fn = F(xn);
		if (fn == 0 || converged(x, xn))
			return xn;
		if (fn > 0) {
			a = xn;
			fa = fn;
		}
		else {
			b = xn;
			fb = fn;
		}
		if (converged(a, b))
			return std::fabs(fa) < std::fabs(fb) ? a : b;
		xPrev = x;
		fPrev = f;
		x = xn;
		f = fn;
	}
	ZEK::postMessage("Error converging on rMRC calculation with given number of iteration. "
					 "Returning best bet so far (may lead to Newton convergence errors).",
					 ZEK::MessageType::Warning, FUNC_ID, 1);
	return x;
}


double MoistureStorage::mwu_T(double T) const {
	return m_functions[F_mwu_T].value(T);
}


// *** Preparation ***

void MoistureStorage::prepareCalculation(const Material & m, bool moistureBalance) {
	m_functionType = NONE;
	m_oversaturationSlope = 1e-4;
	ZEK::postMessage("Initializing moisture storage functions.\n", ZEK::MessageType::Progress, PREPARE_ID, 3);
	ZEK::MessageIndentor indent;
	try {
		const unsigned int flags = m.m_identification.m_flags;
		if (flags & MaterialIdentification::AIR)
			return;
		if ((flags & MaterialIdentification::WATER_TIGHT) && (flags & MaterialIdentification::VAPOR_TIGHT))
			return;

		denormalize(m);

		if (!checkStorageParameter(m, Material::MP_THETA_EFF, "moisture storage models", PREPARE_ID,
								   1e-20, std::numeric_limits<double>::max()))
		{
			// a given water content the functions cannot be built from is refused with its reason
			const ZEK::Parameter & thetaEff = m.m_paraStorage[Material::MP_THETA_EFF];
			if (!thetaEff.name.empty())
				throw ZEK::Exception(requiredParameterProblem(thetaEff,
					KeywordList::Keyword("Material::ParaStorage", Material::MP_THETA_EFF), "moisture storage", 1e-20),
					PREPARE_ID);
			return;
		}
		m_thetaEff = m.m_paraStorage[Material::MP_THETA_EFF].value;

		if (!selectFunction(moistureBalance)) {
			// a refused source leaves the group without storage function, never with an unusable one
			m_functionType = NONE;
			return;
		}

		if (m_functionType == MRC)
			doReverseCheck();
		checkLimits(m);

		if (m_functions[F_Thetal_pC_de].empty() && m_functions[F_Thetal_RH].empty()) {
			m_functionType = NONE;
			throw ZEK::Exception("Unsupported type of moisture storage function or missing initialisation.", PREPARE_ID);
		}
		m_plSat = 0;
		m_thetaSat = m_thetaEff;
	}
	catch (ZEK::Exception & ex) {
		// a failed preparation never leaves a half-prepared storage function behind
		m_functionType = NONE;
		if (moistureBalance)
			throw ZEK::Exception(ex, "Error initializing moisture storage functionality for calculation.", PREPARE_ID);
		ex.writeMessageStack();
		ZEK::postMessage("Error initializing moisture storage functionality for calculation..",
						 ZEK::MessageType::Error, PREPARE_ID, -1);
	}
}


bool MoistureStorage::selectFunction(bool moistureBalance) {
	ZEK::LinearSpline & mrc = m_functions[F_Thetal_pC_de];
	if (!mrc.empty()) {
		m_functionType = MRC;
		// a curve that reaches zero water content is pinned at log10(pC) = 12, the dry end
		if (mrc.y().back() == 0 && mrc.x().back() < LOGPC_DRY) {
			std::vector<double> x = mrc.x();
			x.back() = LOGPC_DRY;
			mrc.setValues(x, mrc.y());
			ZEK::LinearSpline & inverse = m_functions[F_pC_Thetal_de];
			if (!inverse.empty()) {
				std::vector<double> y = inverse.y();
				y.front() = LOGPC_DRY;
				inverse.setValues(inverse.x(), y);
			}
		}
		return true;
	}

	const ZEK::LinearSpline & isotherm = m_functions[F_Thetal_RH];
	if (!isotherm.empty()) {
		m_functionType = SORPTION_ISOTHERM;
		bool valid = false;
		try {
			m_rhInverse.setValues(isotherm.y(), isotherm.x());
			valid = m_rhInverse.valid();
		}
		catch (ZEK::Exception &) {
			m_rhInverse.clear();
		}
		if (!valid) {
			const char * const msg = "Cannot create reverse function of Thetal(RH) function.";
			if (moistureBalance)
				throw ZEK::Exception(msg, PREPARE_ID);
			warn(msg, PREPARE_ID);
			return false;
		}
		return true;
	}

	if (m_modelData.empty())
		return false;
	if (m_modelData.size() > 1) {
		const char * const msg = "There must not be more than one moisture storage model parameter section.";
		if (moistureBalance)
			throw ZEK::Exception(msg, PREPARE_ID);
		warn(msg, PREPARE_ID);
		return false;
	}
	const std::string & identifier = m_modelData.begin()->first;
	if (!KeywordList::KeywordExists("MoistureStorage::ModelTypes", identifier)) {
		warn(ZEK::MessageFormatter("Unknown MRC model type '%1'.").arg(identifier).str(), PREPARE_ID);
		return false;
	}
	m_modelType = static_cast<int>(KeywordList::Enumeration("MoistureStorage::ModelTypes", identifier));
	if (m_modelType == MT_GAUSS) {
		generateGaussCurve(m_modelData.begin()->second);
	}
	else {
		ZEK::postMessage("VAN GENUCHTEN Model is recognized, but not supported yet.", ZEK::MessageType::Error,
						 PREPARE_ID, -1);
	}
	return true;
}


void MoistureStorage::generateGaussCurve(const ModelDataContainer & block) {
	m_functionType = MRC;
	MrcGAUSS gauss;
	gauss.setData(m_thetaEff, block);
	gauss.m_tolerance = 1e-7;

	ZEK::postMessage("Generating MRC spline data from GAUSS model.\n", ZEK::MessageType::Progress, PREPARE_ID, 2);
	ZEK::MessageIndentor indent;
	// The generator refines an interval only when its midpoint deviates from the straight line.
	// A retention curve is point-symmetric about every mode centre, so a coarse start (the two end
	// points) can look exact at the midpoint and the modes would be lost. The curve is therefore
	// sampled every 0.1 decades first and refined from there.
	const int SEED_POINTS = 101;
	std::vector<double> seedX(SEED_POINTS);
	std::vector<double> seedY(SEED_POINTS);
	for (int i = 0; i < SEED_POINTS; ++i) {
		seedX[static_cast<std::size_t>(i)] = 10.0 * i / (SEED_POINTS - 1);
		seedY[static_cast<std::size_t>(i)] = gauss.value(seedX[static_cast<std::size_t>(i)]);
	}
	ZEK::LinearSpline & mrc = m_functions[F_Thetal_pC_de];
	mrc.setValues(seedX, seedY);
	ZEK::LinearSplineGenerator::generate(mrc, gauss, 0, 10, 1e-5, 1e-4, 10000, true);
	std::vector<double> x = mrc.x();
	std::vector<double> y = mrc.y();
	x.push_back(LOGPC_DRY);
	y.push_back(0);
	mrc.setValues(x, y);
	ZEK::postFormattedMessage(ZEK::MessageFormatter("MRC spline generated with %1 points.\n").arg(mrc.size()),
							  ZEK::MessageType::Progress, PREPARE_ID, 2);
}


void MoistureStorage::denormalize(const Material & m) {
	const char * const FUNC_ID = "[MoistureStorage::denormalize]";
	const double f = m.m_paraStorage[Material::MP_THETA_EFF].value;
	// without a usable THETA_EFF the preparation refuses the material; scaling by it would only
	// destroy the curves
	if (!(f > 0))
		return;

	ZEK::LinearSpline & mrc = m_functions[F_Thetal_pC_de];
	if (!mrc.empty() && nearly(mrc.y().front(), 1) && nearly(mrc.x().front(), 0) && nearly(mrc.y().back(), 0)) {
		std::vector<double> y = mrc.y();
		for (double & v : y)
			v *= f;
		mrc.setValues(mrc.x(), y);
		ZEK::postMessage("Denormalizing Theta_l(pC) spline.\n", ZEK::MessageType::Progress, FUNC_ID, 2);
	}

	ZEK::LinearSpline & inverse = m_functions[F_pC_Thetal_de];
	if (!inverse.empty() && nearly(inverse.x().back(), 1) && nearly(inverse.x().front(), 0) && nearly(inverse.y().back(), 0)) {
		std::vector<double> x = inverse.x();
		for (double & v : x)
			v *= f;
		inverse.setValues(x, inverse.y());
		ZEK::postMessage("Denormalizing pC(Theta_l) spline.\n", ZEK::MessageType::Progress, FUNC_ID, 2);
	}

	// a normalised isotherm rises from 0 to 1 (relative to THETA_EFF)
	ZEK::LinearSpline & isotherm = m_functions[F_Thetal_RH];
	if (!isotherm.empty() && nearly(isotherm.y().front(), 0) && nearly(isotherm.y().back(), 1)) {
		std::vector<double> y = isotherm.y();
		for (double & v : y)
			v *= f;
		isotherm.setValues(isotherm.x(), y);
		ZEK::postMessage("Denormalizing Theta_l(rh) spline.\n", ZEK::MessageType::Progress, FUNC_ID, 2);
	}
}


void MoistureStorage::checkLimits(const Material & /*m*/) const {
	const char * const FUNC_ID = "[MoistureStorage::checkLimits]";
	ZEK::postMessage("Checking parameter and function limits.\n", ZEK::MessageType::Progress, FUNC_ID, 3);
	ZEK::MessageIndentor indent;

	std::vector<std::string> problems;
	// intervals whose y values rise (rising = true) or fall
	auto intervalsWith = [&](const ZEK::LinearSpline & spl, bool rising, bool flatCounts, const char * text) {
		const std::vector<double> & y = spl.y();
		for (std::size_t i = 0; i + 1 < y.size(); ++i) {
			const double dy = y[i + 1] - y[i];
			const bool hit = rising ? (dy > 0 || (flatCounts && dy == 0)) : dy < 0;
			if (hit)
				problems.push_back(ZEK::MessageFormatter(text).arg(static_cast<unsigned int>(i)).str());
		}
	};

	switch (m_functionType) {
		case MRC : {
			const ZEK::LinearSpline & mrc = m_functions[F_Thetal_pC_de];
			if (!mrc.empty()) {
				intervalsWith(mrc, true, false, "Invalid spline data for Theta_l(pC), found positive slope in interval #%1.");
				const double thetaMax = *std::max_element(mrc.y().begin(), mrc.y().end());
				if (std::fabs(mrc.y().front() - m_thetaEff) > CURVE_TOLERANCE)
					problems.push_back(ZEK::MessageFormatter("Material has an invalid Theta_l(pC) spline: the maximum "
						"Thetal value (%1 m3/m3) must be equal to 'THETA_EFF' (%2 m3/m3)!").arg(thetaMax).arg(m_thetaEff).str());
				if (mrc.y().back() != 0)
					problems.push_back(ZEK::MessageFormatter("Material has an invalid Theta_l(pC) spline: the minimum "
						"Thetal value (%1 m3/m3) must be zero!").arg(mrc.y().back()).str());
				if (std::fabs(mrc.x().front()) > CURVE_TOLERANCE)
					warn(ZEK::MessageFormatter("Material has an invalid Theta_l(pC) spline: the minimum pC value "
						"(%1 logPa) must be zero!").arg(mrc.x().front()).str(), FUNC_ID);
			}
			const ZEK::LinearSpline & inverse = m_functions[F_pC_Thetal_de];
			if (!inverse.empty()) {
				intervalsWith(inverse, true, true, "Invalid spline data for pC(Theta_l), found positive slope in interval #%1.");
				if (std::fabs(inverse.x().back() - m_thetaEff) > CURVE_TOLERANCE)
					problems.push_back(ZEK::MessageFormatter("Material has an invalid pC(Theta_l) spline: the maximum "
						"Thetal value (%1 m3/m3) must be equal to 'THETA_EFF' (%2 m3/m3)!")
						.arg(inverse.x().back()).arg(m_thetaEff).str());
				if (std::fabs(inverse.x().front()) > CURVE_TOLERANCE)
					problems.push_back(ZEK::MessageFormatter("Material has an invalid pC(Theta_l) spline: the minimum "
						"Thetal value (%1 m3/m3) must be zero!").arg(inverse.x().front()).str());
				if (std::fabs(inverse.y().back()) > CURVE_TOLERANCE)
					problems.push_back(ZEK::MessageFormatter("Material has an invalid pC(Theta_l) spline: the minimum "
						"pC value (%1 logPa) must be zero!").arg(inverse.y().back()).str());
			}
		} break;

		case SORPTION_ISOTHERM :
			intervalsWith(m_functions[F_Thetal_RH], false, false,
						  "Invalid spline data for Theta_l(rh), found negative slope in interval #%1.");
			if (!m_rhInverse.empty())
				intervalsWith(m_rhInverse, false, false,
							  "Invalid spline data for rh(Theta_l), found negative slope in interval #%1.");
			break;

		default : ;
	}

	for (const std::string & p : problems)
		warn(p, FUNC_ID);
}


void MoistureStorage::doReverseCheck() const {
	const char * const FUNC_ID = "[MoistureStorage::doReverseCheck]";
	const ZEK::LinearSpline & mrc = m_functions[F_Thetal_pC_de];
	const ZEK::LinearSpline & inverse = m_functions[F_pC_Thetal_de];
	if (inverse.empty() || mrc.empty())
		return;
	ZEK::postMessage("Performing consistency check between storage functions.\n", ZEK::MessageType::Progress, FUNC_ID, 3);
	ZEK::MessageIndentor indent;

	unsigned int errors = 0;
	for (std::size_t j = 0; j < mrc.size(); ++j) {
		const double logpC = mrc.x()[j];
		const double theta = mrc.y()[j];
		const double p = inverse.value(theta);
		if (std::fabs(p - logpC) > CURVE_TOLERANCE) {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("pC = %1 -> Theta_l = %2 m3/m3 --(rMRC)-> pC = %3.\n")
									  .arg(logpC).arg(theta).arg(p), ZEK::MessageType::Progress, FUNC_ID, 3);
			++errors;
		}
	}
	if (errors > 0)
		warn(ZEK::MessageFormatter("Material may have inconsistent Theta_l(pC) and pC(Theta_l) functions "
			"(%1 errors in rMRC check).").arg(errors).str(), FUNC_ID);

	errors = 0;
	for (std::size_t j = 0; j < inverse.size(); ++j) {
		const double theta = inverse.x()[j];
		const double logpC = inverse.y()[j];
		const double t = mrc.value(logpC);
		if (std::fabs(t - theta) > CURVE_TOLERANCE) {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Theta_l = %1 m3/m3 -> pC = %2 --(MRC)-> Theta_l = %3 m3/m3\n")
									  .arg(theta).arg(logpC).arg(t), ZEK::MessageType::Progress, FUNC_ID, 3);
			++errors;
		}
	}
	if (errors > 0)
		warn(ZEK::MessageFormatter("Material may have inconsistent Theta_l(pC) and pC(Theta_l) functions "
			"(%1 errors in MRC check).").arg(errors).str(), FUNC_ID);
}


// *** Reading and writing ***

void MoistureStorage::read(const std::vector<std::string> & data) {
	try {
		readLines(extractModelData(data), true);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading moisture storage material data!", READ_ID);
	}
}


void MoistureStorage::read(const std::string & data) {
	try {
		readLines(splitLines(extractModelData(data)), false);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading moisture storage material data!", READ_ID);
	}
}


void MoistureStorage::checkMoistureContents(unsigned int index) const {
	// the moisture contents of a curve are volume fractions: a value outside 0..1 m3/m3 is a typing
	// error, and would otherwise be reported only by the splines derived from the curve
	const ZEK::LinearSpline & spl = m_functions[index];
	const std::vector<double> * contents = nullptr;
	switch (index) {
		case F_Thetal_pC_de : case F_Thetal_RH : case F_Thetal_pC_ad :	contents = &spl.y(); break;
		case F_pC_Thetal_de : case F_pC_Thetal_ad :						contents = &spl.x(); break;
		default : return;
	}
	for (double theta : *contents) {
		if (!(theta >= 0 && theta <= 1))
			throw ZEK::Exception(ZEK::MessageFormatter("The moisture content %1 m3/m3 is outside 0 to 1 m3/m3.")
				.arg(theta), "[MoistureStorage::checkMoistureContents]");
	}
}


void MoistureStorage::readLines(const std::vector<std::string> & lines, bool lineForm) {
	for (std::size_t i = 0; i < lines.size(); ++i) {
		if (ZEK::trimmed(lines[i]).empty())
			continue;
		std::string keyword, value;
		splitKeywordLine(lines[i], keyword, value, READ_ID);

		if (keyword == "MODEL") {
			readModelsASCII(lines, i, value, lineForm, READ_ID);
		}
		else if (keyword == "FUNCTION") {
			if (lineForm && i + 2 >= lines.size())
				throw ZEK::Exception(ZEK::MessageFormatter("Error reading data for function '%1'.").arg(value), READ_ID);
			const std::string xLine = i + 1 < lines.size() ? lines[i + 1] : std::string();
			const std::string yLine = i + 2 < lines.size() ? lines[i + 2] : std::string();
			i += 2;
			if (!KeywordList::KeywordExists(ENUM_FUNCTIONS, value)) {
				ZEK::postMessage("Unknown function type '" + value + "'.", ZEK::MessageType::Warning, READ_ID, 3);
				continue;
			}
			const unsigned int index = KeywordList::Enumeration(ENUM_FUNCTIONS, value);
			try {
				m_functions[index].read(xLine, yLine);
				checkMoistureContents(index);
			}
			catch (ZEK::Exception & ex) {
				throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading data for function '%1'.").arg(value), READ_ID);
			}
		}
		else {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Invalid or deprecated keyword '%1' in this section!").arg(keyword),
									  ZEK::MessageType::Warning, READ_ID, 3);
		}
	}
}


void MoistureStorage::readBinary(std::istream & in) {
	for (ZEK::LinearSpline & spl : m_functions)
		spl.readBinary(in);
	readModelsBinary(in);
}


void MoistureStorage::write(std::ostream & out, unsigned int indent, int /*direction*/, bool writeEmpty) const {
	{
		// the functions with 12 significant digits, the model blocks in the stream's own precision
		PrecisionGuard precision(out, 12);
		writeFunctionSection(out, indent, 0, writeEmpty, "MOISTURE_STORAGE", false, ENUM_FUNCTIONS,
							 m_functions, false, "[MoistureStorage::write]");
	}
	writeModelsASCII(out, indent + 2);
}


void MoistureStorage::writeBinary(std::ostream & out) const {
	for (const ZEK::LinearSpline & spl : m_functions)
		spl.writeBinary(out);
	writeModelsBinary(out);
}


void MoistureStorage::clear() {
	MaterialFunctionBase::clear();
	m_functionType = NONE;
	m_oversaturationSlope = 1e-4;
	for (ZEK::LinearSpline & spl : m_functions)
		spl.clear();
	// values derived from an earlier material do not survive
	m_thetaEff = 0;
	m_thetaSat = 0;
	m_plSat = 0;
	m_rhInverse.clear();
	m_modelType = MT_GAUSS;
	m_mrcVG = MrcVG();
}

} // namespace PORA
