// Plausibility checks of materials, their usability tests and the similarity measure.

#include <PORA/MaterialCheckEntry.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include <ZEK/Exception.h>

#include <PORA/Material.h>

#include "EditSideTestSupport.h"

namespace {

// Short names for the entry and material types keep the tables below readable.
typedef PORA::MaterialCheckEntry E;
typedef PORA::Material M;

ZEK::LinearSpline spline(const std::vector<double> & x, const std::vector<double> & y) {
	ZEK::LinearSpline s;
	s.setValues(x, y);
	return s;
}

/*! A spline that holds points but is not valid (x not rising). */
ZEK::LinearSpline invalidSpline() {
	// The point counts agree and just the x order is wrong (0.2 is followed by 0.1), so a check
	// that fires on this spline reacts to its validity and not to missing data.
	ZEK::LinearSpline s;
	s.tryRead("0 0.2 0.1", "1 2 3");
	return s;
}

/*! A hygrothermal material that passes every check. */
M goodMaterial() {
	// The values depend on each other. THETA_EFF 0.35 is the first value of Thetal(pC), the last x
	// of pC(Thetal) and the last x of Kl(Thetal); THETA_POR 0.4 is the last x of Kg(Thetal).
	// Changing one number here without its partners makes the end-point checks fire in tests that
	// expect a clean material.
	M m;
	m.m_paraStorage[M::MP_RHO] = ZEK::Parameter("RHO", 1500, "kg/m3");
	m.m_paraStorage[M::MP_CE] = ZEK::Parameter("CE", 850, "J/kgK");
	m.m_paraStorage[M::MP_THETA_POR] = ZEK::Parameter("THETA_POR", 0.4, "m3/m3");
	m.m_paraStorage[M::MP_THETA_EFF] = ZEK::Parameter("THETA_EFF", 0.35, "m3/m3");
	m.m_paraTransport[M::MP_LAMBDA] = ZEK::Parameter("LAMBDA", 0.5, "W/mK");
	m.m_paraTransport[M::MP_AW] = ZEK::Parameter("AW", 0.1, "kg/m2s05");
	m.m_paraTransport[M::MP_MEW] = ZEK::Parameter("MEW", 10, "-");
	// Must agree with the last point of the Kl curve below, which holds base-10 logarithms:
	// lg(1e-9) = -9.
	m.m_paraTransport[M::MP_KLEFF] = ZEK::Parameter("KLEFF", 1e-9, "s");
	m.m_paraTransport[M::MP_KG] = ZEK::Parameter("KG", 1e-6, "s");
	m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_pC_de] = spline({0, 4, 6, 8, 12}, {0.35, 0.3, 0.1, 0.02, 0});
	// The same five points as the curve above with x and y swapped and listed in reverse, because
	// x has to rise in a spline.
	m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_pC_Thetal_de] = spline({0, 0.02, 0.1, 0.3, 0.35}, {12, 8, 6, 4, 0});
	m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal] = spline({0, 0.1, 0.2, 0.35}, {-20, -14, -11, -9});
	// Unlike the Kl curve this one holds plain values, so its first y is KG itself (1e-6) and not
	// a logarithm.
	m.m_airTransport[0].m_functions[PORA::AirTransport::F_Kg_Thetal] = spline({0, 0.4}, {1e-6, 0});
	return m;
}

/*! An expected entry. */
struct Expected {
	// The two flags are independent. Both false is a confirmation, and both true is used for
	// findings such as a curve that is not monotonic, which do not make the material unusable.
	bool		error;
	bool		warning;
	int			code;
	int			subject;
	// Second subject the finding refers to, for instance the parameter a curve end is compared
	// with; N when there is none.
	int			related;
	int			detail;
	// Compared letter by letter, so the odd spellings in the tables below have to stay as the
	// check writes them.
	std::string	message;
};

// Prints the flags as letters: an entry with both reads "(EW, 6) subject 10 ...", a confirmation
// "(, 23) subject 24 ...".
std::string describe(const E & e) {
	std::ostringstream s;
	s << "(" << (e.m_error ? "E" : "") << (e.m_warning ? "W" : "") << ", " << e.m_code << ") subject " << e.m_subject
	  << " related " << e.m_relatedSubject << " detail " << e.m_detail << " '" << e.m_message << "'";
	return s.str();
}

// One entry per line, used as failure output so that a missing entry can be compared with what was
// really reported.
std::string describe(const std::vector<E> & entries) {
	std::string s;
	for (const E & e : entries)
		s += describe(e) + "\n";
	return s;
}

// All seven fields must match in one and the same entry. Further entries in the list are ignored,
// so this proves presence, not completeness.
bool contains(const std::vector<E> & entries, const Expected & x) {
	for (const E & e : entries)
		if (e.m_error == x.error && e.m_warning == x.warning && e.m_code == x.code && e.m_subject == x.subject &&
			e.m_relatedSubject == x.related && e.m_detail == x.detail && e.m_message == x.message)
		{
			return true;
		}
	return false;
}

// Stands for "no related subject" in the tables of expected entries.
const int N = E::S_None;

} // namespace


TEST(MaterialChecks, CompleteMaterialHasOnlyConfirmations) {
	// Has to exist before the check runs, because it collects the messages posted while it is
	// alive. The last line of the test then shows that a complete material posts none.
	KorvinaTest::MessageRecorder rec;
	// The second argument chooses the extent: false runs the moisture and air checks too, true
	// limits the run to the thermal ones.
	const std::vector<E> entries = PORA::checkMaterial(goodMaterial(), false);
	for (const E & e : entries)
		EXPECT_EQ(e.m_code, E::C_Usable) << describe(e);
	EXPECT_TRUE(E::hygrothermalUsable(entries));
	EXPECT_TRUE(rec.m_entries.empty());
}


