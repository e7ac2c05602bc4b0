/*
 * Supplies liquid conductivity, vapour permeability and Kirchhoff potential over the liquid water
 * content, with the conductivities held as decimal logarithms. Data enter through the text or
 * binary readers; prepareCalculation then turns normalised curves into absolute ones, picks a
 * liquid and a vapour model and integrates the potential. Kv_Thetal and Psi_Thetal rest on that
 * prepared state and give 0 after clear. Preparation rescales m_functions in place, so a later
 * write is handed the scaled curves.
 */
#include <PORA/MoistureTransport.h>

#include <cmath>
#include <limits>
#include <ostream>

#include <ZEK/Exception.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/MoisturePhysics.h>
#include <ZEK/StringUtils.h>

#include <PORA/KeywordList.h>
#include <PORA/Material.h>
#include <PORA/MoistureStorage.h>

namespace PORA {

namespace {

// Enumeration name for KeywordList; the number found for a function name is used directly as index
// into m_functions.
const char * const ENUM_FUNCTIONS = "MoistureTransport::Functions";
const char * const READ_ID = "[MoistureTransport::read]";
const char * const GROUP_TEXT = "standard vapor diffusion model";

/*! Vapour diffusion coefficient of still air in m2/s. */
const double DIFFUSION_COEFF_AIR = 2.662e-5;
/*! Fixed temperature of the vapour formulas in K. */
const double T_VAPOR_FORMULA = 296.15;
/*! Vapour permeability of still air in s: D_air / (R_v T). */
const double KV_AIR = DIFFUSION_COEFF_AIR / (ZEK::R_VAPOR * T_VAPOR_FORMULA);
/*! Smallest vapour permeability of the formula models in s. */
const double KV_MIN = 1e-20;
/*! Temperature at which the storage function is evaluated for the potential, in K. */
const double T_POTENTIAL = 293.15;
/*! Tolerance of the tests on curve end points. */
const double CURVE_TOLERANCE = 0.001;

/*! True when |a - b| <= CURVE_TOLERANCE. */
bool nearly(double a, double b) {
	return std::fabs(a - b) <= CURVE_TOLERANCE;
}

/*! The transport parameter of the direction, or that of direction U when the direction's own is not set.
	\param uIndex Index of the U parameter; the V and W forms follow 7 and 14 places later.
*/
const ZEK::Parameter & directionalParameter(const Material & m, int uIndex, int direction) {
	// Any direction other than 1 and 2 takes the U parameter. For direction 2 the W form at uIndex
	// + 14 is tried first, and an empty name there leads back to uIndex.
	if (direction == 1 || direction == 2) {
		const ZEK::Parameter & p = m.m_paraTransport[uIndex + 7 * direction];
		if (!p.name.empty())
			return p;
	}
	return m.m_paraTransport[uIndex];
}

/*! Refuses a vapour diffusion parameter that is given with a value the model cannot use; an absent
	parameter or an exact 0 leaves the diffusion switched off.
*/
void refuseUnusable(const ZEK::Parameter & p, const char * keyword, const char * location) {
	// An empty text means there is nothing to object to, so only a described problem becomes an
	// exception.
	const std::string problem = switchParameterProblem(p, keyword, "water vapor diffusion", 1e-20,
													   std::numeric_limits<double>::max());
	if (!problem.empty())
		throw ZEK::Exception(problem, location);
}

} // namespace


MoistureTransport::MoistureTransport() {
	clear();
}


// *** Evaluation ***

double MoistureTransport::Kl_Thetal(double Thetal) const {
	const ZEK::LinearSpline & lgKl = m_functions[F_lgKl_Thetal];
	// Without an lgKl curve the result is 0, also when the material is described by lgDl alone.
	if (lgKl.empty())
		return 0;
	return ZEK::f_pow10(lgKl.value(Thetal));
}


// The two mew models divide the permeability of still air by mew and reduce it by the share of the
// pore space still free of water. With mew = 10, m_thetaPor = 0.5 and Thetal = 0.1 the result is
// KV_AIR / 10 * 0.8. RH matters only for the mew(RH) curve.
double MoistureTransport::Kv_Thetal(double Thetal, double RH) const {
	double kv = 0;
	switch (m_vaporModel) {
		case VaporModel::KV_SPLINE :
			// The curve is taken as absolute here and returned without the lower bound KV_MIN.
			return ZEK::f_pow10(m_functions[F_lgKv_Thetal].value(Thetal));
		case VaporModel::MEW_RH_SPLINE :
			kv = KV_AIR / m_functions[F_mew_RH].value(RH) * (m_thetaPor - Thetal) / m_thetaPor;
			break;
		case VaporModel::MEW_CONSTANT :
			kv = KV_AIR / m_mew * (m_thetaPor - Thetal) / m_thetaPor;
			break;
		default :
			return 0;
	}
	// At Thetal = m_thetaPor the free pore share is 0 and above it negative; the bound keeps the
	// result positive there.
	return kv < KV_MIN ? KV_MIN : kv;
}


// Looks up the integral built by prepareKichhoffPotential; an empty curve counts as 0.
double MoistureTransport::Psi_Thetal(double Thetal) const {
	if (m_psi.empty())
		return 0;
	return m_psi.value(Thetal);
}


// *** Preparation ***

void MoistureTransport::prepareCalculation(const Material & m, int direction, const MoistureStorage & storage) {
	// Both selectors start at NONE, so each early return below leaves vapour diffusion switched
	// off and Kv_Thetal gives 0.
	const char * const FUNC_ID = "[MoistureTransport::prepareCalculation]";
	m_liquidModel = LiquidModel::NONE;
	m_vaporModel = VaporModel::NONE;
	ZEK::postMessage("Initializing moisture transport functions.\n", ZEK::MessageType::Progress, FUNC_ID, 3);
	ZEK::MessageIndentor indent;
	try {
		// Has to come first: the potential integral and Kv_Thetal read the curves as absolute
		// values.
		denormalize(m, direction);

		const unsigned int flags = m.m_identification.m_flags;
		// Air and water-tight materials get no liquid model; for others a missing liquid curve is
		// an error.
		if (!(flags & (MaterialIdentification::AIR | MaterialIdentification::WATER_TIGHT))) {
			if (!m_functions[F_lgKl_Thetal].empty())
				m_liquidModel = LiquidModel::KL;
			else if (!m_functions[F_lgDl_Thetal].empty())
				m_liquidModel = LiquidModel::DL;
			else
				throw ZEK::Exception("Material is not water tight and no liquid transport function is given!", FUNC_ID);
			// The monotony test and the integral both branch on m_liquidModel, which must be set
			// by now.
			checkLiquidFunctionMonotony(m);
			prepareKichhoffPotential(m, storage);
		}

		// The liquid part is complete at this point, so leaving here affects vapour diffusion
		// only.
		if (flags & MaterialIdentification::VAPOR_TIGHT)
			return;
		const double maxValue = std::numeric_limits<double>::max();
		if (flags & MaterialIdentification::AIR) {
			// Air is all pore space, so the free share in Kv_Thetal becomes 1 - Thetal.
			m_thetaPor = 1;
		}
		else {
			if (!checkStorageParameter(m, Material::MP_THETA_POR, GROUP_TEXT, FUNC_ID, 1e-20, maxValue)) {
				refuseUnusable(m.m_paraStorage[Material::MP_THETA_POR],
							   KeywordList::Keyword("Material::ParaStorage", Material::MP_THETA_POR), FUNC_ID);
				return;
			}
			m_thetaPor = m.m_paraStorage[Material::MP_THETA_POR].value;
		}
		// Precedence runs from the Kv curve over mew(RH) to the constant mew; only the last one
		// reads a parameter of the chosen direction here.
		if (!m_functions[F_lgKv_Thetal].empty()) {
			m_vaporModel = VaporModel::KV_SPLINE;
		}
		else if (!m_functions[F_mew_RH].empty()) {
			m_vaporModel = VaporModel::MEW_RH_SPLINE;
		}
		else {
			int mewIndex = 0;
			switch (direction) {
				case 0 : mewIndex = Material::MP_MEW; break;
				case 1 : mewIndex = Material::MP_MEW_V; break;
				case 2 : mewIndex = Material::MP_MEW_W; break;
				default :
					throw ZEK::Exception("Invalid value for material direction.", FUNC_ID);
			}
			if (!checkTransportParameter(m, mewIndex, GROUP_TEXT, FUNC_ID, 1e-20, maxValue)) {
				refuseUnusable(m.m_paraTransport[mewIndex],
							   KeywordList::Keyword("Material::ParaTransport", mewIndex), FUNC_ID);
				return;
			}
			m_mew = m.m_paraTransport[mewIndex].value;
			m_vaporModel = VaporModel::MEW_CONSTANT;
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error initializing moisture transport functionality for calculation.", FUNC_ID);
	}
}


// Recognises normalised curves by their end points and overwrites them with absolute ones; other
// curves stay as they are. Each needs a content scale for x and a reference value for y, and a
// missing or non-positive one throws before that curve is changed.
void MoistureTransport::denormalize(const Material & m, int direction) {
	const char * const FUNC_ID = "[MoistureTransport::denormalize]";
	// the water content scale of a normalised curve must be a positive volume fraction; checked
	// before the curve is scaled, so that a missing value is reported as such and not as a
	// broken spline
	auto contentScale = [&m, FUNC_ID](int index, const char * curve) {
		const ZEK::Parameter & p = m.m_paraStorage[index];
		const char * keyword = KeywordList::Keyword("Material::ParaStorage", index);
		if (p.name.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Require %1 parameter for denormalization of %2 spline.")
				.arg(keyword).arg(curve), FUNC_ID);
		// The negated comparison also refuses NaN, and isfinite adds infinity.
		if (!(p.value > 0) || !std::isfinite(p.value))
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid %1 value (%2 m3/m3) for denormalization of %3 "
				"spline, must be > 0 m3/m3.").arg(keyword).arg(p.value).arg(curve), FUNC_ID);
		return p.value;
	};

