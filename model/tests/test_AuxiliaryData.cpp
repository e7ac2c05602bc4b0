// Per-interface model data of the boundary-flux modules, the checks of the pipe connections
// between interfaces, their flow order and the links of vapour-diffusion conditions to foils.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ContactCond.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleBCFluxHeatConduction.h>

#include <KorvinaTest/MessageRecorder.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;

namespace {

typedef KORVINA::BoundaryCond BC;

/*! A model whose interfaces carry pipe-collector conditions, served by the boundary heat
	conduction module. */
struct PipeProject {
	PipeProject() {
		// the interfaces point into the list: no reallocation while the fixture adds to it
		model.m_project.m_conditions.m_boundaryConditions.reserve(16);
		model.m_fluxModules.emplace_back(new ModuleBCFluxHeatConduction);
	}

	/*! An interface; with pipe, a pipe-collector condition fed by the interface upstream. */
	void addInterface(const std::string & name, bool pipe, const std::string & upstream = std::string()) {
		KORVINA::Interface iface;
		iface.m_name = name;
		if (pipe) {
			std::vector<BC> & bcs = model.m_project.m_conditions.m_boundaryConditions;
			BC bc;
			bc.m_name = "Pipe" + name;
			bc.m_type = BC::BT_HeatConduction;
			bc.m_kind = BC::BK_PipeCollectorModel;
			bc.m_otherInterfaceReference = upstream;
			bcs.push_back(bc);
			iface.m_assignedBoundaryConds[BC::BT_HeatConduction].push_back(&bcs.back());
		}
		model.m_project.m_conditions.m_interfaces.push_back(std::move(iface));
	}

	std::vector<std::string> interfaceNames() const {
		std::vector<std::string> names;
		for (const KORVINA::Interface & iface : model.m_project.m_conditions.m_interfaces)
			names.push_back(iface.m_name);
		return names;
	}

	/*! Upstream name held in the interface's pipe data ("-" without pipe data). */
	std::string upstreamOf(const std::string & name) const {
		for (const KORVINA::Interface & iface : model.m_project.m_conditions.m_interfaces) {
			if (iface.m_name != name)
				continue;
			const auto * data = dynamic_cast<const ModuleBCFluxHeatConduction::ModelData *>(iface.m_modelData.get());
			return data == nullptr ? "-" : data->m_upstreamInterface;
		}
		return "?";
	}

	KorvinaTest::MessageRecorder	rec;
	ModelImpl						model;
};

} // namespace


TEST(AuxiliaryData, PipeConnectionErrors) {
	struct Pipe { const char * name; const char * upstream; };
	const struct {
		std::vector<Pipe>	pipes;
		std::string			message;
	} cases[] = {
		{ { { "A", "" }, { "B", "B" } },					"Interface 'B' has pipe connection to itself." },
		{ { { "A", "" }, { "B", "A" }, { "C", "A" } },		"Interface pipe connection 'A' is connected twice." },
		{ { { "A", "C" }, { "B", "A" }, { "C", "B" } },		"Interface pipe connection loop detected." },
		{ { { "B", "X" }, { "C", "B" } },					"Interface pipe connection 'X' is not a valid connection." },
		// two interfaces called X close a chain into a loop: refused instead of followed forever
		{ { { "S", "" }, { "X", "S" }, { "X", "Y" }, { "Y", "X" } },	"Pipe connection not valid" },
	};
	for (const auto & c : cases) {
		PipeProject p;
		for (const Pipe & pipe : c.pipes)
			p.addInterface(pipe.name, true, pipe.upstream);
		const std::string text = KorvinaModelTest::thrownText([&] { p.model.setupAuxiliaryModelData(); });
		EXPECT_EQ(text, c.message) << c.pipes.size() << " pipes, expected: " << c.message;
	}
}


TEST(AuxiliaryData, OneInterfaceOneModelData) {
	PipeProject p;
	p.addInterface("Wall", true);
	// a second creator of model data for the same interface
	p.model.m_fluxModules.emplace_back(new ModuleBCFluxHeatConduction);
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { p.model.setupAuxiliaryModelData(); }),
			  "Interface 'Wall' has multiple BC assigned that require auxiliary model data structures.");

	// inner flux modules create nothing; interfaces without a pipe condition get nothing
	PipeProject q;
	q.model.m_fluxModules.emplace_back(new KorvinaModelTest::FakeFlux("FluxHeatConduction", 1));
	q.addInterface("Plain", false);
	q.addInterface("Wall", true);
	q.model.setupAuxiliaryModelData();
	EXPECT_EQ(q.upstreamOf("Plain"), "-");
	EXPECT_EQ(q.upstreamOf("Wall"), "");
	EXPECT_EQ(q.rec.count(ZEK::MessageType::Progress, "Creating auxiliary model data"), 1);
}


