// Salt transport across inner sides and the solution-contact boundary flux.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ZEK/MathFunctions.h>

#include <KORVINA_MODEL/ModuleBCFluxSolutionContact.h>
#include <KORVINA_MODEL/ModuleBEMoisture.h>
#include <KORVINA_MODEL/ModuleFluxSaltTransport.h>

#include "BoundaryFluxFixture.h"
#include "FakeModules.h"
#include "PhysATestModel.h"
#include "SaltTestSupport.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::BoundaryFluxFixture;
using KorvinaModelTest::RowModel;
using KorvinaModelTest::M_NACL;
// Checks how much salt crosses a side between two elements and a boundary side in contact with a
// solution. The states and liquid fluxes that other modules would supply are written by hand, then
// updateFlux fills the slots of one side and the results are compared with hand calculations.
// Fluxes count as positive from the lower to the upper side, so inflow through the upper face is
// negative. The boundary module shares its liquid and enthalpy slots with the water contact, and
// what is in them before an update therefore matters.
typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;

namespace {

/*! Two elements of 2 and 6 cm (weights 0.25 and 0.75, centre distance 4 cm) with the salt states. */
struct SaltSide {
	SaltSide() : row({ 0.02, 0.06 }) {
		KorvinaModelTest::setupSalts(row.model);
		row.setMaterial(KorvinaModelTest::fixtureMaterial("salt_brick_801.m6"));
		// The transport module reads these states but does not provide them. They are registered
		// by hand so that a case can write them through row.state().
		std::set<QuantityKey> extra;
		for (const char * name : { "Molality", "MoistureMassDensity", "SaltMassDensity_NaCl_aq", "SaltDiffusionCoefficient",
								   "Temperature" })
			extra.insert(QuantityKey(ZEK::Quantity::STATE, name));
		// The liquid flux is an input here: the convection takes its direction and size from this
		// slot, which has to be filled before updateFlux.
		extra.insert(QuantityKey(ZEK::Quantity::FLUX, "FluxLiquidConvection", BE_MOISTURE));
		row.setupQuantities({ &flux }, extra);
	}
	RowModel				row;
	ModuleFluxSaltTransport	flux;
};

const char * const SOLUTION_STATES[] = {
	"TotalLiquidPressurePotential", "KirchhoffPotentialLiquidFlux", "LiquidPermeability", "Molality", "LiquidContent",
	"Temperature", "MoistureMassDensity", "SaltMassDensity_NaCl_aq", "SaltDiffusionCoefficient" };

/*! One element of salt brick between two boundary sides with the solution-contact module. */
struct SolutionContact : public BoundaryFluxFixture {
	SolutionContact() :
		BoundaryFluxFixture(std::vector<std::string>(std::begin(SOLUTION_STATES), std::end(SOLUTION_STATES)),
							{ "FluxLiquidConvection", "FluxSaltConvection", "FluxSaltDiffusion",
							  "FluxEnthalpyLiquidConvection" },
							BE_ENERGY | BE_MOISTURE | BE_SALT)
	{
		KorvinaModelTest::setupSalts(model);
		readMaterial("salt_brick_801.m6");
		// Indices are resolved after the salts are set up and before the first update, which reads
		// and writes through them.
		module.resolveQuantityIndices();
		state("Temperature") = 290;
		// Mass densities and molality are set independently. Outflow takes 5 / 100 = 0.05 kg of
		// salt per kg of water from the densities, while diffusion takes the molality of 1.
		state("MoistureMassDensity") = 100;
		state("SaltMassDensity_NaCl_aq") = 5;
		state("Molality") = 1;
		state("SaltDiffusionCoefficient") = 1e-7;
		state("LiquidContent") = 0.1;
		state("LiquidPermeability") = 1e-12;
		state("TotalLiquidPressurePotential") = -1e5;
	}

	/*! A solution contact of the kind with ambient temperature 283.15 K and 2 mol/kg. */
	BC & solution(BC::kind_t kind, double value) {
		BC & bc = addCondition(BC::BT_SolutionContact, kind, "Sea");
		// An imposed flux needs a water flux as its climate condition; the other kinds used here
		// take a pressure head, and value is read accordingly. Temperature and concentration are
		// set for both, because inflow carries them along.
		setClimate(bc, kind == BC::BK_ImposedFlux ? CC::CT_WaterFlux : CC::CT_PressureHead, value);
		setClimate(bc, CC::CT_Temperature, 283.15);
		setClimate(bc, CC::CT_SolutionConcentration, 2);
		return bc;
	}

