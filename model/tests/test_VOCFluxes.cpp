/*
 * Checks VOC transport by diffusion and by moving air, first between elements and then at
 * boundaries. InnerFluxes feeds a four-element row with chosen states in place of a balance
 * module, while BoundaryVOC wraps a single board element with a boundary on either face. A test
 * sets states or an air flux, calls updateFlux() for one side and reads the stored result, which
 * is positive towards increasing x. The convection modules read the air flux already stored for
 * the side. The last test covers prepareCalculations(), which examines the boundary conditions
 * before stepping.
 */
#include <string>

#include <gtest/gtest.h>

#include <KORVINA/ContactCond.h>

#include <KORVINA_MODEL/ModuleBCFluxAirConvectionVOC.h>
#include <KORVINA_MODEL/ModuleBCFluxVOCDiffusion.h>
#include <KORVINA_MODEL/ModuleFluxAirConvectionVOC.h>
#include <KORVINA_MODEL/ModuleFluxVOCDiffusion.h>

#include <KorvinaTest/MessageRecorder.h>

#include "BoundaryFluxFixture.h"
#include "FakeModules.h"
#include "VOCFixture.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::BoundaryFluxFixture;
using KorvinaModelTest::VocRow;
using BC = KORVINA::BoundaryCond;
using CC = KORVINA::ClimateCond;

namespace {

const double R_VOC = 8.314472 / 0.1;

/*! Elements in x: board A 0.1 m, board B 0.3 m, air 0.05 m, VOC-tight dense 0.1 m; sides 0
	(board|board), 1 (board|air) and 2 (air|tight), with both inner pollutant fluxes. */
struct InnerFluxes {
	// The first list picks the material of each element by index, the second gives the widths in
	// m. setup() is called in the body because it takes pointers to modules declared after voc.
	InnerFluxes() : voc(false, { 0, 3, 1, 2 }, { 0.1, 0.3, 0.05, 0.1 }) {
		// Inputs that balance and air flow modules would otherwise supply. They are registered
		// here so that the tests can set them by hand.
		std::set<QuantityKey> extra;
		for (const char * n : { "PartialPressureVOC", "VOCPermeability", "IntrinsicVOCDensity", "AirPermeability" })
			extra.insert(QuantityKey(ZEK::Quantity::STATE, n, BE_STATE));
		extra.insert(QuantityKey(ZEK::Quantity::FLUX, "FluxAirConvection", BE_AIR));
		voc.setup({ &diffusion, &convection }, extra);
		// Pressures fall with x, so the expected diffusion fluxes are positive. The tight element
		// has a pressure but no permeability.
		const double p[4] = { 0.4, 0.1, 0.05, 0.01 };
		const double delta[4] = { 1e-12, 3e-12, 5e-11, 0 };
		for (unsigned int i = 0; i < 4; ++i) {
			voc.row.state(i, "PartialPressureVOC") = p[i];
			voc.row.state(i, "VOCPermeability") = delta[i];
			// Densities differ from element to element (0.001, 0.002, ...), which reveals the side
			// a convective flux took its value from.
			voc.row.state(i, "IntrinsicVOCDensity") = 0.001 * (i + 1);
		}
	}
	double diffusionFlux(unsigned int side) {
		// The marker 99 shows that an expected zero was really written by updateFlux() and is not
		// a leftover.
		voc.row.fluxRef(side, "FluxVOCDiffusion") = 99;
		diffusion.updateFlux(side);
		return voc.row.flux(side, "FluxVOCDiffusion");
	}