// Uses one material with purely thermal data twice: flagged as tight against vapour, water and air
// it is usable for both kinds of run, without the flags its missing moisture and air data become
// errors.
TEST(MaterialChecks, ThermalMaterialWithAndWithoutKinds) {
	M m;
	m.m_paraStorage[M::MP_RHO] = ZEK::Parameter("RHO", 1500, "kg/m3");
	m.m_paraStorage[M::MP_CE] = ZEK::Parameter("CE", 850, "J/kgK");
	m.m_paraTransport[M::MP_LAMBDA] = ZEK::Parameter("LAMBDA", 0.5, "W/mK");

	// A copy, so that m keeps its empty flags for the second half of the test.
	M tight = m;
	tight.m_identification.m_flags = PORA::MaterialIdentification::VAPOR_TIGHT | PORA::MaterialIdentification::WATER_TIGHT
			| PORA::MaterialIdentification::AIR_TIGHT;
	{
		// The inner braces end this recorder before the second one is created further down, so the
		// two checks do not share messages.
		KorvinaTest::MessageRecorder rec;
		const std::vector<E> entries = PORA::checkMaterial(tight, false);
		EXPECT_TRUE(E::thermalUsable(entries));
		EXPECT_TRUE(E::hygrothermalUsable(entries)) << describe(entries);
		// the range check only posts a message
		ASSERT_EQ(rec.m_entries.size(), 1u);
		// The size assertion above leaves the test when the list is empty, which keeps the index 0
		// valid here.
		EXPECT_EQ(rec.m_entries[0].msg, "Parameter THETA_EFF missing for thermal transport model.");
		EXPECT_EQ(rec.m_entries[0].type, ZEK::MessageType::Warning);
		EXPECT_EQ(rec.m_entries[0].fid, "[checkMaterial]");
		EXPECT_EQ(rec.m_entries[0].verbose, 3);
	}

	KorvinaTest::MessageRecorder rec;
	const std::vector<E> entries = PORA::checkMaterial(m, false);
	// The complete and ordered result: three confirmations for the thermal data, then the findings
	// for storage, liquid, vapour and air. THETA_POR appears twice, first as a warning for storage
	// and later as an error related to vapour transport, so subject and code alone do not identify
	// an entry.
	const std::vector<Expected> expected = {
		{ false, false, 23, E::S_Rho, N, 3, "" },
		{ false, false, 23, E::S_Lambda, N, 3, "" },
		{ false, false, 23, E::S_Ce, N, 3, "" },
		{ true, false, 16, E::S_ThetaEff, N, 3, "Theta_Eff not given! It is necessary for moisture storage" },
		{ false, true, 16, E::S_ThetaPor, N, 3, "Theta_Por not given!" },
		{ true, false, 21, E::S_MoistureStorage, N, 3, "No moisture storage function or model given" },
		{ true, false, 18, E::S_LiquidTransport, N, 3, "Material is not water tight and no liquid transport function exists." },
		{ true, false, 16, E::S_ThetaPor, E::S_VaporTransport, 3, "Material is not vapor tight and Theta_Por doesn't exist." },
		{ true, false, 16, E::S_Mew, E::S_LgKv, 3, "Material is not vapor tight and no vapor transport model exist (no myDry and no Kv(Thetal))." },
		{ true, false, 16, E::S_Kg, N, 3, "Material is not air tight and Kg doesn't exist." },
		{ true, false, 20, E::S_Kg, N, 3, "Material is not air tight and transport function is given (no Kg(Thetal) and no Para Kg)." },
	};
	// An assertion and not an expectation, since the loop below indexes entries with the positions
	// of expected.
	ASSERT_EQ(entries.size(), expected.size()) << describe(entries);
	// Wrapping entry i in a list of its own turns the search into a comparison at that position,
	// so the order of the entries is tested as well.
	for (std::size_t i = 0; i < expected.size(); ++i)
		EXPECT_TRUE(contains(std::vector<E>{ entries[i] }, expected[i])) << i << ": " << describe(entries[i]);
	// without KG the solver refuses every run of a material that is not air tight
	EXPECT_FALSE(E::thermalUsable(entries));
	// The thermal verdict above already fails because of KG, and the hygrothermal one has the
	// moisture errors in addition.
	EXPECT_FALSE(E::hygrothermalUsable(entries));

	// thermal checks only
	EXPECT_EQ(PORA::checkMaterial(m, true).size(), 3u);
}