	// normalised liquid curves run over the saturation degree 0..1 and hold lg(K/Keff)
	auto liquidNormalised = [](const ZEK::LinearSpline & spl) {
		// A curve from (0, -8) to (1, 0) qualifies, while one ending at x = 0.3 is taken as
		// absolute. The limit of -5 asks for a rise of about five decades or more.
		return !spl.empty() && nearly(spl.x().back(), 1) && nearly(spl.x().front(), 0)
				&& nearly(spl.y().back(), 0) && spl.y().front() <= -5;
	};
	// replaces the curve by x * xFactor, y + yOffset
	auto scale = [](ZEK::LinearSpline & spl, double xFactor, double yOffset) {
		std::vector<double> x = spl.x();
		std::vector<double> y = spl.y();
		for (double & v : x)
			v *= xFactor;
		for (double & v : y)
			v += yOffset;
		spl.setValues(x, y);
	};

	ZEK::LinearSpline & lgKl = m_functions[F_lgKl_Thetal];
	if (liquidNormalised(lgKl)) {
		const double thetaEff = contentScale(Material::MP_THETA_EFF, "Kl_Thetal");
		const ZEK::Parameter & kleff = directionalParameter(m, Material::MP_KLEFF, direction);
		if (kleff.name.empty())
			throw ZEK::Exception("Require KLEFF parameter for denormalization of Kl_Thetal spline.", FUNC_ID);
		if (kleff.value <= 0)
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid KLEFF value (%1 s) for denormalization of Kl_Thetal "
				"spline, must be > 0 s.").arg(kleff.value), FUNC_ID);
		// Multiplying by KLEFF means adding its logarithm. With THETA_EFF = 0.3 and KLEFF = 1e-9 s
		// the point (1, 0) moves to (0.3, -9) and (0, -8) to (0, -17); such a curve no longer
		// passes liquidNormalised when preparation is repeated.
		scale(lgKl, thetaEff, std::log10(kleff.value));
		ZEK::postMessage("Denormalizing Kl(Theta_l) spline.\n", ZEK::MessageType::Progress, FUNC_ID, 3);
	}

	ZEK::LinearSpline & lgDl = m_functions[F_lgDl_Thetal];
	if (liquidNormalised(lgDl)) {
		const double thetaEff = contentScale(Material::MP_THETA_EFF, "Dl_Thetal");
		const ZEK::Parameter & dleff = directionalParameter(m, Material::MP_DLEFF, direction);
		if (dleff.name.empty())
			throw ZEK::Exception("Require DLEFF parameter for denormalization of Dl_Thetal spline.", FUNC_ID);
		if (dleff.value <= 0)
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid DLEFF value (%1 m2/s) for denormalization of Dl_Thetal "
				"spline, must be > 0 m2/s.").arg(dleff.value), FUNC_ID);
		// Same shift as for Kl: DLEFF = 1e-6 m2/s adds -6 to each ordinate.
		scale(lgDl, thetaEff, std::log10(dleff.value));
		ZEK::postMessage("Denormalizing Dl(Theta_l) spline.\n", ZEK::MessageType::Progress, FUNC_ID, 3);
	}

	// a normalised vapour curve falls from lg(Kv/Kv_dry) = 0 at the dry end
	ZEK::LinearSpline & lgKv = m_functions[F_lgKv_Thetal];
	if (!lgKv.empty() && nearly(lgKv.x().back(), 1) && nearly(lgKv.x().front(), 0)
		&& nearly(lgKv.y().front(), 0) && lgKv.y().back() <= -5)
	{
		const double thetaPor = contentScale(Material::MP_THETA_POR, "Kv_Thetal");
		const ZEK::Parameter & mew = directionalParameter(m, Material::MP_MEW, direction);
		if (mew.name.empty())
			throw ZEK::Exception("Require MEW parameter for denormalization of Kv_Thetal spline.", FUNC_ID);
		if (mew.value <= 0)
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid MEW value (%1 -) for denormalization of Kv_Thetal "
				"spline, must be > 0.").arg(mew.value), FUNC_ID);
		// The dry permeability is KV_AIR / MEW, so MEW = 10 puts the dry end one decade below
		// still air.
		scale(lgKv, thetaPor, std::log10(KV_AIR / mew.value));
		ZEK::postMessage("Denormalizing Kv(Theta_l) spline.\n", ZEK::MessageType::Progress, FUNC_ID, 3);
	}
}