	VocRow						voc;
	ModuleFluxVOCDiffusion		diffusion;
	ModuleFluxAirConvectionVOC	convection;
};

// Builds a contact condition with a transfer coefficient in m/s. Sides keep just a pointer to it,
// so the caller's copy has to outlive their use.
KORVINA::ContactCond massTransfer(double coefficient) {
	KORVINA::ContactCond c;
	c.m_name = "Transfer";
	c.m_type = KORVINA::ContactCond::CT_VOCMassTransfer;
	c.m_para[KORVINA::ContactCond::CP_VOCMassTransferCoefficient].set("VOCMassTransferCoefficient", coefficient);
	return c;
}

/*! One board element with a boundary side on each face, linked to the board dataset (a second,
	unused material is linked in its place when tight is asked). */
struct BoundaryVOC {
	explicit BoundaryVOC(bool tight = false) :
		f({ "PartialPressureVOC", "IntrinsicVOCDensity" }, { "FluxVOCDiffusion", "FluxVOCConvection", "FluxAirConvection" },
		  BE_POLLUTANT | BE_AIR)
	{
		f.model.m_materials.assign(2, KorvinaModelTest::fixtureMaterial("voc_board_951.m6", false));
		// Taken after assign(), which would invalidate earlier pointers into the vector.
		f.model.m_elements[0].m_material = &f.model.m_materials[0];
		if (tight)
			KorvinaModelTest::setupPollutantData(f.model, { "Board", "Other" }, { { "Other", "Board" } });
		else
			KorvinaModelTest::setupPollutantData(f.model, { "Board", "Other" }, { { "Board", "Board" } });
		// Indices can be resolved once the fixture has its quantities; updateFlux() depends on
		// them.
		diffusion.resolveQuantityIndices();
		convection.resolveQuantityIndices();
	}
	BoundaryFluxFixture				f;
	ModuleBCFluxVOCDiffusion		diffusion;
	ModuleBCFluxAirConvectionVOC	convection;
};

} // namespace


// For side 0 the permeability is averaged by element width, giving 2.5e-12, and the flux is
// 2.5e-12 * 0.3 / 0.2 = 3.75e-12 kg/(m2 s). Treating the elements as resistances in series would
// give 3e-12, so the test tells the two rules apart.
TEST(VOCFluxes, DiffusionAcrossInnerSides) {
	InnerFluxes x;
	EXPECT_STREQ(x.diffusion.description(), "VOC/Pollutant Diffusion Flux (ZEK)");
	// two board elements: weighted permeability 0.25 * 1e-12 + 0.75 * 3e-12 over the centre distance 0.2 m
	EXPECT_NEAR(x.diffusionFlux(0), 2.5e-12 * 0.3 / 0.2, 1e-24);
	// board and air without contact: exchange coefficient 2.5e-8 s/m on the partial-pressure difference
	EXPECT_NEAR(x.diffusionFlux(1), 2.5e-8 * 0.05, 1e-20);
	// next to a VOC-tight material nothing moves
	EXPECT_EQ(x.diffusionFlux(2), 0);
}


TEST(VOCFluxes, MassTransferContactAtAirBoundary) {
	InnerFluxes x;
	Side & s = x.voc.row.model.m_sides[1];
	const KORVINA::ContactCond transfer = massTransfer(0.01);
	s.m_contactCond = &transfer;
	// The coefficient acts on densities, hence the division by R_VOC * 296.15 to apply it to a
	// pressure difference: 0.01 / 24623.3 = 4.06e-7 s/m, times 0.05 Pa. It replaces the default of
	// 2.5e-8 s/m.
	EXPECT_NEAR(x.diffusionFlux(1), 0.01 / (R_VOC * 296.15) * 0.05, 1e-18);

	// Zero is accepted and shuts the surface; a negative value throws.
	const KORVINA::ContactCond none = massTransfer(0);
	s.m_contactCond = &none;
	EXPECT_EQ(x.diffusionFlux(1), 0);

	const KORVINA::ContactCond negative = massTransfer(-0.01);
	s.m_contactCond = &negative;
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { x.diffusion.updateFlux(1); }),
			  "Invalid mass transfer coefficient, must be > 0.");

	// between two materials the contact plays no part
	x.voc.row.model.m_sides[0].m_contactCond = &negative;
	// The negative coefficient is still attached, so an unchanged flux proves that it is not even
	// read here.
	EXPECT_NEAR(x.diffusionFlux(0), 2.5e-12 * 0.3 / 0.2, 1e-24);
}


TEST(VOCFluxes, ConvectionTakesTheUpwindDensity) {
	InnerFluxes x;
	EXPECT_EQ(x.convection.priority(), 3.0);
	struct Case { double airFlux; double expected; };
	const Case cases[] = {
		{ 2e-3, 2e-3 * 0.001 },		// towards increasing x: left element upwind
		{ -2e-3, -2e-3 * 0.002 },	// towards decreasing x: right element upwind
		{ 0, 0 },
	};
	for (const Case & c : cases) {
		x.voc.row.fluxRef(0, "FluxAirConvection") = c.airFlux;
		x.voc.row.fluxRef(0, "FluxVOCConvection") = 99;
		x.convection.updateFlux(0);
		EXPECT_DOUBLE_EQ(x.voc.row.flux(0, "FluxVOCConvection"), c.expected) << c.airFlux;
	}
}