// Table test: each case alters a fresh good material in one respect and lists the entries that
// must then appear. Entries caused by the untouched data are not listed, so a new check that adds
// entries does not break these cases.
TEST(MaterialChecks, EveryCheckFiresOnItsFixture) {
	using MS = PORA::MoistureStorage;
	using MT = PORA::MoistureTransport;
	using TT = PORA::ThermalTransport;
	using ID = PORA::MaterialIdentification;
	struct Case {
		const char *					name;
		// Applied to a material that belongs to the case alone. Many of the lambdas capture the
		// helpers below by reference, so they may be called only while this test function is
		// running.
		std::function<void(M &)>		change;
		std::vector<Expected>			expected;
	};
	// Makes a parameter "not given", which differs from the value 0: a cleared LAMBDA is reported
	// with code 16, a LAMBDA of 0 with code 17.
	auto unset = [](ZEK::Parameter & p) { p.clear(); };
	// The explicit reference return type is needed here and in the next helpers. Without it the
	// lambda would return a copy, and assigning to it or clearing it would leave the material
	// unchanged.
	auto storage = [](M & m, int f) -> ZEK::LinearSpline & { return m.m_moistureStorage.m_functions[f]; };
	auto transport = [](M & m, int f) -> ZEK::LinearSpline & { return m.m_moistureTransport[0].m_functions[f]; };
	auto heat = [](M & m, int f) -> ZEK::LinearSpline & { return m.m_thermalTransport[0].m_functions[f]; };
	auto kg = [](M & m) -> ZEK::LinearSpline & { return m.m_airTransport[0].m_functions[0]; };
	// Stores the model under its own type name, so two calls with different types leave two models
	// in the material, as the case "two models" needs, while a repeated type would replace the
	// first.
	auto addModel = [](M & m, const std::string & type) {
		PORA::ModelDataContainer c;
		c.read("TYPE = " + type + "\nX = 1\n");
		m.m_moistureStorage.m_modelData[type] = c;
	};
	// Both retention curves have to go before a model or a sorption isotherm can be tested as the
	// source of moisture storage. The helper storage is captured by value, and the whole lambda
	// also serves directly as the change of the case "no storage data".
	auto noStorageFunctions = [storage](M & m) {
		storage(m, MS::F_Thetal_pC_de).clear();
		storage(m, MS::F_pC_Thetal_de).clear();
	};
	// Logarithm of the dry Kv that belongs to MEW 10, the value in goodMaterial: 2.662e-5 /
	// 1367887 is about 1.95e-11, so the result is about -10.71. If MEW changes there, the 10 has
	// to change here. The case "Kv ends" uses 0.99 times this number, about -10.60, which is a Kv
	// some 28 % too large and must be reported.
	const double lgKvDry = std::log10(2.662e-5 / (10 * 461.89 * 296.15));

	// Subjects and most codes are plain numbers here, which also pins their numeric values. The
	// curves are chosen to miss their partner values: lambda(T) from 0.4 at 0 to 0.8 at 40 gives
	// 0.4 + 0.4 * 23 / 40 = 0.63 at 23 degrees, not the LAMBDA of 0.5. Likewise lambda(Theta_l)
	// over 0.1 to 0.3 starting with 0.7 misses zero, THETA_EFF 0.35 and LAMBDA all at once.
	const std::vector<Case> cases = {
		// thermal
		{ "no RHO", [&](M & m) { unset(m.m_paraStorage[M::MP_RHO]); }, { { true, false, 16, 24, N, 3, "" } } },
		{ "tiny LAMBDA", [](M & m) { m.m_paraTransport[M::MP_LAMBDA].value = 1e-25; },
			{ { true, false, E::C_ValueOutOfRange, 18, N, 3,
				"LAMBDA (1e-25 W/mK) is too small for heat conduction: it must be at least 1e-20 W/mK." } } },
		{ "LAMBDA 0", [](M & m) { m.m_paraTransport[M::MP_LAMBDA].value = 0; },
			{ { true, false, 17, 18, N, 3, "LambdaDry is smaller than 1e-20" } } },
		{ "no LAMBDA", [&](M & m) { unset(m.m_paraTransport[M::MP_LAMBDA]); }, { { true, false, 16, 18, N, 3, "" } } },
		{ "lambda(Theta_l) ends", [&](M & m) { heat(m, TT::F_lambda_Thetal) = spline({0.1, 0.3}, {0.7, 1}); }, {
			{ false, false, 23, 0, N, 3, "" },
			{ false, true, 1, 0, N, 3, "The minimum Theta_l value should be zero!" },
			{ false, true, 3, 0, 16, 3, "The maximum Thetal value should be equal to THETA_EFF!" },
			{ false, true, 0, 0, 18, 3, "The lambda-value at zero must match LAMBDA!" } } },
		{ "lambda(Theta_l) invalid", [&](M & m) { heat(m, TT::F_lambda_Thetal) = invalidSpline(); }, { { true, false, 8, 0, N, 3, "" } } },
		{ "lambda(T) at 23 C", [&](M & m) { heat(m, TT::F_lambda_T) = spline({0, 40}, {0.4, 0.8}); }, {
			{ false, true, 4, 2, 18, 3, "The lambda-value at 23\xC2\xB0" "C must match LAMBDA!" },
			{ false, false, 23, 2, N, 3, "" } } },
		{ "lambda(T) invalid", [&](M & m) { heat(m, TT::F_lambda_T) = invalidSpline(); }, { { true, false, 8, 2, N, 3, "" } } },
		{ "lambda(Theta_ice) start", [&](M & m) { heat(m, TT::F_lambda_Thetaice) = spline({0, 0.3}, {0.6, 1}); }, {
			{ false, true, 0, 1, 18, 3, "The lambda-value at zero must match LAMBDA!" },
			{ false, false, 23, 1, N, 3, "" } } },
		{ "lambda(Theta_ice) invalid", [&](M & m) { heat(m, TT::F_lambda_Thetaice) = invalidSpline(); },
			{ { true, false, 8, 1, N, 3, "Data for Lambda(ThetaIce) exist but function is not valid.!" } } },
		{ "no CE", [&](M & m) { unset(m.m_paraStorage[M::MP_CE]); },
			{ { true, false, 16, 23, N, 3, "No data for thermal storage given (no parameter ce and no U(T) function)!" } } },
		{ "u(T) invalid", [](M & m) { m.m_thermalStorage.m_functions[0] = invalidSpline(); }, { { true, false, 8, 3, N, 3, "" } } },
		{ "u(T) without CE", [&](M & m) { unset(m.m_paraStorage[M::MP_CE]); m.m_thermalStorage.m_functions[0] = spline({250, 300}, {0, 1e7}); },
			{ { false, true, 16, 23, N, 3, "U(T) function given but no parameter ce!" } } },
		// storage by kind
		{ "air", [](M & m) { m.m_identification.m_flags = ID::AIR; }, {
			{ false, false, 23, 32, N, 3, "" },
			{ false, true, 17, 32, 16, 3, "Material is air and Theta_Eff exist." },
			{ false, true, 17, 32, 17, 3, "Material is air and Theta_Por exist." } } },
		{ "water and vapour tight", [&](M & m) {
				// The flags contradict the data that goodMaterial brings along. This is what
				// triggers the warnings about THETA_EFF, THETA_POR and the retention curve.
				m.m_identification.m_flags = ID::VAPOR_TIGHT | ID::WATER_TIGHT;
				// The good material has no sorption isotherm, so one is added to trigger the last
				// of the listed warnings as well.
				storage(m, MS::F_Thetal_RH) = spline({0, 1}, {0, 0.3}); }, {
			{ false, false, 23, 36, N, 3, "" },
			{ false, true, 17, 36, 16, 3, "Material is water and vapor tight and Theta_Eff exist." },
			{ false, true, 17, 36, 17, 3, "Material is water and vapor tight and Theta_Por exist." },
			{ false, true, 5, 36, 5, 3, "Material is water and vapor tight and moisture retention exist." },
			{ false, true, 5, 36, 8, 3, "Material is water and vapor tight and sorption isotherm exist." } } },
		{ "THETA_EFF above THETA_POR", [](M & m) { m.m_paraStorage[M::MP_THETA_EFF].value = 0.45; },
			{ { false, true, 15, 17, 16, 3, "Theta_Por is smaller than Theta_Eff!" } } },
		{ "no storage data", noStorageFunctions, { { true, false, 21, 31, N, 3, "No moisture storage function or model given" } } },
		{ "two models", [&](M & m) { noStorageFunctions(m); addModel(m, "GAUSS"); addModel(m, "VAN_GENUCHTEN"); },
			{ { true, false, 11, 30, N, 3, "More than one model for moisture storage given" } } },
		{ "GAUSS model", [&](M & m) { noStorageFunctions(m); addModel(m, "GAUSS"); }, {
			{ false, true, 13, 28, N, 3, "Moisture storage function is created from GAUSS model" },
			{ false, false, 23, 28, N, 3, "" } } },
		{ "van Genuchten model", [&](M & m) { noStorageFunctions(m); addModel(m, "VAN_GENUCHTEN"); },
			{ { true, false, 10, 29, N, 3, "Only GAUSS model for moisture storage is currently supported" } } },
		{ "unknown model", [&](M & m) { noStorageFunctions(m); addModel(m, "BRICKS"); },
			{ { true, false, 12, 30, N, 3, "Unknown model for moisture storage given" } } },
		{ "sorption isotherm", [&](M & m) { noStorageFunctions(m); storage(m, MS::F_Thetal_RH) = spline({0, 0.8, 1}, {0, 0.05, 0.35}); },
			{ { false, false, 23, 8, N, 3, "" } } },
		{ "falling sorption isotherm", [&](M & m) { noStorageFunctions(m); storage(m, MS::F_Thetal_RH) = spline({0, 0.5, 1}, {0, 0.2, 0.1}); }, {
			{ true, true, 6, 8, N, 1, "" },
			{ false, true, 8, 7, N, 3, "Cannot create reverse function of Thetal(RH) function" } } },
		{ "invalid sorption isotherm", [&](M & m) { noStorageFunctions(m); storage(m, MS::F_Thetal_RH) = invalidSpline(); },
			{ { true, false, 8, 8, N, 3, "" } } },
		{ "rising retention curve", [&](M & m) { storage(m, MS::F_Thetal_pC_de) = spline({0, 4, 12}, {0.35, 0.36, 0}); },
			{ { true, true, 6, 5, N, 1, "" } } },
		{ "retention curve ends", [&](M & m) { storage(m, MS::F_Thetal_pC_de) = spline({1, 4, 12}, {0.3, 0.2, 0.01}); }, {
			{ false, true, 0, 5, 16, 3, "First value of Thetal(pc) is not Theta_Eff." },
			{ false, true, 2, 5, N, 3, "Last value of Thetal(pc) is not 0." },
			{ false, true, 1, 5, N, 3, "First x value of Thetal(pc) is not 0." } } },
		{ "retention curve without THETA_EFF", [&](M & m) { unset(m.m_paraStorage[M::MP_THETA_EFF]); }, {
			{ false, true, 5, 5, 16, 3, "Thetal(pc) exist but not Theta_Eff." },
			{ false, true, 5, 6, 16, 3, "pc(Thetal) exist but not Theta_Eff." } } },
		{ "invalid retention curve", [&](M & m) { storage(m, MS::F_Thetal_pC_de) = invalidSpline(); }, { { true, false, 8, 5, N, 3, "" } } },
		{ "inverse retention curve", [&](M & m) { storage(m, MS::F_pC_Thetal_de) = spline({0.01, 0.2, 0.3}, {12, 12, 1}); }, {
			{ true, true, 6, 6, N, 1, "" },
			{ false, true, 3, 6, 16, 3, "Last x value of pc(Thetal) is not Theta_Eff." },
			{ false, true, 1, 6, N, 3, "First x value of pc(Thetal) is not 0." },
			{ false, true, 2, 6, N, 3, "Last value of pc(Thetal) is not 0." } } },
		{ "invalid inverse retention curve", [&](M & m) { storage(m, MS::F_pC_Thetal_de) = invalidSpline(); }, { { true, false, 8, 6, N, 3, "" } } },
		{ "unfrozen water", [&](M & m) { storage(m, MS::F_mwu_T) = spline({250, 260, 280}, {10, 5, 300}); }, {
			{ false, false, 23, 9, N, 3, "" },
			{ true, true, 6, 9, N, 1, "" },
			{ true, true, 3, 9, 26, 0, "Last x value of mwu(T) is bigger than 0\xC2\xB0" "C." } } },
		{ "invalid unfrozen water", [&](M & m) { storage(m, MS::F_mwu_T) = invalidSpline(); }, { { true, false, 8, 9, N, 3, "" } } },
		// liquid transport
		{ "no liquid function", [&](M & m) { transport(m, MT::F_lgKl_Thetal).clear(); },
			{ { true, false, 18, 12, N, 3, "Material is not water tight and no liquid transport function exists." } } },
		{ "Kl without KLEFF and AW", [&](M & m) { unset(m.m_paraTransport[M::MP_KLEFF]); unset(m.m_paraTransport[M::MP_AW]); }, {
			{ false, true, 16, 19, N, 3, "Kl(Thetal) exist but Kleff not given!" },
			{ false, true, 16, 21, N, 3, "" } } },
		{ "Kl without AW", [&](M & m) { unset(m.m_paraTransport[M::MP_AW]); },
			{ { false, true, 16, 21, 19, 3, "Kl_eff exist but Aw doesn't exist. Scaling of Kl(Thetal) by using Aw not possible." } } },
		{ "Kl ends", [&](M & m) { transport(m, MT::F_lgKl_Thetal) = spline({0.01, 0.2, 0.3}, {-20, -11, -9.001}); }, {
			{ false, true, 1, 10, N, 3, "First Thetal value in Kl(Thetal) must be 0." },
			{ false, true, 3, 10, 16, 3, "Last Thetal value in Kl(Thetal) must be ThetaEff." },
			{ false, true, 2, 10, 19, 3, "Last Kl value in Kl(Thetal) must be KlEff." } } },
		{ "falling Kl", [&](M & m) { transport(m, MT::F_lgKl_Thetal) = spline({0, 0.1, 0.2, 0.35}, {-20, -11, -14, -9}); },
			{ { true, true, 6, 10, N, 1, "Kl(Thetal) function must be monotonic increasing." } } },
		{ "invalid Kl", [&](M & m) { transport(m, MT::F_lgKl_Thetal) = invalidSpline(); }, { { true, false, 8, 10, N, 3, "" } } },
		{ "Dl and Kl", [&](M & m) {
				// Without AW the curves cannot be scaled, and with DLEFF present this is reported
				// in relation to subject 20.
				unset(m.m_paraTransport[M::MP_AW]);
				// The logarithm of 1e-6 is -6, but the curve below ends at -7, hence the mismatch
				// with DlEff.
				m.m_paraTransport[M::MP_DLEFF] = ZEK::Parameter("DLEFF", 1e-6, "m2/s");
				// One curve with four defects: x starts at 0.01 and not at 0, it ends at 0.3 and
				// not at 0.35, y falls from -8 to -10 before it rises, and the last y misses
				// DLEFF. The Kl curve stays in place, so the note that Kl takes precedence appears
				// too.
				transport(m, MT::F_lgDl_Thetal) = spline({0.01, 0.2, 0.3}, {-8, -10, -7}); }, {
			{ false, false, 23, 11, N, 3, "" },
			{ false, false, 23, 20, N, 3, "" },
			{ false, true, 16, 21, 20, 3, "Dl_eff exist but Aw doesn't exist. Scaling of Dl(Thetal) by using Aw not possible." },
			{ false, true, 22, 11, 10, 3, "Dl(Thetal) and Kl(Thetal) exist! Only Kl(Thetal) will be used." },
			{ false, true, 1, 11, N, 3, "First Thetal value in Dl(Thetal) must be 0." },
			{ false, true, 3, 11, 16, 3, "" },
			{ false, true, 2, 11, 20, 3, "Last Dl value in Dl(Thetal) must be DlEff." },
			{ true, true, 6, 11, N, 1, "Dl(Thetal) function must be monotonic increasing." } } },
		{ "Dl without DLEFF", [&](M & m) { transport(m, MT::F_lgKl_Thetal).clear(); transport(m, MT::F_lgDl_Thetal) = spline({0, 0.35}, {-10, -6}); },
			{ { false, true, 16, 20, N, 3, "" } } },
		{ "invalid Dl", [&](M & m) { transport(m, MT::F_lgDl_Thetal) = invalidSpline(); }, { { true, false, 8, 11, N, 3, "" } } },
		{ "water tight", [&](M & m) {
				// KLEFF, AW and the Kl curve remain from the good material and now contradict the
				// flag.
				m.m_identification.m_flags = ID::WATER_TIGHT;
				// Added together with the curve below so that the two Dl warnings can appear next
				// to the Kl ones.
				m.m_paraTransport[M::MP_DLEFF] = ZEK::Parameter("DLEFF", 1e-6, "m2/s");
				// This curve is consistent in itself, from 0 to THETA_EFF and ending at lg(1e-6) =
				// -6, so the flag is the reason for the warnings.
				transport(m, MT::F_lgDl_Thetal) = spline({0, 0.35}, {-10, -6}); }, {
			{ false, false, 23, 34, N, 3, "" },
			{ false, true, 17, 34, 19, 3, "Material is water tight and Kl_Eff exist." },
			{ false, true, 17, 34, 20, 3, "Material is water tight and Dl_Eff exist." },
			{ false, true, 17, 34, 21, 3, "Material is water tight and Aw exist." },
			{ false, true, 5, 34, 10, 3, "Material is water tight and Kl(Thetal) function exists." },
			{ false, true, 5, 34, 11, 3, "Material is water tight and Dl(Thetal) function exists." } } },
		// vapour transport
		{ "vapour tight", [](M & m) { m.m_identification.m_flags = ID::VAPOR_TIGHT; }, {
			{ false, false, 23, 33, N, 3, "" },
			{ false, true, 17, 33, 22, 3, "Material is vapor tight and myDry exist." } } },
		{ "no THETA_POR", [&](M & m) { unset(m.m_paraStorage[M::MP_THETA_POR]); },
			{ { true, false, 16, 17, 14, 3, "Material is not vapor tight and Theta_Por doesn't exist." } } },
		{ "Kv matching MEW", [&](M & m) { transport(m, MT::F_lgKv_Thetal) = spline({0, 0.4}, {lgKvDry, -9}); },
			{ { false, false, 23, 13, N, 3, "" } } },
		{ "Kv ends", [&](M & m) { transport(m, MT::F_lgKv_Thetal) = spline({0.01, 0.3}, {lgKvDry * 0.99, -9}); }, {
			{ false, true, 1, 13, N, 3, "First Thetal value in Kv(Thetal) must be 0." },
			{ false, true, 3, 13, 17, 3, "Last Thetal value in Kv(Thetal) must be ThetaPor." },
			{ false, true, 0, 13, 22, 3, "Thirst Kv value in Kv(Thetal) must correspond to myDry." } } },
		{ "Kv without MEW", [&](M & m) { unset(m.m_paraTransport[M::MP_MEW]); transport(m, MT::F_lgKv_Thetal) = spline({0, 0.4}, {-10, -9}); },
			{ { false, false, 23, 22, N, 3, "" } } },
		{ "invalid Kv", [&](M & m) { transport(m, MT::F_lgKv_Thetal) = invalidSpline(); }, { { true, false, 8, 13, N, 3, "" } } },
		// air transport
		{ "air tight", [](M & m) { m.m_identification.m_flags = ID::AIR_TIGHT; }, {
			{ false, false, 23, 35, N, 3, "" },
			{ false, true, 17, 25, 35, 3, "Material is air tight and Kg exist." } } },
		{ "KG 0", [](M & m) { m.m_paraTransport[M::MP_KG].value = 0; },
			{ { true, false, 17, 25, N, 3, "Material is not air tight and Kg is smaller than 1e-20s." } } },
		{ "invalid Kg", [&](M & m) { kg(m) = invalidSpline(); }, { { true, false, 8, 15, N, 3, "" } } },
		{ "Kg ends", [&](M & m) { kg(m) = spline({0.1, 0.3}, {0.5, -1}); }, {
			{ true, false, 1, 15, N, 3, "First Thetal value in Kg(Thetal) must be 0." },
			{ true, false, 3, 15, 17, 3, "Last Thetal value in Kg(Thetal) must be ThetaPor." },
			{ true, false, 0, 15, 25, 3, "First y value in Kg(Thetal) must be Kg_dry." },
			{ true, false, 4, 15, N, 3, "All y values in Kg(Thetal) must be greater than 0." } } },
	};

	// One recorder spans all cases. Its messages pile up and are not compared in this test.
	KorvinaTest::MessageRecorder rec;
	for (const Case & c : cases) {
		// Adds the case name to a failure, since all cases fail on the same source line.
		SCOPED_TRACE(c.name);
		// Built anew in each round, so that no change carries over into the next case.
		M m = goodMaterial();
		c.change(m);
		const std::vector<E> entries = PORA::checkMaterial(m, false);
		// Each missing entry is reported separately together with the full list, so one run shows
		// all gaps of a case.
		for (const Expected & x : c.expected)
			EXPECT_TRUE(contains(entries, x)) << "missing (" << x.code << ") subject " << x.subject << " '" << x.message
											  << "' in\n" << describe(entries);
	}
}