// A liquid curve may stay level but must not fall with rising water content. The first falling
// interval ends the test, as an exception or as a single warning depending on
// m_materialErrorsFatal.
void MoistureTransport::checkLiquidFunctionMonotony(const Material & m) const {
	const char * const FUNC_ID = "[MoistureTransport::checkLiquidFunctionMonotony]";
	const ZEK::LinearSpline * spl = nullptr;
	if (m_liquidModel == LiquidModel::KL)
		spl = &m_functions[F_lgKl_Thetal];
	else if (m_liquidModel == LiquidModel::DL)
		spl = &m_functions[F_lgDl_Thetal];
	else
		return;

	const std::vector<double> & y = spl->y();
	// Comparing i + 1 with the size also covers an empty curve, where size() - 1 would wrap
	// around. Intervals count from 0, so a drop between the first two points is reported as #0.
	for (std::size_t i = 0; i + 1 < y.size(); ++i) {
		if (y[i + 1] >= y[i])
			continue;
		std::string msg;
		if (m_liquidModel == LiquidModel::KL)
			msg = ZEK::MessageFormatter("Check for monotonic liquid conductivity function failed for material '%1'. "
				"Invalid spline data for lgKl(Thetal), found negative slope in interval #%2.")
				.arg(m.m_identification.m_name.string("en", true)).arg(static_cast<unsigned int>(i)).str();
		else
			msg = ZEK::MessageFormatter("Check for monotonic liquid conductivity function failed for material '%1'. "
				"Invalid spline data for lgDl(Thetal), found negative slope in interval #%2.")
				.arg(m.m_filename.filename().str()).arg(static_cast<unsigned int>(i)).str();
		if (m.m_materialErrorsFatal)
			throw ZEK::Exception(msg, FUNC_ID);
		ZEK::postMessage(msg, ZEK::MessageType::Warning, FUNC_ID, 1);
		return;
	}
}