TEST(VOCBoundaryFluxes, DiffusionExchangeWithSignRule) {
	BoundaryVOC b;
	BC & bc = b.f.addCondition(BC::BT_VOCDiffusion, BC::BK_Exchange);
	BoundaryFluxFixture::setPara(bc, BC::BP_ExchangeCoefficient, 0.02);
	b.f.setClimate(bc, CC::CT_VOCDensity, 1e-6);
	b.f.state("PartialPressureVOC") = 0.1;
	// without temperature both partial pressures use 296.15 K
	const double gainRef = (1e-6 - 0.1 / (R_VOC * 296.15)) * 0.02;
	b.diffusion.updateFlux(BoundaryFluxFixture::LOWER_FACE);
	b.diffusion.updateFlux(BoundaryFluxFixture::UPPER_FACE);
	EXPECT_NEAR(b.f.flux(BoundaryFluxFixture::LOWER_FACE, "FluxVOCDiffusion"), gainRef, 1e-18);
	// A gain enters against the x direction at the upper face, so it is stored with the opposite
	// sign.
	EXPECT_NEAR(b.f.flux(BoundaryFluxFixture::UPPER_FACE, "FluxVOCDiffusion"), -gainRef, 1e-18);

	// The given temperature raises just the ambient pressure, from about 0.0246 to 0.0260 Pa. The
	// conversion of the coefficient stays at 296.15 K, and the loss shrinks slightly to about
	// 6.01e-8.
	b.f.setClimate(bc, CC::CT_Temperature, 313.15);
	b.diffusion.updateFlux(BoundaryFluxFixture::LOWER_FACE);
	EXPECT_NEAR(b.f.flux(BoundaryFluxFixture::LOWER_FACE, "FluxVOCDiffusion"),
				(R_VOC * 1e-6 * 313.15 - 0.1) * 0.02 / (R_VOC * 296.15), 1e-18);

	// a VOC-tight boundary material exchanges nothing
	BoundaryVOC tight(true);
	BC & bc2 = tight.f.addCondition(BC::BT_VOCDiffusion, BC::BK_Exchange);
	BoundaryFluxFixture::setPara(bc2, BC::BP_ExchangeCoefficient, 0.02);
	tight.f.setClimate(bc2, CC::CT_VOCDensity, 1e-6);
	tight.f.flux(BoundaryFluxFixture::LOWER_FACE, "FluxVOCDiffusion") = 99;
	tight.diffusion.updateFlux(BoundaryFluxFixture::LOWER_FACE);
	EXPECT_EQ(tight.f.flux(BoundaryFluxFixture::LOWER_FACE, "FluxVOCDiffusion"), 0);
}


TEST(VOCBoundaryFluxes, ConvectionInflowCarriesAmbientAir) {
	BoundaryVOC b;
	BC & bc = b.f.addCondition(BC::BT_AirConvection, BC::BK_Exchange);
	b.f.state("IntrinsicVOCDensity") = 0.004;
	// side 0: the element is its right element, a positive stored flux enters; side 1 the reverse
	b.f.flux(BoundaryFluxFixture::LOWER_FACE, "FluxAirConvection") = 0.003;
	b.f.flux(BoundaryFluxFixture::UPPER_FACE, "FluxAirConvection") = 0.003;
	for (unsigned int s : { 0u, 1u })
		b.convection.updateFlux(s);
	EXPECT_EQ(b.f.flux(BoundaryFluxFixture::LOWER_FACE, "FluxVOCConvection"), 0);		// clean air enters
	// Outflow carries the element's own density, 0.004 * 0.003 = 1.2e-5, whatever the ambient air
	// holds.
	EXPECT_DOUBLE_EQ(b.f.flux(BoundaryFluxFixture::UPPER_FACE, "FluxVOCConvection"), 0.004 * 0.003);

	b.f.setClimate(bc, CC::CT_VOCDensity, 1e-6);
	b.convection.updateFlux(BoundaryFluxFixture::LOWER_FACE);
	EXPECT_DOUBLE_EQ(b.f.flux(BoundaryFluxFixture::LOWER_FACE, "FluxVOCConvection"), 1e-6 * 0.003);

	BoundaryVOC tight(true);
	tight.f.addCondition(BC::BT_AirConvection, BC::BK_Exchange);
	// A nonzero density together with an outflow would give 1.2e-5 as above, so the zero is due to
	// the missing dataset link.
	tight.f.state("IntrinsicVOCDensity") = 0.004;
	tight.f.flux(BoundaryFluxFixture::UPPER_FACE, "FluxAirConvection") = 0.003;
	tight.convection.updateFlux(BoundaryFluxFixture::UPPER_FACE);
	EXPECT_EQ(tight.f.flux(BoundaryFluxFixture::UPPER_FACE, "FluxVOCConvection"), 0);
}