TEST(MaterialChecks, KlEffToleranceAndUsability) {
	KorvinaTest::MessageRecorder rec;
	// The warning that must stay away just inside the tolerance and appear just outside it.
	const Expected mismatch = { false, true, 2, 10, 19, 3, "Last Kl value in Kl(Thetal) must be KlEff." };
	M m = goodMaterial();
	// 10^-9.0004 is about 0.09 % below the KLEFF of 1e-9 and still counts as equal.
	m.m_moistureTransport[0].m_functions[0] = spline({0, 0.1, 0.2, 0.35}, {-20, -14, -11, -9.0004});
	EXPECT_FALSE(contains(PORA::checkMaterial(m, false), mismatch));
	// 10^-9.001 is about 0.23 % below KLEFF and is reported, so the limit lies between these two
	// curves.
	m.m_moistureTransport[0].m_functions[0] = spline({0, 0.1, 0.2, 0.35}, {-20, -14, -11, -9.001});
	EXPECT_TRUE(contains(PORA::checkMaterial(m, false), mismatch));

	// a falling Kl is an error and a warning at once: the material stays usable
	m.m_moistureTransport[0].m_functions[0] = spline({0, 0.1, 0.2, 0.35}, {-20, -11, -14, -9});
	std::vector<E> entries = PORA::checkMaterial(m, false);
	// Exactly one entry, so the finding is not split into a separate error and warning.
	EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const E & e) { return e.m_code == E::C_NotMonotonic; }), 1);
	EXPECT_TRUE(E::hygrothermalUsable(entries));

	// a missing KG counts (the solver refuses the material), other air transport findings do not
	M noKg = goodMaterial();
	// Parameter and curve are both removed, which leaves no air transport data at all, while the
	// missing air tight flag still demands some.
	noKg.m_paraTransport[M::MP_KG].clear();
	noKg.m_airTransport[0].m_functions[0].clear();
	entries = PORA::checkMaterial(noKg, false);
	EXPECT_FALSE(entries.empty());
	EXPECT_FALSE(E::hygrothermalUsable(entries));
	M kgCurve = goodMaterial();
	// Starts correctly at KG 1e-6 but ends at 0.3, short of THETA_POR 0.4.
	kgCurve.m_airTransport[0].m_functions[0] = spline({0, 0.3}, {1e-6, 0});
	entries = PORA::checkMaterial(kgCurve, false);
	// A plain error without the warning flag, so it is the subject (15, the curve) that keeps it
	// from counting in the next line. The KG parameter, subject 25, does count.
	EXPECT_TRUE(contains(entries, Expected{ true, false, 3, 15, 17, 3, "Last Thetal value in Kg(Thetal) must be ThetaPor." }));
	EXPECT_TRUE(E::hygrothermalUsable(entries));

	// an air material without KG
	M air = goodMaterial();
	// The air kind does not imply air tight: KG is still demanded, even though the Kg curve of the
	// good material is left in place.
	air.m_identification.m_flags = PORA::MaterialIdentification::AIR;
	air.m_paraTransport[M::MP_KG].clear();
	EXPECT_TRUE(contains(PORA::checkMaterial(air, false),
						 Expected{ true, false, 16, 25, N, 3, "Material is not air tight and Kg doesn't exist." }));
}