	/*! The four stored values of a side after an update. */
	std::vector<double> update(unsigned int side) {
		// The slots keep their contents between calls. A case may fill them beforehand to see what
		// the update overwrites, keeps or adds to.
		module.updateFlux(side);
		return { flux(side, "FluxLiquidConvection"), flux(side, "FluxSaltConvection"), flux(side, "FluxSaltDiffusion"),
				 flux(side, "FluxEnthalpyLiquidConvection") };
	}

	ModuleBCFluxSolutionContact	module;
};

} // namespace


TEST(SaltFluxes, ConvectionTakesTheUpwindSolutionAndDiffusionTheMolalityDifference) {
	// The convection is the liquid flux times the salt per water of the element it leaves: 10 /
	// 100 = 0.1 from the left, 30 / 200 = 0.15 from the right. In the last case a plain division
	// would give 1e-3 / 1e-12 = 1e9, so a trace of water has to count as dry as well.
	const struct { double jl, saltL, moistL, saltR, moistR, convection; } cases[] = {
		{ 2e-6, 10, 100, 30, 200, 0.1 * 2e-6 },
		{ -2e-6, 10, 100, 30, 200, -0.15 * 2e-6 },		// from right to left: the right element's solution
		{ 0, 10, 100, 30, 200, 0 },
		{ -2e-6, 10, 100, 1e-3, 0, 0 },					// a dry upwind element carries no salt (never 0/0)
		{ 2e-6, 1e-3, 1e-12, 30, 200, 0 },
	};
	for (const auto & c : cases) {
		SaltSide s;
		s.row.state(0, "SaltMassDensity_NaCl_aq") = c.saltL;
		s.row.state(0, "MoistureMassDensity") = c.moistL;
		s.row.state(1, "SaltMassDensity_NaCl_aq") = c.saltR;
		s.row.state(1, "MoistureMassDensity") = c.moistR;
		s.row.state(0, "SaltDiffusionCoefficient") = 1e-7;
		s.row.state(1, "SaltDiffusionCoefficient") = 3e-7;
		s.row.state(0, "Molality") = 2;
		s.row.state(1, "Molality") = 1;
		s.row.fluxRef(0, "FluxLiquidConvection") = c.jl;
		s.flux.updateFlux(0);
		EXPECT_NEAR(s.row.flux(0, "FluxSaltConvection"), c.convection, 1e-20) << "jl = " << c.jl << ", L " << c.moistL;
		// Each coefficient is weighted with its own element's share of the width: 2.25e-7 +
		// 0.25e-7 = 2.5e-7, over 0.04 m. The diffusion does not depend on the liquid flux and is
		// therefore the same in all cases, the dry ones included.
		EXPECT_NEAR(s.row.flux(0, "FluxSaltDiffusion"), (3e-7 * 0.75 + 1e-7 * 0.25) * M_NACL * (2 - 1) / 0.04, 1e-18);
	}

	// no salt crosses a side next to a water-tight material, whatever the liquid flux says
	SaltSide s;
	s.row.model.m_materials[0].m_identification.m_flags |= PORA::MaterialIdentification::WATER_TIGHT;
	s.row.state(1, "Molality") = 3;
	s.row.state(1, "MoistureMassDensity") = 100;
	s.row.state(1, "SaltMassDensity_NaCl_aq") = 10;
	s.row.fluxRef(0, "FluxLiquidConvection") = -1e-6;
	// A value left in the slot shows that the module writes the zero itself and does not merely
	// skip the side.
	s.row.fluxRef(0, "FluxSaltConvection") = 1;
	s.flux.updateFlux(0);
	EXPECT_EQ(s.row.flux(0, "FluxSaltConvection"), 0);
	EXPECT_EQ(s.row.flux(0, "FluxSaltDiffusion"), 0);
}


