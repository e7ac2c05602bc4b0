/*
 * Extends a project whose balance equation module name contains "Salt" with the quantities of its
 * salt species and, on request, with ready-made outputs. setupCalculation() calls it before the
 * equations, modules and outputs are set up, so those steps find the added entries. Results go
 * into the shared m_quantityManager and into m_project in memory; init() took its record of the
 * inputs earlier, so generated outputs are not among the recorded project sections.
 */
#include <KORVINA_MODEL/ModelImpl.h>

#include <ZEK/Color.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Unit.h>

#include <KORVINA/Assignment.h>
#include <KORVINA/OutputFile.h>

#include <HALITE/Species.h>

namespace KORVINA_MODEL {

void ModelImpl::setupSaltModel() {
	const char * const FUNC_ID = "[ModelImpl::setupSaltModel]";
	if (ZEK::findNoCase(m_project.m_init.m_balanceEquationModule, "Salt") < 0)
		return;

	// Must come first: the species list and the output switch read below belong to m_salts.
	m_salts.init(m_project);

	// per-species quantities; the solid phases get flux slots of their own balance equations
	const ZEK::Color dark = ZEK::Color::fromHtml("#606060");
	const ZEK::Color grey = ZEK::Color::fromHtml("#808080");
	for (const HALITE::Species * s : m_salts.m_species) {
		const std::string & N = s->m_name;
		m_quantityManager.addQuantity(ZEK::Quantity(ZEK::Quantity::STATE, "SaltMassDensity_" + N,
			"Mass density of " + N + " with respect to REV", ZEK::Unit("kg/m3"), dark));
		m_quantityManager.addQuantity(ZEK::Quantity(ZEK::Quantity::SOURCE, "SourceMassProductionRate_" + N,
			"Mass production rate of " + N + " with respect to REV", ZEK::Unit("kg/m3"), grey));
	}
	// Starts at 1, so the first species gets no flux slots: with three species, two pairs are
	// added.
	for (std::size_t p = 1; p < m_salts.m_species.size(); ++p) {
		const std::string & N = m_salts.m_species[p]->m_name;
		m_quantityManager.addQuantity(ZEK::Quantity(ZEK::Quantity::FLUX, "TotalFluxDummy" + N,
			"Dummy flux slot for  " + N, ZEK::Unit("kg/m2s"), dark));
		// Added by hand because init() derived the boundary twins of the flux quantities before
		// this method runs.
		m_quantityManager.addQuantity(ZEK::Quantity(ZEK::Quantity::BCFLUX, "TotalBCFluxDummy" + N,
			"Dummy flux slot for  " + N, ZEK::Unit("kg/m2s"), dark));
	}

	if (!m_salts.m_generateOutputs)
		return;
	KORVINA::Outputs & outputs = m_project.m_outputs;
	// Guards the front() call below; the quantities registered above stay in either case.
	if (outputs.m_grids.empty()) {
		ZEK::postMessage("Cannot auto-generate salt outputs because no output grid is defined.",
						 ZEK::MessageType::Warning, FUNC_ID, 1);
		return;
	}
	std::vector<std::pair<std::string, std::string> > generated = {
		{ "SaltModel - Intrinsic solution density", "IntrinsicSolutionDensity" },
		{ "SaltModel - Molality of Solution", "Molality" },
		{ "SaltModel - Water Activity", "WaterActivity" }
	};
	// One more output per species: three species give 3 + 3 = 6 outputs.
	for (const HALITE::Species * s : m_salts.m_species)
		generated.emplace_back("SaltModel - Mass Density of " + s->m_name, "SaltMassDensity_" + s->m_name);

	const std::string & gridName = outputs.m_grids.front().m_name;
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Auto-generating salt outputs using output grid '%1'.\n").arg(gridName),
							  ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::MessageIndentor indent;
	for (const auto & g : generated) {
		KORVINA::OutputFile of;
		of.m_name = g.first;
		of.m_quantity = g.second;
		of.m_gridName = gridName;
		// a field per element at the output times
		of.m_spaceType = KORVINA::OutputFile::OST_SINGLE;
		of.m_timeType = KORVINA::OutputFile::OTT_NONE;
		ZEK::postFormattedMessage(ZEK::MessageFormatter("%1 [%2]\n").arg(g.first).arg(g.second),
								  ZEK::MessageType::Progress, FUNC_ID, 2);
		outputs.m_outputFiles.push_back(of);

		KORVINA::Assignment a;
		a.m_type = KORVINA::Assignment::AT_Output;
		a.m_location = KORVINA::Assignment::AL_Element;
		a.m_range = m_project.m_disc.fullRange();
		// The assignment finds its output by name, so this must equal of.m_name.
		a.m_reference = g.first;
		m_project.m_assignments.m_assignments.push_back(a);
	}
}

} // namespace KORVINA_MODEL