// Fixes which group each subject number belongs to. No number is in two lists, so at most one of
// the five tests may be true for a subject.
TEST(MaterialChecks, SubjectGroups) {
	const std::vector<int> thermalStorage = { 3, 23, 24 };
	const std::vector<int> thermalTransport = { 0, 1, 2, 18 };
	const std::vector<int> moistureStorage = { 4, 5, 6, 7, 8, 9, 16, 17, 28, 29, 30, 31, 32 };
	// 36, the subject of materials tight against water and vapour, belongs here although its
	// entries concern storage data as well.
	const std::vector<int> moistureTransport = { 10, 11, 12, 13, 14, 19, 20, 21, 22, 33, 34, 36 };
	const std::vector<int> airTransport = { 15, 25, 35 };
	auto in = [](const std::vector<int> & v, int s) { return std::find(v.begin(), v.end(), s) != v.end(); };
	// Runs one past the highest listed number. 26, 27 and 37 are in no list, so all five tests
	// must be false for them.
	for (int s = 0; s <= 37; ++s) {
		EXPECT_EQ(E::isThermalStorageSubject(s), in(thermalStorage, s)) << s;
		EXPECT_EQ(E::isThermalTransportSubject(s), in(thermalTransport, s)) << s;
		EXPECT_EQ(E::isMoistureStorageSubject(s), in(moistureStorage, s)) << s;
		EXPECT_EQ(E::isMoistureTransportSubject(s), in(moistureTransport, s)) << s;
		EXPECT_EQ(E::isAirTransportSubject(s), in(airTransport, s)) << s;
	}
}