// Builds m_psi as the running integral of the liquid transport function, starting at (0, 0). Both
// branches append to theta and psi in step, and psi.back() carries the sum so far.
void MoistureTransport::prepareKichhoffPotential(const Material & m, const MoistureStorage & storage) {
	const char * const FUNC_ID = "[MoistureTransport::prepareKichhoffPotential]";
	ZEK::postMessage("Generating Kirchhoff potential functions.\n", ZEK::MessageType::Progress, FUNC_ID, 3);
	ZEK::MessageIndentor indent;

	std::vector<double> theta(1, 0.0);
	std::vector<double> psi(1, 0.0);
	try {
		if (m_liquidModel == LiquidModel::KL) {
			ZEK::postMessage("Converting: Kl -> Psi\n", ZEK::MessageType::Progress, FUNC_ID, 3);
			const ZEK::LinearSpline & lgKl = m_functions[F_lgKl_Thetal];
			// trapezoid integration of Kl over pl from pl = -1e10 Pa towards saturation in steps of
			// 0.01 decades; points that do not raise the water content are merged into the next one
			double plPrev = -1e10;
			double thetaPrev = storage.Thetal_pl(plPrev, T_POTENTIAL);
			double kPrev = ZEK::f_pow10(lgKl.value(thetaPrev));
			// Room for the start point, 1000 steps, the saturation point and the overpressure
			// point.
			theta.reserve(1003);
			psi.reserve(1003);
			for (int j = 1; j <= 1000; ++j) {
				// The exponent falls from 9.99 to 0, so pl runs from about -9.77e9 Pa to -1 Pa.
				const double pl = -ZEK::f_pow10(10 - 0.01 * j);
				const double th = storage.Thetal_pl(pl, T_POTENTIAL);
				const double k = ZEK::f_pow10(lgKl.value(th));
				// Trapezoid from the last accepted point to this one: conductivities of 1e-12 and
				// 3e-12 over 100 Pa add 2e-10.
				const double p = (k + kPrev) / 2 * (pl - plPrev) + psi.back();
				// The water content has to rise strictly to serve as abscissa. After a rejected
				// step plPrev and kPrev stay put, so the next accepted trapezoid spans the whole
				// pressure gap.
				if (th > theta.back()) {
					theta.push_back(th);
					psi.push_back(p);
					plPrev = pl;
					thetaPrev = th;
					kPrev = k;
				}
			}
			const double thetaEff = m.m_paraStorage[Material::MP_THETA_EFF].value;
			// Covers the stretch from the last accepted pressure to pl = 0 with constant
			// conductivity. A gap of 1e-6 or less is left out, as it would put two almost equal
			// abscissas side by side.
			if (thetaEff - thetaPrev > 1e-6) {
				const double p = (0 - plPrev) * kPrev + psi.back();
				theta.push_back(thetaEff);
				psi.push_back(p);
			}
			// Extends the curve to an overpressure of 200000 Pa, again with the conductivity
			// reached last.
			const double p = kPrev * 200000 + psi.back();
			theta.push_back(storage.Thetal_pl(200000, T_POTENTIAL));
			psi.push_back(p);
		}
		else if (m_liquidModel == LiquidModel::DL) {
			ZEK::postMessage("Converting: Dl -> Psi\n", ZEK::MessageType::Progress, FUNC_ID, 3);
			const ZEK::LinearSpline & lgDl = m_functions[F_lgDl_Thetal];
			// integral of rho_w Dl over Theta_l; the integrand is taken as 0 at Theta_l = 0
			double thetaPrev = 0;
			double jPrev = 0;
			// Starts at 1 because the first point of the Dl curve is replaced by the pair (0, 0)
			// set above.
			for (std::size_t i = 1; i < lgDl.size(); ++i) {
				const double th = lgDl.x()[i];
				// Adding 3 to the logarithm multiplies by the water density of 1000 kg/m3: lgDl =
				// -7 gives 1e-4.
				const double j = ZEK::f_pow10(lgDl.y()[i] + 3);
				const double p = (j + jPrev) / 2 * (th - thetaPrev) + psi.back();
				theta.push_back(th);
				psi.push_back(p);
				thetaPrev = th;
				jPrev = j;
			}
			// From the last Dl point to the content at 1000 Pa the integrand is held constant.
			const double th = storage.Thetal_pl(1000, T_POTENTIAL);
			const double p = (th - thetaPrev) * jPrev + psi.back();
			theta.push_back(th);
			psi.push_back(p);
		}
		else {
			return;
		}
		m_psi.setValues(theta, psi);
	}
	catch (ZEK::Exception & ex) {
		// A failed build leaves the curve empty, so no potential of an earlier preparation can be
		// looked up.
		m_psi.clear();
		throw ZEK::Exception(ex, "Error while generating Psi spline!", FUNC_ID);
	}
	if (!m_psi.valid()) {
		m_psi.clear();
		throw ZEK::Exception("Error while generating Psi spline!", FUNC_ID);
	}
}


