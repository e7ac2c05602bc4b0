/*
 * Tests how a model turns the quantity keys of its modules into numbered slots, and how it lays
 * out memory for them. A helper builds a model with one fake balance module. Each test then adds
 * fake modules, states which quantities they provide and which they use, and runs the setup. The
 * keys must be filled in before that call, because the setup reads them to build the slot lists
 * and to resolve the indices. The expectations cover slot order, summation slots, term counts,
 * messages and exception texts, and finally the rows that the sides point to.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <KORVINA/Interface.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/MessageRecorder.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::FakeBE;
using KorvinaModelTest::FakeBCFlux;
using KorvinaModelTest::FakeFlux;
using KorvinaModelTest::FakeSource;
typedef ZEK::Quantity Q;

namespace {

/*! A model with the built-in quantity list (with boundary twins of the fluxes) and a balance module. */
struct QuantityModel {
	explicit QuantityModel(std::vector<int> types) {
		model.m_quantityManager.read(ZEK::QuantityManager::builtInQuantityList());
		std::vector<ZEK::Quantity> fluxes;
		// The fluxes are gathered into their own vector first, so that the quantity list does not
		// grow while it is being iterated.
		for (const ZEK::Quantity & q : model.m_quantityManager.quantities())
			if (q.m_type == Q::FLUX)
				fluxes.push_back(q);
		// Taken by value: the copy keeps its name and changes only its type, so a flux and its
		// boundary twin are told apart by type alone.
		for (ZEK::Quantity q : fluxes) {
			q.m_type = Q::BCFLUX;
			model.m_quantityManager.addQuantity(q);
		}
		be = new FakeBE(types);
		model.setupEquations(be);
	}
	// The list is chosen at compile time from the base class: whatever is not a source, boundary
	// fluxes included, goes to the flux modules. The pointer is returned so that a test can still
	// fill in keys and uses.
	template <typename M>
	M * add(M * module) {
		if constexpr (std::is_base_of<AbstractModuleSource, M>::value)
			model.m_sourceModules.emplace_back(module);
		else
			model.m_fluxModules.emplace_back(module);
		return module;
	}
	// Keeps the order of the keys, so comparing the names also checks the slot numbers.
	std::vector<std::string> names(const std::vector<QuantityKey> & keys) const {
		std::vector<std::string> res;
		for (const QuantityKey & k : keys)
			res.push_back(k.m_name);
		return res;
	}

	// Declared before the model, hence constructed earlier and destroyed later: the recorder
	// exists for the model's whole lifetime.
	KorvinaTest::MessageRecorder	rec;
	ModelImpl						model;
	FakeBE *						be = nullptr;
};

const unsigned int HEAT = BE_ENERGY;

} // namespace