// The difference is divided by the material's own value: |1500 - 1200| / 1500 = 0.2, where
// dividing by 1200 would give 0.25. The mask selects the quantities, with bit 2 for the first
// position, 4 for the second, 8 for the third and 128 for the seventh. A negative target means
// "not given" and is left out of the mean: in the second call RHO is selected but -1, so the
// result is (0.5 + 0) / 2 and not a third of the sum.
TEST(MaterialChecks, MeanRelativeDeviation) {
	M m = goodMaterial();
	// RHO 1500 against 1200: 0.2; LAMBDA 0.5 against 0.6: 0.2
	EXPECT_NEAR(PORA::meanRelativeDeviation(m, { 1200, 0.6, -1, -1, -1, -1, -1 }, 2 | 4), 0.2, 1e-12);
	// MEW 10 against 15 (0.5) and THETA_EFF 0.35 against 0.35 (0)
	EXPECT_NEAR(PORA::meanRelativeDeviation(m, { -1, -1, 15, -1, -1, -1, 0.35 }, 8 | 128 | 2), 0.25, 1e-12);
	// Returned when nothing can be compared. A 0 would look like a perfect match.
	const double none = std::numeric_limits<double>::max();
	// Targets are given, but the mask selects none of them.
	EXPECT_EQ(PORA::meanRelativeDeviation(m, { 1, 1, 1, 1, 1, 1, 1 }, 0), none);
	// The reverse case: everything is selected, but no target is given.
	EXPECT_EQ(PORA::meanRelativeDeviation(m, { -1, -1, -1, -1, -1, -1, -1 }, 0xff), none);
	// a missing AW counts as not given; THETA_80 is not set
	m.m_paraTransport[M::MP_AW].clear();
	// The target 0.1 equals the AW of the good material, so the result would be finite if the
	// cleared parameter were still used.
	EXPECT_EQ(PORA::meanRelativeDeviation(m, { -1, -1, -1, 0.1, 0.05, -1, -1 }, 16 | 32), none);
}