// *** Reading and writing ***

void MoistureTransport::read(const std::vector<std::string> & data) {
	try {
		readLines(extractModelData(data), true);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading moisture transport material data!", READ_ID);
	}
}


void MoistureTransport::read(const std::string & data) {
	try {
		readLines(splitLines(extractModelData(data)), false);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading moisture transport material data!", READ_ID);
	}
}


// Dispatches on the keyword of each line that is not blank. A FUNCTION entry takes three lines,
// the keyword line and then the x and y values; an unknown keyword only causes a warning.
void MoistureTransport::readLines(const std::vector<std::string> & lines, bool lineForm) {
	for (std::size_t i = 0; i < lines.size(); ++i) {
		if (ZEK::trimmed(lines[i]).empty())
			continue;
		std::string keyword, value;
		splitKeywordLine(lines[i], keyword, value, READ_ID);

		if (keyword == "MODEL") {
			readModelsASCII(lines, i, value, lineForm, READ_ID);
		}
		else if (keyword == "FUNCTION") {
			// In line form both data lines must exist: with 5 lines a FUNCTION at index 3 throws
			// because 3 + 2 >= 5. In text form missing lines become empty strings and are left to
			// the spline reader.
			if (lineForm && i + 2 >= lines.size())
				throw ZEK::Exception(ZEK::MessageFormatter("Error reading data for function '%1' because too less lines left.")
									 .arg(value), READ_ID);
			const std::string xLine = i + 1 < lines.size() ? lines[i + 1] : std::string();
			const std::string yLine = i + 2 < lines.size() ? lines[i + 2] : std::string();
			// Moves past the data lines before the name is checked, so that the numbers of an
			// unknown function are not taken for keywords.
			i += 2;
			if (!KeywordList::KeywordExists(ENUM_FUNCTIONS, value)) {
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Unknown function type '%1'.").arg(value),
										  ZEK::MessageType::Warning, READ_ID, 3);
				continue;
			}
			const unsigned int index = KeywordList::Enumeration(ENUM_FUNCTIONS, value);
			try {
				m_functions[index].read(xLine, yLine);
			}
			catch (ZEK::Exception & ex) {
				if (lineForm)
					throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading data for function '%1'.").arg(value), READ_ID);
				throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading data for function '%1' while %2.")
									 .arg(value).arg(ex.what()), READ_ID);
			}
		}
		else {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Invalid or deprecated keyword '%1' in this section!").arg(keyword),
									  ZEK::MessageType::Warning, READ_ID, 3);
		}
	}
}