TEST(Quantities, SlotsSummationAndWarnings) {
	QuantityModel m({ static_cast<int>(HEAT) });
	// Given in the order Temperature, EnergyDensity; the state slots are expected the other way
	// round.
	m.be->m_keys = { QuantityKey(Q::STATE, "Temperature", BE_STATE), QuantityKey(Q::STATE, "EnergyDensity", BE_STATE) };
	FakeFlux * first = m.add(new FakeFlux("FluxHeatConduction", 1));
	first->m_keys = { QuantityKey(Q::FLUX, "FluxHeatConduction", HEAT) };
	FakeFlux * second = m.add(new FakeFlux("FluxOther", 1));
	// Deliberately the same flux as the first module: it must yield a warning and share the slot,
	// not get a second one.
	second->m_keys = { QuantityKey(Q::FLUX, "FluxHeatConduction", HEAT) };
	second->m_uses = { QuantityKey(Q::FLUX, "FluxHeatConduction"), QuantityKey(Q::FLUX, "TotalFluxHeat") };
	FakeBCFlux * bc = m.add(new FakeBCFlux("BCFluxHeatConduction", 1));
	bc->m_keys = { QuantityKey(Q::BCFLUX, "FluxHeatConduction", HEAT) };
	bc->m_uses = { QuantityKey(Q::BCFLUX, "TotalFluxHeat"), QuantityKey(Q::BCFLUX, "FluxHeatConduction") };
	FakeSource * source = m.add(new FakeSource("SourceMix", 1));
	// The moisture source is listed first although only the heat balance is selected, so the
	// expected last place cannot come from the order of the keys.
	source->m_keys = { QuantityKey(Q::SOURCE, "MoistureLoad", BE_MOISTURE), QuantityKey(Q::SOURCE, "ThermalLoad", HEAT) };

	m.model.setupQuantities();

	EXPECT_EQ(m.names(m.model.m_stateQuantities), (std::vector<std::string>{ "EnergyDensity", "Temperature" }));
	EXPECT_EQ(m.names(m.model.m_fluxQuantities), (std::vector<std::string>{ "TotalFluxHeat", "FluxHeatConduction" }));
	EXPECT_EQ(m.names(m.model.m_boundaryFluxQuantities), (std::vector<std::string>{ "TotalFluxHeat", "FluxHeatConduction" }));
	// grouped by balance equation; the quantity of a balance that is not selected comes last
	EXPECT_EQ(m.names(m.model.m_sourceQuantities),
			  (std::vector<std::string>{ "TotalSourceHeat", "ThermalLoad", "MoistureLoad" }));
	EXPECT_EQ(m.model.m_nElementStates, 2u);
	EXPECT_EQ(m.model.m_nInnerSideFluxes, 2u);
	EXPECT_EQ(m.model.m_nElementSources, 3u);
	// The doubly provided flux counts as one term. Of the two sources only ThermalLoad enters a
	// sum, since MoistureLoad has no selected balance.
	EXPECT_EQ(m.model.m_innerFluxTermCounts, (std::vector<unsigned int>{ 1 }));
	EXPECT_EQ(m.model.m_sourceTermCounts, (std::vector<unsigned int>{ 1 }));

	// Indices follow the order of m_uses: FluxHeatConduction is in slot 1, behind the total in
	// slot 0. The boundary module asks in the opposite order and gets 0, 1.
	EXPECT_EQ(second->m_indices, (std::vector<unsigned int>{ 1, 0 })) << "both modules resolve the same slot";
	EXPECT_EQ(bc->m_indices, (std::vector<unsigned int>{ 0, 1 }));
	EXPECT_EQ(m.rec.count(ZEK::MessageType::Warning,
						  "Quantity FluxHeatConduction already provided by previously initialized module.\n"), 1);
	EXPECT_EQ(m.rec.count(ZEK::MessageType::Warning,
						  "Quantity MoistureLoad requires a balance equation that was not selected for computation. "
						  "Corresponding source module 'SourceMix' will only be used for outputs."), 1);
	// Slots count from zero: total 0, ThermalLoad 1, MoistureLoad 2.
	EXPECT_EQ(m.rec.count(ZEK::MessageType::Progress, "Source in slot 2 is not summed up into any balance equation.\n"), 1);
	// the summation quantities join the quantity list
	const ZEK::Quantity & total = m.model.m_quantityManager.quantity(Q::SOURCE, "TotalSourceHeat");
	EXPECT_EQ(total.m_description, "Summation source for balance equation Heat");
	EXPECT_EQ(total.m_defaultUnit.name(), "W/m3");
}