// a density, heat capacity or effective porosity given but zero or negative is an error of its value,
// as the solver's preparation refuses it, not an entry marked usable or "not given"
TEST(MaterialChecks, UnusableValuesAreOutOfRangeNotMissing) {
	// The index addresses m_paraStorage, so just storage parameters can be listed here. Value and
	// unit come back in the expected message.
	struct Case { int index; const char * keyword; double value; const char * unit; int subject; const char * message; };
	const Case cases[] = {
		{ M::MP_RHO, "RHO", 0, "kg/m3", E::S_Rho, "RHO (0 kg/m3) must be greater than 0 for thermal storage." },
		{ M::MP_CE, "CE", -850, "J/kgK", E::S_Ce, "CE (-850 J/kgK) must be greater than 0 for thermal storage." },
		{ M::MP_THETA_EFF, "THETA_EFF", 0, "m3/m3", E::S_ThetaEff,
		  "THETA_EFF (0 m3/m3) must be greater than 0 for moisture storage." },
	};
	// Covers both sides of "greater than 0": the limit 0 itself and a negative number.
	for (const Case & c : cases) {
		SCOPED_TRACE(c.keyword);
		KorvinaTest::MessageRecorder rec;
		M m = goodMaterial();
		// Replaces the whole parameter, so it counts as given with a bad value. Clearing it would
		// lead to the "not given" entry instead.
		m.m_paraStorage[c.index] = ZEK::Parameter(c.keyword, c.value, c.unit);
		const std::vector<E> entries = PORA::checkMaterial(m, false);
		EXPECT_TRUE(contains(entries, { true, false, E::C_ValueOutOfRange, c.subject, N, 3, c.message }))
			<< describe(entries);
		// The finding must also reach the verdict, not just the list.
		EXPECT_FALSE(E::hygrothermalUsable(entries));
	}
}