TEST(VOCBoundaryFluxes, ChecksBeforeTheFirstStep) {
	// VOC diffusion: each case one defect, the message it gives
	struct Case { bool density; bool exchange; BC::kind_t kind; const char * message; };
	const Case cases[] = {
		{ false, true, BC::BK_Exchange, "Invalid reference in boundary condition 'BC'" },
		{ true, true, BC::BK_SurfaceValue, "Invalid kind type of the boundary condition 'BC' with type '" },
		{ true, false, BC::BK_Exchange, "Missing parameter '" },
		{ true, true, BC::BK_Exchange, "<no exception>" },
	};
	for (const Case & c : cases) {
		BoundaryVOC b;
		BC & bc = b.f.addCondition(BC::BT_VOCDiffusion, c.kind);
		if (c.density)
			b.f.setClimate(bc, CC::CT_VOCDensity, 0);
		if (c.exchange)
			BoundaryFluxFixture::setPara(bc, BC::BP_ExchangeCoefficient, 0.02);
		// Created anew in each round and after the condition is built, so it counts messages from
		// this one prepareCalculations() call.
		KorvinaTest::MessageRecorder messages;
		const std::string text = KorvinaModelTest::thrownText([&] { b.diffusion.prepareCalculations(0); });
		// find() must give 0, meaning the text begins with the message. The marker "<no
		// exception>" stands for a call that did not throw.
		EXPECT_EQ(text.find(c.message), 0u) << text;
		// The warning is expected even in the two cases that throw, so the temperature is looked
		// at before the kind and the exchange parameter.
		if (c.density) {
			EXPECT_EQ(messages.count(ZEK::MessageType::Warning, "Temperature not specified for VOC diffusion boundary "
									 "condition, assuming reference temperature of 23 C."), 1);
		}
	}

	// air convection: the gas pressure is required, temperature and pollutant density only warned about
	BoundaryVOC b;
	BC & bc = b.f.addCondition(BC::BT_AirConvection, BC::BK_Exchange);
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { b.convection.prepareCalculations(0); }).find(
				  "Invalid reference in boundary condition 'BC'"), 0u);
	b.f.setClimate(bc, CC::CT_GasPressure, 101325);
	KorvinaTest::MessageRecorder messages;
	// Returns normally although temperature and density are absent: the first falls back to a
	// reference value, the second to zero.
	b.convection.prepareCalculations(0);
	EXPECT_EQ(messages.count(ZEK::MessageType::Warning, "Temperature not specified"), 1);
	const KorvinaTest::MessageRecorder::Entry * clean = messages.find(ZEK::MessageType::Warning, "clean air");
	ASSERT_NE(clean, nullptr);
	EXPECT_EQ(clean->msg, "Outside pollutant concentration not specified for VOC diffusion boundary condition, assuming "
						  "clean air (0 mg/m3).");
	EXPECT_EQ(clean->fid, "[ModuleBCFluxAirConvectionVOC::prepareCalculations]");

	// an air-tight element lets no air pass: nothing to check
	BoundaryVOC tightAir;
	tightAir.f.addCondition(BC::BT_AirConvection, BC::BK_Exchange);
	// The flag is added to the existing ones. No gas pressure is set, which threw for the
	// permeable board above, so passing here proves that the check is skipped.
	tightAir.f.material().m_identification.m_flags |= PORA::MaterialIdentification::AIR_TIGHT;
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { tightAir.convection.prepareCalculations(0); }), "<no exception>");
}