TEST(AuxiliaryData, PipeChainsAreSortedIntoFlowOrder) {
	const std::string sortMessage = "Pipes not sorted correctly. Will be sorted now.";
	{
		PipeProject p;
		p.addInterface("C", true, "B");
		p.addInterface("Plain", false);
		p.addInterface("B", true, "A");
		p.addInterface("A", true);
		p.model.setupAuxiliaryModelData();
		EXPECT_EQ(p.interfaceNames(), (std::vector<std::string>{ "A", "B", "C", "Plain" }));
		EXPECT_EQ(p.rec.count(ZEK::MessageType::Progress, sortMessage), 2);
		EXPECT_EQ(p.rec.count(ZEK::MessageType::Progress, "Interface pipe connection '1' : A - B - C -  .\n"), 1);
		// every interface keeps its own model data
		EXPECT_EQ(p.upstreamOf("A"), "");
		EXPECT_EQ(p.upstreamOf("B"), "A");
		EXPECT_EQ(p.upstreamOf("C"), "B");
		EXPECT_EQ(p.upstreamOf("Plain"), "-");
	}
	{
		PipeProject p;
		p.addInterface("A", true);
		p.addInterface("B", true, "A");
		p.addInterface("C", true, "B");
		p.model.setupAuxiliaryModelData();
		EXPECT_EQ(p.interfaceNames(), (std::vector<std::string>{ "A", "B", "C" }));
		EXPECT_EQ(p.rec.count(ZEK::MessageType::Progress, "Interface pipe connection '"), 1);
		EXPECT_EQ(p.rec.count(ZEK::MessageType::Progress, sortMessage), 0);
	}
	{
		// a single connection is neither checked nor reordered
		PipeProject p;
		p.addInterface("B", true, "A");
		p.addInterface("A", true);
		p.model.setupAuxiliaryModelData();
		EXPECT_EQ(p.interfaceNames(), (std::vector<std::string>{ "B", "A" }));
		EXPECT_EQ(p.rec.count(ZEK::MessageType::Progress, "Interface pipe connection '"), 0);
	}
}


TEST(AuxiliaryData, VaporDiffusionConditionsLinkToFoils) {
	PipeProject p;
	KORVINA::Conditions & conds = p.model.m_project.m_conditions;
	const std::pair<const char *, KORVINA::ContactCond::condition_t> contacts[] = {
		{ "Foil", KORVINA::ContactCond::CT_Foil },
		{ "Adaptive", KORVINA::ContactCond::CT_FoilAdaptive },
		{ "Resistance", KORVINA::ContactCond::CT_AdditionalResistance },
	};
	for (const auto & c : contacts) {
		KORVINA::ContactCond cc;
		cc.m_name = c.first;
		cc.m_type = c.second;
		conds.m_contactConditions.push_back(cc);
	}
	const struct {
		BC::condition_t	type;
		const char *	contact;
		int				linked;	// index into the contact list, -1: none
	} cases[] = {
		{ BC::BT_VaporDiffusion,	"Foil",			0 },
		{ BC::BT_VaporDiffusion,	"Adaptive",		1 },
		{ BC::BT_VaporDiffusion,	"Resistance",	-1 },
		{ BC::BT_VaporDiffusion,	"Missing",		-1 },
		{ BC::BT_HeatConduction,	"Foil",			-1 },
	};
	for (const auto & c : cases) {
		BC bc;
		bc.m_type = c.type;
		bc.m_contactConditionName = c.contact;
		conds.m_boundaryConditions.push_back(bc);
	}
	p.model.setupAuxiliaryModelData();
	for (std::size_t i = 0; i < conds.m_boundaryConditions.size(); ++i) {
		const KORVINA::ContactCond * expected = cases[i].linked < 0 ? nullptr : &conds.m_contactConditions[cases[i].linked];
		EXPECT_EQ(conds.m_boundaryConditions[i].m_contactCond, expected) << cases[i].contact << " case " << i;
	}
}