// A value the solver cannot use makes the material unusable in the check too, with the solver's
// reason: a tiny resistance factor or conductivity (an exact 0 switches vapour diffusion off), and
// a missing or zero KG, without which every run of a material that is not air tight is refused.
TEST(MaterialChecks, UsableOnlyWhatTheSolverRuns) {
	struct Case {
		const char *	name;
		std::function<void(M &)> change;
		int				subject;
		// Null marks a case without an expected error, which is judged by the two verdicts alone.
		const char *	message;
		// Kept apart from the next flag because a defect may hit one kind of run only: a tiny MEW
		// spoils vapour diffusion but leaves the thermal run usable, while a tiny LAMBDA rules out
		// both.
		bool			thermal;
		bool			hygrothermal;
	};
	// The value 5e-324 is the smallest number a double can hold. It is stored as about 4.94e-324,
	// which is why the message shows 4.94066e-324. It is still not 0, so it is refused, whereas an
	// exact 0 passes.
	const Case cases[] = {
		{ "MEW 1e-300", [](M & m) { m.m_paraTransport[M::MP_MEW].value = 1e-300; }, E::S_Mew,
		  "MEW (1e-300 -) is too small for water vapor diffusion: it must be at least 1e-20 -.", true, false },
		{ "MEW 5e-324", [](M & m) { m.m_paraTransport[M::MP_MEW].value = 5e-324; }, E::S_Mew,
		  "MEW (4.94066e-324 -) is too small for water vapor diffusion: it must be at least 1e-20 -.", true, false },
		{ "MEW 0", [](M & m) { m.m_paraTransport[M::MP_MEW].value = 0; }, E::S_Mew, nullptr, true, true },
		{ "LAMBDA 1e-300", [](M & m) { m.m_paraTransport[M::MP_LAMBDA].value = 1e-300; }, E::S_Lambda,
		  "LAMBDA (1e-300 W/mK) is too small for heat conduction: it must be at least 1e-20 W/mK.", false, false },
		{ "KG 0", [](M & m) { m.m_paraTransport[M::MP_KG].value = 0; }, E::S_Kg,
		  "Material is not air tight and Kg is smaller than 1e-20s.", false, false },
		{ "KG absent", [](M & m) { m.m_paraTransport[M::MP_KG].clear(); }, E::S_Kg,
		  "Material is not air tight and Kg doesn't exist.", false, false },
		{ "KG absent, air tight", [](M & m) {
			// Counterpart to the case before it: KG is missing in both, and the air tight flag set
			// below turns the verdict from unusable to usable.
			m.m_paraTransport[M::MP_KG].clear();
			// The curve is removed too, so the material holds no Kg data that would contradict the
			// flag.
			m.m_airTransport[0].m_functions[PORA::AirTransport::F_Kg_Thetal].clear();
			m.m_identification.m_flags = PORA::MaterialIdentification::AIR_TIGHT;
		  }, E::S_Kg, nullptr, true, true },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		M m = goodMaterial();
		c.change(m);
		// Created after the material is prepared and before the check, and renewed for each case.
		KorvinaTest::MessageRecorder rec;
		const std::vector<E> entries = PORA::checkMaterial(m, false);
		bool found = false;
		// Looks at plain errors of the expected subject. Entries that carry the warning flag as
		// well are skipped, because they do not make a material unusable and could not explain the
		// verdict.
		for (const E & e : entries)
			if (e.m_subject == c.subject && e.m_error && !e.m_warning)
				found = found || (c.message != nullptr && e.m_message == c.message);
		EXPECT_EQ(found, c.message != nullptr) << describe(entries);
		// Both verdicts are taken from the same list of entries, so they need no second run of the
		// check.
		EXPECT_EQ(E::thermalUsable(entries), c.thermal) << describe(entries);
		EXPECT_EQ(E::hygrothermalUsable(entries), c.hygrothermal) << describe(entries);
	}
}