void MoistureTransport::readBinary(std::istream & in) {
	// The sequence must match writeBinary: curves in index order, then the models. Model
	// selectors, m_mew, m_thetaPor and m_psi are not stored, so prepareCalculation has to follow.
	for (ZEK::LinearSpline & spl : m_functions)
		spl.readBinary(in);
	readModelsBinary(in);
}


void MoistureTransport::write(std::ostream & out, unsigned int indent, int direction, bool writeEmpty) const {
	// errors (an invalid direction) reach the caller, so that a failed write is never taken for a complete one
	writeFunctionSection(out, indent, direction, writeEmpty, "MOISTURE_TRANSPORT", true, ENUM_FUNCTIONS,
						 m_functions, true, "[MoistureTransport::write]");
}


void MoistureTransport::writeBinary(std::ostream & out) const {
	for (const ZEK::LinearSpline & spl : m_functions)
		spl.writeBinary(out);
	writeModelsBinary(out);
}


void MoistureTransport::clear() {
	MaterialFunctionBase::clear();
	m_liquidModel = LiquidModel::NONE;
	m_vaporModel = VaporModel::NONE;
	for (ZEK::LinearSpline & spl : m_functions)
		spl.clear();
	m_psi.clear();
	// values derived from an earlier material do not survive
	m_mew = 0;
	m_thetaPor = 0;
}

} // namespace PORA