TEST(SaltFluxes, SolutionEntersAndLeavesThroughEitherFace) {
	const double q = 1e-4;
	// The path runs from the face to the element's centre, half of 0.05 m, hence the factor 2.
	// With 2 mol/kg outside and 1 inside, the salt diffuses inwards even while the water flows
	// out.
	const double diffusionGain = 1e-7 * M_NACL * (2 - 1) / 0.05 * 2;
	const struct { unsigned int side; double water; double liquid, salt, enthalpy; } cases[] = {
		// inflow carries the boundary's temperature and concentration
		{ BoundaryFluxFixture::LOWER_FACE, q, q, 2 * M_NACL * q, 4180 * 283.15 * q },
		{ BoundaryFluxFixture::UPPER_FACE, q, q, 2 * M_NACL * q, 4180 * 283.15 * q },
		// outflow the element's
		{ BoundaryFluxFixture::LOWER_FACE, -q, -q, -0.05 * q, -4180 * 290 * q },
		{ BoundaryFluxFixture::UPPER_FACE, -q, -q, -0.05 * q, -4180 * 290 * q },
	};
	for (const auto & c : cases) {
		SolutionContact f;
		f.solution(BC::BK_ImposedFlux, c.water);
		// The table counts inflow as positive for either face. The stored flux follows the axis
		// instead, so the upper face turns the sign.
		const double sign = c.side == BoundaryFluxFixture::UPPER_FACE ? -1 : 1;
		const std::vector<double> v = f.update(c.side);
		EXPECT_NEAR(v[0], sign * c.liquid, 1e-15) << c.side << " " << c.water;
		EXPECT_NEAR(v[1], sign * c.salt, 1e-15) << c.side << " " << c.water;
		EXPECT_NEAR(v[2], sign * diffusionGain, 1e-18) << c.side << " " << c.water;
		EXPECT_NEAR(v[3], sign * c.enthalpy, 1e-9) << c.side << " " << c.water;
	}

	// a pressure head drives the flux through the mean of element and boundary conductivity
	SolutionContact f;
	f.solution(BC::BK_SurfaceValue, 0.1);
	// A head of 0.1 m gives 981 Pa, so the driving difference to the element's -1e5 Pa is 100981
	// Pa.
	const double pb = 1000 * 9.81 * 0.1;
	const double Kb = f.material().m_moistureTransport[0].Kl_Thetal(f.material().m_moistureStorage.Thetal_pl(pb, 293.15));
	// The mean (1e-12 + Kb) / 2 over the half width of 0.025 m is the same as the sum over 0.05 m.
	EXPECT_NEAR(f.update(BoundaryFluxFixture::LOWER_FACE)[0], (pb + 1e5) * (1e-12 + Kb) / 0.05, 1e-15);
	// an element without conductivity function contributes nothing instead of the undefined marker
	f.state("LiquidPermeability") = ModuleBEMoisture::UNDEFINED;
	// An undefined element conductivity enters the mean as 0 and leaves half of the boundary's.
	EXPECT_NEAR(f.update(BoundaryFluxFixture::LOWER_FACE)[0], (pb + 1e5) * Kb / 0.05, 1e-15);

	// at the boundary's own molality only the convection carries salt
	SolutionContact same;
	same.solution(BC::BK_ImposedFlux, q);
	same.state("Molality") = 2;
	const std::vector<double> v = same.update(BoundaryFluxFixture::LOWER_FACE);
	EXPECT_EQ(v[2], 0);
	EXPECT_GT(v[1], 0);
}


TEST(SaltFluxes, InflowIsClippedNearSaturationOutflowNever) {
	SolutionContact f;
	f.solution(BC::BK_ImposedFlux, 1e-4);
	// Half of the 1e-4 m3/m3 below the saturation content of 0.3 over which inflow is reduced.
	// Salt is reduced by the same factor, so the incoming solution keeps its concentration.
	f.state("LiquidContent") = 0.3 - 0.5e-4;
	const double factor = ZEK::smoothStep(0.5e-4, 1e-4);
	ASSERT_LT(factor, 1);
	std::vector<double> v = f.update(BoundaryFluxFixture::LOWER_FACE);
	EXPECT_NEAR(v[0], factor * 1e-4, 1e-15);
	EXPECT_NEAR(v[1], factor * 1e-4 * 2 * M_NACL, 1e-15);

	f.state("LiquidContent") = 0.3;
	// With no room left the factor is exactly 0. Outflow at the same content is not reduced, as
	// otherwise a full element could not drain.
	EXPECT_EQ(f.update(BoundaryFluxFixture::LOWER_FACE)[0], 0);
	SolutionContact out;
	out.solution(BC::BK_ImposedFlux, -1e-4);
	out.state("LiquidContent") = 0.3;
	EXPECT_NEAR(out.update(BoundaryFluxFixture::LOWER_FACE)[0], -1e-4, 1e-18);
}