TEST(Quantities, SummationNamesAndErrors) {
	{
		// no module quantities at all: still one summation slot per balance equation
		QuantityModel m({ static_cast<int>(BE_SALT), static_cast<int>(BE_SALT + 1),
						  static_cast<int>(BE_POLLUTANT + 1) });
		m.model.setupQuantities();
		EXPECT_EQ(m.names(m.model.m_fluxQuantities),
				  (std::vector<std::string>{ "TotalFluxSalt", "TotalFluxSalt1", "TotalFluxPollutantSolid" }));
		// The last equation has different endings for flux and source, Solid above and Emission
		// here, so one name cannot be derived from the other.
		EXPECT_EQ(m.names(m.model.m_sourceQuantities),
				  (std::vector<std::string>{ "TotalSourceSalt", "TotalSourceSalt1", "TotalSourcePollutantEmission" }));
		EXPECT_EQ(m.model.m_nBoundarySideFluxes, 3u);
	}
	{
		QuantityModel m({ static_cast<int>(HEAT) });
		m.add(new FakeFlux("FluxX", 1))->m_keys = { QuantityKey(Q::FLUX, "FluxNowhere", HEAT) };
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { m.model.setupQuantities(); }),
				  "Quantity 'FLUX::FluxNowhere' is not defined.");
	}
	{
		QuantityModel m({ static_cast<int>(HEAT) });
		// Unlike FluxNowhere, this quantity is in the built-in list, as the first test shows by
		// providing it. Here it fails because no module provides it.
		m.add(new FakeSource("SourceX", 1))->m_uses = { QuantityKey(Q::SOURCE, "ThermalLoad") };
		EXPECT_EQ(KorvinaModelTest::thrownStack([&] { m.model.setupQuantities(); }),
				  "Quantity with ID name 'ThermalLoad' is not defined or not being calculated with the currently "
				  "selected set of calculation modules.|Error resolving quantities used by a source module.");
	}
	{
		QuantityModel m({ static_cast<int>(HEAT) });
		// A type that the index resolution does not handle. The expected text has the inner
		// message first, then the context added by the caller, separated by a bar.
		m.be->m_uses = { QuantityKey(Q::LOAD, "Anything") };
		EXPECT_EQ(KorvinaModelTest::thrownStack([&] { m.model.setupQuantities(); }),
				  "Unknown quantity Anything of type '5' found. Not implemented yet!|"
				  "Error resolving quantities used by balance equation module.");
	}
}


TEST(Quantities, DataStorageRows) {
	QuantityModel m({ static_cast<int>(HEAT), static_cast<int>(BE_MOISTURE) });
	m.model.setupQuantities();
	KORVINA::Interface iface;
	m.model.m_sides.resize(4);
	// Sides 1 and 3 get an interface and thereby become boundary sides; 0 and 2 stay inner ones.
	// The counts below are set by hand and must agree with this: 2 + 2 = 4.
	m.model.m_sides[1].m_interface = &iface;
	m.model.m_sides[3].m_interface = &iface;
	m.model.m_nSides = 4;
	m.model.m_nInnerSides = 2;
	m.model.m_nBoundarySides = 2;
	m.model.m_nElements = 3;
	// Two balance equations for each of 3 elements give 6 unknowns.
	m.model.m_n = 6;
	m.model.setupDataStorage();
	EXPECT_EQ(m.model.m_y0.size(), 6u);
	EXPECT_EQ(m.model.m_elementSourceSums.size(), 3u);
	EXPECT_EQ(m.model.m_elementSourceSums[2], (std::vector<double>{ 0, 0 }));
	ASSERT_EQ(m.model.m_sideFluxes.size(), 4u);
	// Inner and boundary rows are numbered separately, each in side order: sides 0 and 2 point to
	// inner rows 0 and 1, sides 1 and 3 to boundary rows 0 and 1. Comparing addresses shows that
	// the side table refers to those rows and holds no copies.
	EXPECT_EQ(m.model.m_sideFluxes[0], m.model.m_innerSideFluxes[0].data());
	EXPECT_EQ(m.model.m_sideFluxes[1], m.model.m_boundarySideFluxes[0].data());
	EXPECT_EQ(m.model.m_sideFluxes[2], m.model.m_innerSideFluxes[1].data());
	EXPECT_EQ(m.model.m_sideFluxes[3], m.model.m_boundarySideFluxes[1].data());
	EXPECT_EQ(m.model.m_outputValues.size(), 4u);
}