TEST(SaltFluxes, SharedLiquidSlotsAreKeptWhereNoSolutionContactActs) {
	// a water contact alone: the water-contact flux and its enthalpy survive, the salt slots are cleared
	SolutionContact f;
	BC & water = f.addCondition(BC::BT_WaterContact, BC::BK_ImposedFlux, "Rain");
	f.setClimate(water, CC::CT_WaterFlux, 3e-5);
	// Stands for what the water contact has written to the shared slots. The salt slots belong to
	// this module alone, so the 7 must not survive.
	f.flux(0, "FluxLiquidConvection") = 3e-5;
	f.flux(0, "FluxEnthalpyLiquidConvection") = 40;
	f.flux(0, "FluxSaltConvection") = 7;
	std::vector<double> v = f.update(BoundaryFluxFixture::LOWER_FACE);
	EXPECT_EQ(v, (std::vector<double>{ 3e-5, 0, 0, 40 }));

	// both in force: the solution adds to the water
	f.solution(BC::BK_ImposedFlux, 1e-4);
	// The solution is added to what the slots hold: 3e-5 + 1e-4 = 1.3e-4. The water contact's
	// values therefore have to be in place before this update.
	v = f.update(BoundaryFluxFixture::LOWER_FACE);
	EXPECT_NEAR(v[0], 3e-5 + 1e-4, 1e-18);
	EXPECT_NEAR(v[3], 40 + 4180 * 283.15 * 1e-4, 1e-9);

	// solution contact alone writes its own values, evaluation after evaluation
	SolutionContact g;
	g.solution(BC::BK_ImposedFlux, 1e-4);
	g.update(BoundaryFluxFixture::UPPER_FACE);
	// Without a water contact the second update has to overwrite the first; adding would give
	// -2e-4.
	v = g.update(BoundaryFluxFixture::UPPER_FACE);
	EXPECT_NEAR(v[0], -1e-4, 1e-18);
	EXPECT_NEAR(v[3], -4180 * 283.15 * 1e-4, 1e-9);

	// a water-tight surface material: nothing at all
	SolutionContact tight;
	tight.solution(BC::BK_ImposedFlux, 1e-4);
	tight.material().m_identification.m_flags |= PORA::MaterialIdentification::WATER_TIGHT;
	// Side 1 is the upper face updated below. The values left there must be replaced by zeros, in
	// the shared slots too.
	tight.flux(1, "FluxLiquidConvection") = 5;
	tight.flux(1, "FluxEnthalpyLiquidConvection") = 5;
	EXPECT_EQ(tight.update(BoundaryFluxFixture::UPPER_FACE), (std::vector<double>{ 0, 0, 0, 0 }));
}


TEST(SaltFluxes, SolutionContactChecksItsConditions) {
	SolutionContact kind;
	kind.addCondition(BC::BT_SolutionContact, BC::BK_Exchange, "Sea");
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { kind.module.prepareCalculations(0); }),
			  "Invalid kind type of the boundary condition 'Sea' with type 'Solution contact'.");

	// Each kind is paired with a climate condition it cannot do without: a pressure head for the
	// hydrostatic profile, a water flux for an imposed flux. Temperature and concentration are
	// demanded of a surface value too.
	const struct { CC::condition_t missing; BC::kind_t kind; } cases[] = {
		{ CC::CT_PressureHead, BC::BK_HydrostaticProfile },
		{ CC::CT_WaterFlux, BC::BK_ImposedFlux },
		{ CC::CT_Temperature, BC::BK_SurfaceValue },
		{ CC::CT_SolutionConcentration, BC::BK_SurfaceValue },
	};
	for (const auto & c : cases) {
		SolutionContact f;
		BC & bc = f.addCondition(BC::BT_SolutionContact, c.kind, "Sea");
		// Everything but the one under test is set, so the message can only concern that one.
		for (CC::condition_t t : { CC::CT_PressureHead, CC::CT_WaterFlux, CC::CT_Temperature, CC::CT_SolutionConcentration })
			if (t != c.missing)
				f.setClimate(bc, t, 1);
		const std::string text = KorvinaModelTest::thrownText([&] { f.module.prepareCalculations(1); });
		// rfind with position 0 tests whether the text begins with the expected part; the name of
		// the missing type that follows is left open.
		EXPECT_EQ(text.rfind("Invalid reference in boundary condition 'Sea' with type 'Solution contact'.\n"
							 "A climate condition of type '", 0), 0u) << c.missing << ": " << text;
	}

	SolutionContact good;
	// A surface value is accepted without a water flux: head, temperature and concentration are
	// enough.
	good.solution(BC::BK_SurfaceValue, 0.2);
	EXPECT_NO_THROW(good.module.prepareCalculations(0));
}
